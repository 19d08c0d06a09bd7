#pragma once
// The builder of a class's member table: one line per member, with the conversions taken from
// the C++ types (platform/runtime/ValueConversion.h). A class declares its members through its
// ClassDeclaration (platform/runtime/ClassDeclaration.h), which hands each line on to here:
//
//     .field("delay", &Timer::delay, &Timer::setDelay)     // read and write
//     .field("running", &Timer::running)                   // read-only
//     .variable("count", &Timer::count_)                   // a data member
//     .method("start", &Timer::start)                      // arity from the signature
//
// A reader is a member function, a data member or a callable taking T&; its result goes through
// toValue. A writer is a member function of one argument (the value converted to its parameter
// type), a data member (converted to its type) or a callable taking (T&, const Value&). A method
// is a member function of no or one argument (converted as a writer's), or a callable taking
// (T&) or (T&, const Value&); its result, if any, is given back through toValue. A method called
// without its argument gets null.

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/runtime/MemberTable.h"
#include "platform/runtime/ValueConversion.h"

namespace tirna {

namespace members {
template <class F>
struct MemberFunction;
template <class C, class R, bool Noexcept>
struct MemberFunction<R (C::*)() noexcept(Noexcept)> {
    static constexpr int arity = 0;
};
template <class C, class R, bool Noexcept>
struct MemberFunction<R (C::*)() const noexcept(Noexcept)> {
    static constexpr int arity = 0;
};
template <class C, class R, class A, bool Noexcept>
struct MemberFunction<R (C::*)(A) noexcept(Noexcept)> {
    static constexpr int arity = 1;
    using Arg = std::remove_cvref_t<A>;
};
template <class C, class R, class A, bool Noexcept>
struct MemberFunction<R (C::*)(A) const noexcept(Noexcept)> {
    static constexpr int arity = 1;
    using Arg = std::remove_cvref_t<A>;
};

// Runs `f` and gives its result as a value; null for a function without one.
template <class F>
Value resultOf(F&& f) {
    if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
        f();
        return Value();
    } else {
        return toValue(f());
    }
}

inline const Value& firstArgument(const std::vector<Value>& args) {
    static const Value none;
    return args.empty() ? none : args.front();
}
}  // namespace members

template <class T>
class Members {
public:
    Members() {
        table_.accepts = [](const Object& object) { return dynamic_cast<const T*>(&object) != nullptr; };
    }

    // A read-only field.
    template <class Get>
    Members& field(std::string name, Get get) {
        table_.addField({std::move(name), reader(get), nullptr});
        return *this;
    }
    template <class Get, class Set>
    Members& field(std::string name, Get get, Set set) {
        table_.addField({std::move(name), reader(get), writer(set)});
        return *this;
    }
    // A data member, read and written as its type converts.
    template <class Data>
    Members& variable(std::string name, Data data) {
        static_assert(std::is_member_object_pointer_v<Data>, "variable() takes a data member");
        return field(std::move(name), data, data);
    }
    // A property accessor, answered only when property access is asked.
    template <class Get, class Set>
    Members& property(std::string name, Get get, Set set) {
        table_.addProperty({std::move(name), reader(get), writer(set)});
        return *this;
    }
    template <class Fn>
    Members& method(std::string name, Fn fn) {
        table_.addMethod(methodOf(std::move(name), fn));
        return *this;
    }

    operator MemberTable() const { return table_; }

private:
    static T& self(Object& object) { return static_cast<T&>(object); }

    template <class Get>
    static std::function<Value(Object&)> reader(Get get) {
        static_assert(std::is_invocable_v<Get, T&>, "a reader is a member of T or a callable taking T&");
        return [get](Object& object) { return toValue(std::invoke(get, self(object))); };
    }

    template <class Set>
    static std::function<void(Object&, const Value&)> writer(Set set) {
        if constexpr (std::is_member_object_pointer_v<Set>) {
            using Data = std::remove_cvref_t<decltype(std::declval<T&>().*std::declval<Set>())>;
            return [set](Object& object, const Value& value) { self(object).*set = fromValue<Data>(value); };
        } else if constexpr (std::is_member_function_pointer_v<Set>) {
            using Arg = typename members::MemberFunction<Set>::Arg;
            return [set](Object& object, const Value& value) { (self(object).*set)(fromValue<Arg>(value)); };
        } else {
            static_assert(std::is_invocable_v<Set, T&, const Value&>,
                          "a writer is a member of T or a callable taking (T&, const Value&)");
            return [set](Object& object, const Value& value) { set(self(object), value); };
        }
    }

    template <class Fn>
    static MemberTable::Method methodOf(std::string name, Fn fn) {
        if constexpr (std::is_member_function_pointer_v<Fn>) {
            if constexpr (members::MemberFunction<Fn>::arity == 0) {
                return {std::move(name), 0, [fn](Object& object, const std::vector<Value>&) {
                            return members::resultOf([&] { return (self(object).*fn)(); });
                        }};
            } else {
                using Arg = typename members::MemberFunction<Fn>::Arg;
                return {std::move(name), 1, [fn](Object& object, const std::vector<Value>& args) {
                            return members::resultOf(
                                [&] { return (self(object).*fn)(fromValue<Arg>(members::firstArgument(args))); });
                        }};
            }
        } else if constexpr (std::is_invocable_v<Fn, T&>) {
            return {std::move(name), 0, [fn](Object& object, const std::vector<Value>&) {
                        return members::resultOf([&] { return fn(self(object)); });
                    }};
        } else {
            static_assert(std::is_invocable_v<Fn, T&, const Value&>,
                          "a method is a member function of no or one argument, or a callable taking (T&) or "
                          "(T&, const Value&)");
            return {std::move(name), 1, [fn](Object& object, const std::vector<Value>& args) {
                        return members::resultOf([&] { return fn(self(object), members::firstArgument(args)); });
                    }};
        }
    }

    MemberTable table_;
};

}  // namespace tirna
