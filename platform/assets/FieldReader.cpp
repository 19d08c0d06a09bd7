#include "platform/assets/FieldReader.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/runtime/Failure.h"
#include "platform/runtime/Quoting.h"

namespace tirna {

FieldReader::FieldReader(const json& value, const std::string& file, std::string where)
    : value_(value), file_(file), where_(std::move(where)) {
    // The members are set before this check, so even this failure carries the file and the place.
    if (!value_.is_object()) fail("must be an object");
}

// The place "symbol \"MBack\"" with the part "layer 2" gives "symbol \"MBack\", layer 2"; an empty
// place gives the part alone.
std::string FieldReader::inside(const std::string& part) const { return where_.empty() ? part : where_ + ", " + part; }

FieldReader FieldReader::nested(const json& value, const std::string& part) const {
    return FieldReader(value, file_, inside(part));
}

void FieldReader::fail(const std::string& message) const { failAt(file_, where_, message); }

void FieldReader::failAt(const std::string& file, const std::string& where, const std::string& message) {
    tirna::fail(file + ": " + (where.empty() ? "" : where + ": ") + message);
}

void FieldReader::only(std::initializer_list<std::string_view> known) const {
    // Keys are checked in the object's iteration order, and the first unknown one in that order is
    // the one reported.
    for (const auto& item : value_.items()) {
        bool ok = false;
        for (std::string_view k : known) ok = ok || item.key() == k;
        if (!ok) fail("unknown field " + inQuotes(item.key()));
    }
}

const FieldReader::json* FieldReader::get(std::string_view key) const {
    auto it = value_.find(key);
    return it == value_.end() ? nullptr : &*it;
}

const FieldReader::json& FieldReader::required(std::string_view key) const {
    const json* v = get(key);
    if (!v) fail("missing field " + inQuotes(key));
    return *v;
}

std::optional<double> FieldReader::optNumber(std::string_view key, double limit) const {
    const json* v = get(key);
    if (!v) return std::nullopt;
    if (!v->is_number()) fail("field " + inQuotes(key) + " must be a number");
    const double n = v->get<double>();
    // Written as a negated conjunction so that NaN, which fails both comparisons, is rejected too;
    // an infinity fails the bound.
    if (!(n >= -limit && n <= limit)) fail("field " + inQuotes(key) + " must lie in " + range(limit));
    return n;
}

double FieldReader::number(std::string_view key, double fallback, double limit) const {
    return optNumber(key, limit).value_or(fallback);
}

double FieldReader::requiredNumber(std::string_view key) const {
    required(key);
    // required() has already failed on an absent key, so the optional is filled here.
    return *optNumber(key);
}

double FieldReader::size(std::string_view key, std::optional<double> fallback) const {
    const double v = fallback ? number(key, *fallback) : requiredNumber(key);
    // With a fallback, an absent key gives the fallback, and the sign check applies to it as well.
    if (v < 0) fail("field " + inQuotes(key) + " must not be negative");
    return v;
}

std::string FieldReader::range(double limit) {
    // The limit is cast to a 64-bit integer, so a fractional limit shows truncated: 2.5 gives
    // "-2..2".
    const std::string bound = std::to_string(static_cast<std::int64_t>(limit));
    return "-" + bound + ".." + bound;
}

std::optional<int> FieldReader::optInteger(std::string_view key) const {
    const json* v = get(key);
    if (!v) return std::nullopt;
    if (!v->is_number_integer()) fail("field " + inQuotes(key) + " must be a whole number");
    constexpr auto lo = static_cast<std::int64_t>(std::numeric_limits<int>::min());
    constexpr auto hi = static_cast<std::int64_t>(std::numeric_limits<int>::max());
    // A large unsigned value is rejected before the signed read, which could not hold values above
    // the int64 maximum.
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) {
        fail("field " + inQuotes(key) + " is out of range");
    }
    const auto n = v->get<std::int64_t>();
    // This covers negative values and the remaining unsigned ones: -3000000000 or 3000000000 is
    // out of range.
    if (n < lo || n > hi) fail("field " + inQuotes(key) + " is out of range");
    return static_cast<int>(n);
}

int FieldReader::integer(std::string_view key, int fallback) const { return optInteger(key).value_or(fallback); }

int FieldReader::requiredInteger(std::string_view key) const {
    required(key);
    return *optInteger(key);
}

std::optional<std::string> FieldReader::optText(std::string_view key) const {
    const json* v = get(key);
    if (!v) return std::nullopt;
    if (!v->is_string()) fail("field " + inQuotes(key) + " must be a text");
    return v->get<std::string>();
}

std::string FieldReader::text(std::string_view key) const {
    required(key);
    return *optText(key);
}

bool FieldReader::flag(std::string_view key, bool fallback) const {
    const json* v = get(key);
    if (!v) return fallback;
    if (!v->is_boolean()) fail("field " + inQuotes(key) + " must be true or false");
    return v->get<bool>();
}

const FieldReader::json* FieldReader::optObject(std::string_view key) const {
    const json* v = get(key);
    if (v && !v->is_object()) fail("field " + inQuotes(key) + " must be an object");
    return v;
}

const FieldReader::json* FieldReader::optArray(std::string_view key) const {
    const json* v = get(key);
    if (v && !v->is_array()) fail("field " + inQuotes(key) + " must be an array");
    return v;
}

std::optional<std::uint32_t> FieldReader::parseColour(std::string_view s) {
    // Needs exactly "#" followed by six characters, so "#fff" and "#ffffff00" give nothing.
    if (s.size() != 7 || s[0] != '#') return std::nullopt;
    std::uint32_t c = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        const char ch = s[i];
        std::uint32_t d;
        if (ch >= '0' && ch <= '9') d = static_cast<std::uint32_t>(ch - '0');
        else if (ch >= 'a' && ch <= 'f') d = static_cast<std::uint32_t>(ch - 'a' + 10);
        else if (ch >= 'A' && ch <= 'F') d = static_cast<std::uint32_t>(ch - 'A' + 10);
        else return std::nullopt;
        // Each hex digit shifts in four bits: "#1A2B3C" builds 0x1A2B3C.
        c = (c << 4) | d;
    }
    return c;
}

void FieldReader::badColour(std::string_view key, std::string_view found) const {
    fail("field " + inQuotes(key) + " is not a colour: " + inQuotes(found) + " (expected \"#RRGGBB\")");
}

std::optional<std::uint32_t> FieldReader::optColour(std::string_view key) const {
    auto s = optText(key);
    if (!s) return std::nullopt;
    auto c = parseColour(*s);
    // A text that is not a colour fails here; a value that is not a text has already failed in
    // optText.
    if (!c) badColour(key, *s);
    return c;
}

std::uint32_t FieldReader::colour(std::string_view key) const {
    required(key);
    return *optColour(key);
}

std::string numbered(const char* what, std::size_t index) {
    return std::string(what) + " " + std::to_string(index + 1);
}

}  // namespace tirna
