/*
 * Calls each asset class's classInfo() so both enter the class registry.
 */
#include "platform/assets/AssetClasses.h"

#include "platform/assets/Font.h"
#include "platform/assets/MediaFont.h"

namespace tirna {

void registerAssetClasses() {
    MediaFont::classInfo();
    Font::classInfo();
}

}  // namespace tirna
