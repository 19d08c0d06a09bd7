#pragma once
// An event handler of the scene as a listener: a callable of one argument bound to the scene
// (weakly, like every bound member function), which passes an event of the handler's kind on
// and anything else as no event.

#include <memory>

#include "platform/runtime/Callable.h"

namespace tirna {

template <class Scene, class EventType>
CallablePtr boundHandler(const std::shared_ptr<Scene>& scene, const char* name,
                         void (Scene::*handler)(const std::shared_ptr<EventType>&)) {
    std::weak_ptr<Scene> weak = scene;
    auto callable = Callable::make(name, 1, [weak, handler](const std::vector<Value>& args) {
        if (auto s = weak.lock()) ((*s).*handler)(args.empty() ? nullptr : args[0].as<EventType>());
        return Value();
    });
    return callable;
}

}  // namespace tirna
