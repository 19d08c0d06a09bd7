#pragma once
// The conversions between dynamic values and C++ types that by-name members use, chosen by the
// C++ type so that a member table names no conversion for the common cases.
//
// fromValue<T>(value):
//   Value ............... the value itself
//   bool, int32, double . Value::toBool / toInt (truncates, saturates, NaN gives 0) / toDouble
//   Text, std::string ... the text form; the null text for null (an empty std::string)
//   std::optional<U> .... null gives no value, anything else U's conversion
//   TextListPtr ......... TextList::from: a list of texts shared, a list of values copied as
//                         texts, anything else null
//   std::shared_ptr<U> .. the object when it is a U, otherwise null
// toValue(x): optional values without a value give null; a raw pointer to an object (a parent
// held elsewhere) the shared object, or null when nobody shares it; everything else is Value(x).
//
// Decisions:
// - Every object conversion is lenient: a value of the wrong kind gives null, never a failure.
//   A strict cast is Value::cast, which a member writes out when it wants one.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/runtime/TextList.h"
#include "platform/runtime/Value.h"

namespace tirna {

namespace conversion {
template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class U>
struct IsShared<std::shared_ptr<U>> : std::true_type {};
template <class>
inline constexpr bool kUnsupported = false;
}  // namespace conversion

template <class T>
T fromValue(const Value& value) {
    if constexpr (std::is_same_v<T, Value>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value.toBool();
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return value.toInt();
    } else if constexpr (std::is_same_v<T, double>) {
        return value.toDouble();
    } else if constexpr (std::is_same_v<T, Text>) {
        return value.toText();
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value.toText().str();
    } else if constexpr (conversion::IsOptional<T>::value) {
        if (value.isNull()) return std::nullopt;
        return fromValue<typename T::value_type>(value);
    } else if constexpr (std::is_same_v<T, TextListPtr>) {
        return TextList::from(value);
    } else if constexpr (conversion::IsShared<T>::value) {
        return value.as<typename T::element_type>();
    } else {
        static_assert(conversion::kUnsupported<T>, "no conversion from a dynamic value to this type");
    }
}

template <class T>
Value toValue(const T& x) {
    if constexpr (conversion::IsOptional<T>::value) {
        return x ? toValue(*x) : Value();
    } else if constexpr (std::is_pointer_v<T> && !std::is_same_v<T, const char*>) {
        static_assert(std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<T>>>,
                      "only pointers to objects convert to a value");
        if (!x) return Value();
        return Value(std::const_pointer_cast<Object>(x->weak_from_this().lock()));
    } else {
        return Value(x);
    }
}

}  // namespace tirna
