#pragma once
// Tells the asset system, before anything loads, where the program's assets lie: the root path
// of the manifests, the two display-layer fonts, the manifest paths of the libraries "tirna"
// and "default", and which of them the preloader still has to load.

#include "platform/runtime/ClassRecord.h"
#include "platform/runtime/TextList.h"
#include "platform/runtime/ValueList.h"

namespace tirna {

class ManifestResources : public Object {
public:
    // Settles the root path (the settings' "rootPath", else the executable's directory with
    // "/"), registers the fonts and the library paths, and fills both preload lists anew.
    static void init(const Value& config);

    // Libraries the asset system already had when init ran; null until init first runs.
    static const ValueListPtr& preloadLibraries();
    // Names of the libraries still to load; null until init first runs.
    static const TextListPtr& preloadLibraryNames();

    // The root path init derives when the settings give none.
    static std::string derivedRootPath();

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }
};

}  // namespace tirna
