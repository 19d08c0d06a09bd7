#pragma once
// The display layer's font registry: the fonts that text formats name, in the order they were
// registered, and filed by name; one per application context. Main thread only.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/assets/Font.h"

namespace tirna {

class ClassRecord;

class FontRegistry {
public:
    // Constructs the class with an empty argument list and registers the result, which must be
    // a display-layer font ("Invalid Cast" otherwise). A font registered under a name that is
    // already filed replaces it in the table by name; both stay in registeredFonts(). A font
    // with a null name is listed but cannot be found by name. Gives the new font.
    static FontPtr registerFont(const ClassRecord* fontClass);
    // The same by class name; a name not in the class registry is a failure naming it.
    static FontPtr registerFont(std::string_view className);

    static const std::vector<FontPtr>& registeredFonts();
    // The font filed under the name, or null.
    static FontPtr findFont(std::string_view name);

    // Forgets every font (for tests).
    static void reset();
};

}  // namespace tirna
