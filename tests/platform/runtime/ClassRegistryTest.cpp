/*
 * Declares Animal and its subclass Bird to the global ClassRegistry inline and checks the registry
 * through them: exact-name lookup, creation by name, instance tests along the superclass chain and
 * reads of a read-only static. It then checks by-name member access on objects through the
 * declared "legs" variable, and the Callable wrappers for bound methods and plain closures.
 * Counter is not declared to the registry and only serves as a target for bound methods.
 */
#include <gtest/gtest.h>

#include "platform/runtime/Callable.h"
#include "platform/runtime/ClassDeclaration.h"
#include "platform/runtime/Failure.h"

namespace tirna {
namespace {

class Animal : public Object {
public:
    static const ClassRecord* classInfo() {
        return declareOnce([] {
            return ClassDeclaration<Animal>("test.Animal", nullptr)
                .constructedBy([](const std::vector<Value>& args) {
                    auto a = std::make_shared<Animal>();
                    // With no arguments legs becomes 4, while the allocator used by createEmpty
                    // leaves the default of 0.
                    a->legs = args.empty() ? 4 : args[0].toInt();
                    return a;
                })
                .allocatedBy([] { return std::make_shared<Animal>(); })
                .variable("legs", &Animal::legs);
        });
    }
    const ClassRecord* classRecord() const override { return classInfo(); }

    std::int32_t legs = 0;
};

class Bird : public Animal {
public:
    static const ClassRecord* classInfo() {
        return declareOnce([] {
            // Registered under the bare name "Bird", with Animal's record as its superclass.
            return ClassDeclaration<Bird>("Bird", Animal::classInfo())
                .constructedBy([](const std::vector<Value>&) { return std::make_shared<Bird>(); })
                .staticField("wings", [] { return 2; });
        });
    }
    const ClassRecord* classRecord() const override { return classInfo(); }
};

TEST(ClassRegistry, LookUpCreateAndTypeTests) {
    // Bird's declaration asks for Animal's record, so this one call makes both names findable.
    Bird::classInfo();
    auto& reg = ClassRegistry::global();
    ASSERT_NE(reg.find("test.Animal"), nullptr);
    EXPECT_EQ(reg.find("Bird")->superclass, reg.find("test.Animal"));
    EXPECT_EQ(reg.find("bird"), nullptr);  // names compare exactly

    Value a = reg.create("test.Animal", {Value(3)});
    EXPECT_EQ(a.as<Animal>()->legs, 3);
    EXPECT_EQ(reg.find("test.Animal")->createEmpty().as<Animal>()->legs, 0);
    // Creating an unknown name throws a Failure.
    EXPECT_THROW(reg.create("Nope", {}), Failure);

    Value b = reg.create("Bird", {});
    EXPECT_TRUE(reg.isInstance(b, "test.Animal"));
    EXPECT_TRUE(reg.isInstance(b, "Bird"));
    EXPECT_FALSE(reg.isInstance(a, "Bird"));
    EXPECT_FALSE(reg.isInstance(Value(), "Bird"));
    EXPECT_FALSE(reg.isInstance(Value(1), "test.Animal"));

    EXPECT_EQ(reg.find("Bird")->readStatic("wings")->toInt(), 2);
    EXPECT_FALSE(reg.find("Bird")->readStatic("Wings").has_value());
    // wings has only a reader, so writes are refused.
    EXPECT_FALSE(reg.find("Bird")->writeStatic("wings", Value(3)));
    EXPECT_FALSE(reg.find("test.Animal")->readStatic("wings").has_value());

    EXPECT_EQ(b.object()->className(), "Bird");
    EXPECT_EQ(b.toText().str(), "Bird");
}

TEST(ByNameAccess, ReadWriteAndInvalidField) {
    auto bird = std::make_shared<Bird>();
    // setMember returns the value passed (2.9), while the int32 field stores 2.
    EXPECT_EQ(bird->setMember("legs", Value(2.9)).toDouble(), 2.9);  // gives back what was passed
    EXPECT_EQ(bird->legs, 2);
    EXPECT_EQ(bird->getMember("legs").toInt(), 2);
    // Unknown names read as null, but writing one throws a Failure with the text "Invalid field:"
    // followed by the name.
    EXPECT_TRUE(bird->getMember("Legs").isNull());
    try {
        bird->setMember("feathers", Value(1));
        FAIL();
    } catch (const Failure& f) {
        EXPECT_EQ(f.text().str(), "Invalid field:feathers");
    }
}

class Counter : public Object {
public:
    void bump() { ++count; }
    void add(std::int32_t n) { count += n; }
    int count = 0;
};

TEST(Callables, ArityArgumentsAndWeakBinding) {
    auto c = std::make_shared<Counter>();
    auto bump = Callable::bind(c, "bump", &Counter::bump);
    // Each parameter gets a converter from Value; this one uses toInt.
    auto add = Callable::bind<Counter, std::int32_t>(c, "add", &Counter::add, [](const Value& v) { return v.toInt(); });
    EXPECT_EQ(bump->arity(), 0);
    EXPECT_EQ(add->arity(), 1);
    EXPECT_EQ(add->name(), "add");
    EXPECT_EQ(add->boundObject(), c);
    bump->call({Value(1), Value(2)});  // extra arguments ignored
    add->call({Value(5), Value("x")});
    add->call(std::vector<Value>{});  // the missing argument is null
    // 1 from bump, 5 from add (the extra "x" is ignored), 0 from a null argument: 6 in all.
    EXPECT_EQ(c->count, 6);

    std::vector<Value> seen;
    auto closure = Callable::of("f", [&seen](const Value& v) { seen.push_back(v); });
    closure->call();
    EXPECT_TRUE(seen.at(0).isNull());

    // The binding holds the object weakly; once it is gone, boundObject is null and a call does
    // not throw.
    c.reset();  // the binding does not keep the object alive
    EXPECT_EQ(bump->boundObject(), nullptr);
    EXPECT_NO_THROW(bump->call());
}

}  // namespace
}  // namespace tirna
