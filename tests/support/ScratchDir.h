/*
 * Creates a unique directory under the system temp directory, named from the tag, the process id
 * and a counter. Construction clears any leftover at that path before creating it, and destruction
 * removes the whole tree. Every write overload goes through the byte writer, which creates parent
 * directories first.
 */
#pragma once
// A fresh directory for one test, removed when the object goes.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace tirna::test {

class ScratchDir {
public:
    explicit ScratchDir(const std::string& tag) {
        // Shared by all instances, so two dirs with tag "font" in one process get suffixes -0 and
        // then -1.
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("tirna-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Clears a leftover with the same name, for example from an earlier process that had the
        // same pid.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        // Uses the error_code form, so a failed removal does not throw from the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The directory with a trailing "/", as root paths are written.
    std::string root() const { return path_.string() + "/"; }
    std::string file(const std::string& relative) const { return (path_ / relative).string(); }

    void write(const std::string& relative, const char* data, std::size_t size) const {
        const auto p = path_ / relative;
        // Lets a relative path such as "lib/x/y.txt" be written without creating its directories
        // first.
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out.write(data, static_cast<std::streamsize>(size));
    }
    void write(const std::string& relative, const std::string& text) const {
        write(relative, text.data(), text.size());
    }
    void write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
        write(relative, reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

private:
    std::filesystem::path path_;
};

}  // namespace tirna::test
