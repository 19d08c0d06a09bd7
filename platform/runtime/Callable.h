#pragma once
// A callable value: a name, an arity of 0 or 1, and a body called with a list of arguments.
// Extra arguments are ignored; a missing one arrives as null.
//
// A callable bound to an object holds it weakly, so that an object whose listeners are bound to
// itself is not kept alive by them alone; a call after the object is gone does nothing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Value.h"

namespace tirna {

class Callable : public Object {
public:
    using Body = std::function<Value(const std::vector<Value>& args)>;

    Callable(std::string name, int arity, Body body) : name_(std::move(name)), arity_(arity), body_(std::move(body)) {}

    static std::shared_ptr<Callable> make(std::string name, int arity, Body body) {
        return std::make_shared<Callable>(std::move(name), arity, std::move(body));
    }
    // A closure of no argument.
    static std::shared_ptr<Callable> of(std::string name, std::function<void()> fn);
    // A closure of one argument.
    static std::shared_ptr<Callable> of(std::string name, std::function<void(const Value&)> fn);

    // A body called with `self` for as long as `self` lives, which is held weakly.
    using BoundBody = std::function<Value(Object& self, const std::vector<Value>& args)>;
    static std::shared_ptr<Callable> bound(std::weak_ptr<Object> self, std::string name, int arity, BoundBody body);

    // A member function bound to `self`, which is held weakly.
    template <class T>
    static std::shared_ptr<Callable> bind(const std::shared_ptr<T>& self, std::string method, void (T::*fn)()) {
        return bound(self, std::move(method), 0, [fn](Object& o, const std::vector<Value>&) {
            (static_cast<T&>(o).*fn)();
            return Value();
        });
    }
    template <class T, class Arg>
    static std::shared_ptr<Callable> bind(const std::shared_ptr<T>& self, std::string method, void (T::*fn)(Arg),
                                          std::function<Arg(const Value&)> convert) {
        return bound(self, std::move(method), 1, [fn, convert](Object& o, const std::vector<Value>& args) {
            (static_cast<T&>(o).*fn)(convert(args.empty() ? Value() : args[0]));
            return Value();
        });
    }

    const std::string& name() const { return name_; }
    int arity() const { return arity_; }
    // The object the callable is bound to, or null.
    ObjectPtr boundObject() const { return bound_.lock(); }

    Value call(const std::vector<Value>& args) const;
    Value call() const;
    Value call(const Value& arg) const;

    std::string className() const override { return "Function"; }
    Text toText() const override { return Text("<function>"); }

private:
    std::string name_;
    int arity_;
    Body body_;
    std::weak_ptr<Object> bound_;
};

using CallablePtr = std::shared_ptr<Callable>;

}  // namespace tirna
