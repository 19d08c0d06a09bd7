/*
 * Implements the conversions between Value's six kinds by dispatching on the variant index;
 * objects delegate to their own toInt and toText, and failures are thrown as Failure values.
 */
#include "platform/runtime/Value.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/runtime/Failure.h"

namespace tirna {

std::int32_t toInt32(double d) {
    if (std::isnan(d)) return 0;
    // Saturates before the cast, because casting an out-of-range double to int32 is undefined; 3e9
    // gives 2147483647 and -3.7 truncates to -3.
    if (d >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (d <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(d);  // truncation toward zero
}

Value::Value(const Text& text) {
    // A null text leaves the default variant, an empty object pointer, so it reads back as null.
    if (!text.isNull()) data_ = text.str();
}

// Only an empty object pointer is null; an empty string or a zero is not.
bool Value::isNull() const { return kind() == Kind::Object && !std::get<ObjectPtr>(data_); }

const ObjectPtr& Value::object() const {
    static const ObjectPtr none;
    return kind() == Kind::Object ? std::get<ObjectPtr>(data_) : none;
}

std::int32_t Value::toInt() const {
    switch (kind()) {
        case Kind::Object: {
            const ObjectPtr& o = std::get<ObjectPtr>(data_);
            return o ? o->toInt() : 0;
        }
        case Kind::Text: return 0;
        case Kind::Double: return toInt32(std::get<double>(data_));
        case Kind::Int: return std::get<std::int32_t>(data_);
        case Kind::Int64:
            // Keeps the low 32 bits as two's complement: 4294967297 gives 1 and 2147483648 gives
            // -2147483648.
            return static_cast<std::int32_t>(
                static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::get<std::int64_t>(data_)) & 0xFFFFFFFFu));
        case Kind::Bool: return std::get<bool>(data_) ? 1 : 0;
    }
    return 0;
}

double Value::toDouble() const {
    switch (kind()) {
        case Kind::Double: return std::get<double>(data_);
        case Kind::Int: return std::get<std::int32_t>(data_);
        case Kind::Int64: return static_cast<double>(std::get<std::int64_t>(data_));
        // Objects, texts and booleans go through toInt, so a text gives 0 and true gives 1.
        default: return toInt();
    }
}

bool Value::toBool() const {
    switch (kind()) {
        case Kind::Object: return static_cast<bool>(std::get<ObjectPtr>(data_));
        case Kind::Text: return !std::get<std::string>(data_).empty();
        // NaN compares unequal to zero, so it needs its own check to count as false.
        case Kind::Double: return std::get<double>(data_) != 0.0 && !std::isnan(std::get<double>(data_));
        case Kind::Int: return std::get<std::int32_t>(data_) != 0;
        case Kind::Int64: return std::get<std::int64_t>(data_) != 0;
        case Kind::Bool: return std::get<bool>(data_);
    }
    return false;
}

Text Value::toText() const {
    switch (kind()) {
        case Kind::Object: {
            const ObjectPtr& o = std::get<ObjectPtr>(data_);
            return o ? o->toText() : Text();
        }
        case Kind::Text: return Text(std::get<std::string>(data_));
        case Kind::Double: return Text(formatDouble(std::get<double>(data_)));
        case Kind::Int: return Text(std::to_string(std::get<std::int32_t>(data_)));
        case Kind::Int64: return Text(std::to_string(std::get<std::int64_t>(data_)));
        case Kind::Bool: return Text(std::get<bool>(data_) ? "true" : "false");
    }
    return Text();
}

// Passes through written, so null gives "null" instead of the null text.
Text Value::textForm() const { return Text(toText().written()); }

void Value::throwInvalidCast() { throw Failure(Value("Invalid Cast")); }

std::string formatDouble(double number) {
    char buffer[40];
    // Fifteen significant digits with trailing zeros dropped: 0.1 prints as 0.1 and 1e20 as 1e+20.
    std::snprintf(buffer, sizeof buffer, "%.15g", number);
    return buffer;
}

}  // namespace tirna
