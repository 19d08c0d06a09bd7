/*
 * str gives the null text as a shared empty string, while joining writes it as "null".
 */
#include "platform/runtime/Text.h"

namespace tirna {

const std::string& Text::str() const {
    static const std::string empty;
    return value_ ? *value_ : empty;
}

Text operator+(const Text& a, const Text& b) { return Text(a.written() + b.written()); }

}  // namespace tirna
