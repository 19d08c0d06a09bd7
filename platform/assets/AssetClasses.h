#pragma once
// Registration of the asset layer's classes in the class registry.

namespace tirna {

// Enters "media.Font" and "display.Font". Idempotent; each class's classInfo() also registers it
// on first use.
void registerAssetClasses();

}  // namespace tirna
