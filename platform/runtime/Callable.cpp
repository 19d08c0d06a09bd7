/*
 * Builds callables from plain closures or weakly bound bodies, and sends every call through the
 * stored body as an argument list.
 */
#include "platform/runtime/Callable.h"

namespace tirna {

std::shared_ptr<Callable> Callable::of(std::string name, std::function<void()> fn) {
    // Arity 0: any arguments given are dropped before fn runs, and the result is always null.
    return make(std::move(name), 0, [fn = std::move(fn)](const std::vector<Value>&) {
        fn();
        return Value();
    });
}

std::shared_ptr<Callable> Callable::of(std::string name, std::function<void(const Value&)> fn) {
    return make(std::move(name), 1, [fn = std::move(fn)](const std::vector<Value>& args) {
        // An empty list passes null, so a call with no argument still reaches fn.
        fn(args.empty() ? Value() : args[0]);
        return Value();
    });
}

std::shared_ptr<Callable> Callable::bound(std::weak_ptr<Object> self, std::string name, int arity, BoundBody body) {
    auto c = make(std::move(name), arity, [self, body = std::move(body)](const std::vector<Value>& args) {
        // The lock happens on each call, so the object may die between calls; after that the body
        // is skipped and the call gives null.
        auto object = self.lock();
        return object ? body(*object, args) : Value();
    });
    // Kept so boundObject can report the object while it lives.
    c->bound_ = std::move(self);
    return c;
}

// An empty body gives null instead of throwing std::bad_function_call.
Value Callable::call(const std::vector<Value>& args) const { return body_ ? body_(args) : Value(); }

Value Callable::call() const { return call(std::vector<Value>{}); }

Value Callable::call(const Value& arg) const { return call(std::vector<Value>{arg}); }

}  // namespace tirna
