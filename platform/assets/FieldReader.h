#pragma once
// Typed reads of one JSON object of a library file, with failures that carry the file and the
// place in it: "<file>: <where>: <message>", e.g.
//     lib/tirna.json: symbol "MBack", layer 2: unknown field "colour"
// A nested reader (inside()) extends the place. What the file held is quoted short and escaped
// (Quoting.h), so a failure text stays readable whatever the file held.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace tirna {

class FieldReader {
public:
    using json = nlohmann::json;

    // The largest magnitude of a number, unless a read names another (LibraryLoader::kMaxScale).
    static constexpr double kMaxMagnitude = 1e6;
    // Paths hold a root the reader needs to see whole; they are quoted longer than other text.
    static constexpr std::size_t kShownPathCharacters = 240;

    // Fails unless `value` is an object. `file` must outlive the reader.
    FieldReader(const json& value, const std::string& file, std::string where);

    const std::string& file() const { return file_; }
    const std::string& where() const { return where_; }
    // A place inside this one, for the messages of a nested reader.
    std::string inside(const std::string& part) const;
    // The reader of the object `value`, found at `part` inside this one.
    FieldReader nested(const json& value, const std::string& part) const;

    [[noreturn]] void fail(const std::string& message) const;
    [[noreturn]] static void failAt(const std::string& file, const std::string& where, const std::string& message);

    // Fails on the first field that is not in `known`.
    void only(std::initializer_list<std::string_view> known) const;

    const json* get(std::string_view key) const;
    const json& required(std::string_view key) const;

    // Every number is finite and lies in -limit..limit (a number too large for a double reads as
    // infinite).
    std::optional<double> optNumber(std::string_view key, double limit = kMaxMagnitude) const;
    double number(std::string_view key, double fallback, double limit = kMaxMagnitude) const;
    double requiredNumber(std::string_view key) const;
    // A number that must not be negative (a size, a radius, a width).
    double size(std::string_view key, std::optional<double> fallback = std::nullopt) const;
    // "-1000000..1000000" for the limit 1e6.
    static std::string range(double limit);

    std::optional<int> optInteger(std::string_view key) const;
    int integer(std::string_view key, int fallback) const;
    int requiredInteger(std::string_view key) const;

    std::optional<std::string> optText(std::string_view key) const;
    std::string text(std::string_view key) const;

    bool flag(std::string_view key, bool fallback) const;

    // An object or array field, or null when absent.
    const json* optObject(std::string_view key) const;
    const json* optArray(std::string_view key) const;

    // Colours are "#RRGGBB", hex digits of either case.
    static std::optional<std::uint32_t> parseColour(std::string_view s);
    [[noreturn]] void badColour(std::string_view key, std::string_view found) const;
    std::optional<std::uint32_t> optColour(std::string_view key) const;
    std::uint32_t colour(std::string_view key) const;

private:
    const json& value_;
    const std::string& file_;
    std::string where_;
};

// "layer 3" for the index 2: places count from 1.
std::string numbered(const char* what, std::size_t index);

}  // namespace tirna
