#include "platform/assets/FileBytes.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace tirna {

namespace {
std::string sizeText(std::size_t bytes) {
    if (bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}
}  // namespace

std::optional<std::vector<std::uint8_t>> readFileBytes(const std::string& path, std::size_t maxBytes,
                                                       std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec == std::errc::too_many_symbolic_link_levels) {
        // The path exists (as links), so "no such file" would send the reader looking for the wrong fault.
        error = "a loop of symbolic links";
        return std::nullopt;
    }
    if (status.type() == fs::file_type::not_found) {
        error = "no such file";
        return std::nullopt;
    }
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    if (!fs::is_regular_file(status)) {
        error = "not a regular file";
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    if (size > maxBytes) {
        error = "larger than " + sizeText(maxBytes);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return std::nullopt;
    }
    // Read to the end rather than trusting the size seen above: a file that grows in between
    // still meets the cap.
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    char chunk[65536];
    while (in) {
        in.read(chunk, sizeof chunk);
        const auto got = static_cast<std::size_t>(in.gcount());
        if (bytes.size() + got > maxBytes) {
            error = "larger than " + sizeText(maxBytes);
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    if (in.bad()) {
        error = "read error";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace tirna
