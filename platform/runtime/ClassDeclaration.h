#pragma once
// A class's one declaration to the object model: its name, superclass, constructions, members
// and statics, in one expression that builds the class record and enters it in the class
// registry. Everything by name follows from it: look-up, construction and the type test
// (ClassRegistry), member access (Object::getMember/setMember), static access
// (ClassRecord::readStatic/writeStatic) and the class-name text (Object::className).
//
//     // Gauge.h, a class of the program, beside its other declarations:
//     static const ClassRecord* classInfo();
//     const ClassRecord* classRecord() const override { return classInfo(); }
//
//     // Gauge.cpp:
//     const ClassRecord* Gauge::classInfo() {
//         return declareOnce([] {
//             return ClassDeclaration<Gauge>("Gauge", EventDispatcher::classInfo())
//                 .constructedBy([](const std::vector<Value>& a) { return Gauge::make(argInt(a, 0, 0)); })
//                 .allocatedBy([] { return Gauge::make(0); })
//                 .field("level", &Gauge::level, &Gauge::setLevel)
//                 .method("reset", &Gauge::reset)
//                 .staticField("maximum", &Gauge::maximum)
//                 .staticMethod("resetAll", &Gauge::resetAll);
//         });
//     }
//
// Constructions: `constructedBy` takes the argument list, or nothing when it reads none. One
// that reads none is also the construction without the constructor (createEmpty), unless
// `allocatedBy` names another. `abstract` makes both fail with "<name> is abstract: create one
// of its subclasses". Without any of them the class cannot be constructed by name. Each gives
// the new object, as a shared pointer or a value.
// Members: field, variable, property and method, as Members<T> declares them
// (platform/runtime/Members.h).
// Statics: a static field has a reader taking nothing and optionally a writer, which is a
// static function of one argument (converted as a member writer's) or a callable taking
// const Value&. A static method is a static function of no or one argument; reading it gives a
// new function value of its name and arity, whose argument and result convert as a member
// method's.
//
// Decisions:
// - The name is written once, here: Object::className reads it from the record, so no class
//   overrides className to say it again.
// - The type test is a C++ dynamic cast to T, so the record answers for every C++ subclass,
//   declared or not.
// - declareOnce keeps the record in a function-local static of its own for each classInfo: the
//   declaration runs once, on the first use of classInfo and so after the superclass's, and
//   the record lives as long as the process.

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/runtime/Callable.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/Members.h"

namespace tirna {

namespace statics {
template <class F>
struct StaticFunction;
template <class R>
struct StaticFunction<R (*)()> {
    static constexpr int arity = 0;
};
template <class R, class A>
struct StaticFunction<R (*)(A)> {
    static constexpr int arity = 1;
    using Arg = std::remove_cvref_t<A>;
};
}  // namespace statics

// A static function as a function value named `name`: arity from its signature, the argument
// converted by fromValue, the result by toValue (null for none).
template <class Fn>
CallablePtr functionValue(std::string name, Fn fn) {
    using Function = statics::StaticFunction<Fn>;
    if constexpr (Function::arity == 0) {
        return Callable::make(std::move(name), 0,
                              [fn](const std::vector<Value>&) { return members::resultOf([&] { return fn(); }); });
    } else {
        using Arg = typename Function::Arg;
        return Callable::make(std::move(name), 1, [fn](const std::vector<Value>& args) {
            return members::resultOf([&] { return fn(fromValue<Arg>(members::firstArgument(args))); });
        });
    }
}

template <class T>
class ClassDeclaration {
public:
    ClassDeclaration(std::string name, const ClassRecord* superclass) {
        record_.name = std::move(name);
        record_.superclass = superclass;
        record_.isInstance = [](const Value& value) { return value.as<T>() != nullptr; };
    }

    template <class Create>
    ClassDeclaration& constructedBy(Create create) {
        if constexpr (std::is_invocable_v<Create>) {
            record_.create = [create](const std::vector<Value>&) { return toValue(create()); };
            if (!allocated_) record_.createEmpty = [create] { return toValue(create()); };
        } else {
            static_assert(std::is_invocable_v<Create, const std::vector<Value>&>,
                          "a construction takes the argument list or nothing");
            record_.create = [create](const std::vector<Value>& args) { return toValue(create(args)); };
        }
        return *this;
    }
    template <class Allocate>
    ClassDeclaration& allocatedBy(Allocate allocate) {
        record_.createEmpty = [allocate] { return toValue(allocate()); };
        allocated_ = true;
        return *this;
    }
    ClassDeclaration& abstract() {
        const std::string text = record_.name + " is abstract: create one of its subclasses";
        record_.create = [text](const std::vector<Value>&) -> Value { fail(text); };
        record_.createEmpty = [text]() -> Value { fail(text); };
        allocated_ = true;
        return *this;
    }

    template <class... Accessors>
    ClassDeclaration& field(std::string name, Accessors... accessors) {
        members_.field(std::move(name), accessors...);
        return *this;
    }
    template <class Data>
    ClassDeclaration& variable(std::string name, Data data) {
        members_.variable(std::move(name), data);
        return *this;
    }
    template <class Get, class Set>
    ClassDeclaration& property(std::string name, Get get, Set set) {
        members_.property(std::move(name), get, set);
        return *this;
    }
    template <class Fn>
    ClassDeclaration& method(std::string name, Fn fn) {
        members_.method(std::move(name), fn);
        return *this;
    }

    template <class Get>
    ClassDeclaration& staticField(std::string name, Get get) {
        return addStatic({std::move(name), staticReader(get), nullptr});
    }
    template <class Get, class Set>
    ClassDeclaration& staticField(std::string name, Get get, Set set) {
        return addStatic({std::move(name), staticReader(get), staticWriter(set)});
    }
    template <class Fn>
    ClassDeclaration& staticMethod(std::string name, Fn fn) {
        return addStatic({name, [name, fn] { return Value(functionValue(name, fn)); }, nullptr});
    }

    // Enters the record in the class registry and gives the stored record.
    const ClassRecord* record() {
        record_.members = members_;
        return ClassRegistry::global().add(std::move(record_));
    }

private:
    ClassDeclaration& addStatic(StaticTable::Entry entry) {
        const std::string name = entry.name;
        record_.statics.add(std::move(entry));
        record_.staticNames.push_back(name);
        return *this;
    }

    template <class Get>
    static std::function<Value()> staticReader(Get get) {
        static_assert(std::is_invocable_v<Get>, "a static reader takes nothing");
        return [get] { return toValue(get()); };
    }

    template <class Set>
    static std::function<void(const Value&)> staticWriter(Set set) {
        if constexpr (std::is_invocable_v<Set, const Value&>) {
            return [set](const Value& value) { set(value); };
        } else {
            using Arg = typename statics::StaticFunction<Set>::Arg;
            return [set](const Value& value) { set(fromValue<Arg>(value)); };
        }
    }

    ClassRecord record_;
    Members<T> members_;
    bool allocated_ = false;
};

// The body of a classInfo: runs `declare` (which gives the class's ClassDeclaration) on the first
// call only, enters its record then, and gives that record on every call. Each lambda is a type
// of its own, so each classInfo has its own record.
template <class Declare>
const ClassRecord* declareOnce(Declare declare) {
    static const ClassRecord* const record = declare().record();
    return record;
}

}  // namespace tirna
