#pragma once
// A dynamic value of six kinds: object (or null), text, double, 32-bit and 64-bit integer, boolean.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/runtime/Object.h"
#include "platform/runtime/Text.h"

namespace tirna {

class Value {
public:
    enum class Kind { Object, Text, Double, Int, Int64, Bool };

    Value() = default;  // null
    Value(std::nullptr_t) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Value(std::shared_ptr<T> object) : data_(std::static_pointer_cast<Object>(std::move(object))) {}
    Value(const Text& text);  // the null text gives null
    Value(std::string text) : data_(std::move(text)) {}
    Value(const char* text) : Value(Text(text)) {}
    Value(double number) : data_(number) {}
    Value(std::int32_t number) : data_(number) {}
    Value(std::int64_t number) : data_(number) {}
    Value(bool flag) : data_(flag) {}

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool isNull() const;
    bool isNumber() const { return kind() == Kind::Double || kind() == Kind::Int || kind() == Kind::Int64; }

    // The object, or null for null and for values of the other kinds.
    const ObjectPtr& object() const;

    // Conversions.
    std::int32_t toInt() const;  // double truncated toward zero, bool 1/0, int64 low 32 bits, text 0
    double toDouble() const;
    bool toBool() const;
    Text toText() const;    // the text form; null gives the null text
    Text textForm() const;  // the text form as written in a joined text: null gives "null"

    // The object as T when it is one, otherwise null (a lenient field write).
    template <class T>
    std::shared_ptr<T> as() const {
        return std::dynamic_pointer_cast<T>(object());
    }
    // The object as T; null passes as null, anything else throws "Invalid Cast".
    template <class T>
    std::shared_ptr<T> cast() const {
        if (isNull()) return nullptr;
        auto p = as<T>();
        if (!p) throwInvalidCast();
        return p;
    }

    // Same kind and same content; objects compare by identity.
    bool operator==(const Value& other) const { return data_ == other.data_; }

private:
    [[noreturn]] static void throwInvalidCast();
    std::variant<ObjectPtr, std::string, double, std::int32_t, std::int64_t, bool> data_;
};

// A double as a 32-bit integer: truncated toward zero, saturated at the range's ends, 0 for NaN.
std::int32_t toInt32(double number);

// "%.15g", the form in which doubles are written into texts.
std::string formatDouble(double number);

}  // namespace tirna
