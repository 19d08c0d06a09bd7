/*
 * Declares four test classes to the object model through ClassDeclaration builders, each returned
 * from declareOnce inside the class's classInfo, and checks the ClassRecord they produce. Dial
 * carries statics of every kind, Knob extends Dial with a separate empty construction, Slider is
 * built only from an argument list and Panel is abstract. The tests read and write statics by
 * name, read static methods as Callable values, pick constructions through create and createEmpty,
 * expect failures for an abstract class, and check that className and type tests follow the
 * record. Statics live in function-local variables that persist across tests, so tests reset or
 * compare relative values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/ClassDeclaration.h"
#include "platform/runtime/TextList.h"
#include "platform/runtime/ValueList.h"

namespace tirna {
namespace {

// Statics of every kind a declaration takes; constructed by name without arguments.
class Dial : public Object {
public:
    // Function-local static, so a value written by one test is still there in the next; the first
    // test resets it with setLimit(10).
    static std::int32_t& limit() {
        static std::int32_t value = 10;
        return value;
    }
    static void setLimit(std::int32_t value) { limit() = value; }
    // Starts as a null TextListPtr until a write through the record sets it.
    static TextListPtr& labels() {
        static TextListPtr value;
        return value;
    }
    static std::int32_t twice(std::int32_t n) { return 2 * n; }
    // Counts calls to ping; the test compares against the count it saw before, since earlier calls
    // persist.
    static int& pings() {
        static int count = 0;
        return count;
    }
    static void ping() { ++pings(); }

    // Defined below, apart from the class; classRecord returns it, so className and type tests go
    // through this record.
    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }
};

// Its own empty construction, declared before the full one; no statics of its own.
class Knob : public Dial {
public:
    // Set only by Knob's constructedBy lambda, which lets the tests tell which construction ran.
    bool constructed = false;

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }
};

// A C++ subclass the object model does not know of: it is a Knob there.
class PlainKnob : public Knob {};

class Panel : public Object {
public:
    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }
};

// Constructed only from an argument list.
class Slider : public Object {
public:
    std::int32_t position = 0;

    static const ClassRecord* classInfo();
    const ClassRecord* classRecord() const override { return classInfo(); }
};

// Declared as a class of the program declares itself: in its source, apart from the class.
const ClassRecord* Dial::classInfo() {
    return declareOnce([] {
        // The order of staticField and staticMethod calls is the order of staticNames. "labels"
        // converts any Value through TextList::from, and "version" has only a reader, so it
        // refuses writes.
        return ClassDeclaration<Dial>("test.Dial", nullptr)
            .constructedBy([] { return std::make_shared<Dial>(); })
            .staticField("limit", &Dial::limit, &Dial::setLimit)
            .staticMethod("twice", &Dial::twice)
            .staticField("labels", &Dial::labels, [](const Value& v) { labels() = TextList::from(v); })
            .staticField("version", [] { return 3; })
            .staticMethod("ping", &Dial::ping);
    });
}

const ClassRecord* Knob::classInfo() {
    return declareOnce([] {
        // The superclass argument is Dial's record. create uses constructedBy, which sets
        // constructed, while createEmpty uses allocatedBy, which leaves it false.
        return ClassDeclaration<Knob>("test.Knob", Dial::classInfo())
            .allocatedBy([] { return std::make_shared<Knob>(); })
            .constructedBy([] {
                auto knob = std::make_shared<Knob>();
                knob->constructed = true;
                return knob;
            });
    });
}

const ClassRecord* Panel::classInfo() {
    // Marked abstract: create, createEmpty and the registry's create all throw a Failure naming
    // the class.
    return declareOnce([] { return ClassDeclaration<Panel>("test.Panel", nullptr).abstract(); });
}

const ClassRecord* Slider::classInfo() {
    return declareOnce([] {
        // This construction reads its arguments (-1 when there are none), so the record gets no
        // empty construction.
        return ClassDeclaration<Slider>("test.Slider", nullptr).constructedBy([](const std::vector<Value>& args) {
            auto slider = std::make_shared<Slider>();
            slider->position = args.empty() ? -1 : args[0].toInt();
            return Value(slider);
        });
    });
}

// Returns the text of a thrown Failure, or "(no failure)" so a missing throw shows up as a
// mismatch; other exceptions propagate.
std::string failureOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const Failure& failure) {
        return failure.text().str();
    }
    return "(no failure)";
}

TEST(ClassDeclaration, StaticFieldsReadAndWriteAsDeclared) {
    Dial::setLimit(10);
    const ClassRecord* record = Dial::classInfo();
    EXPECT_EQ(record->staticNames, (std::vector<std::string>{"limit", "twice", "labels", "version", "ping"}));
    EXPECT_EQ(ClassRegistry::global().find("test.Dial"), record);

    EXPECT_EQ(record->readStatic("limit"), Value(10));
    // 2.9 goes through setLimit's int32 parameter and is stored as 2.
    EXPECT_TRUE(record->writeStatic("limit", Value(2.9)));  // converted as the writer's parameter
    EXPECT_EQ(Dial::limit(), 2);

    auto shared = TextList::make({Text("a")});
    EXPECT_TRUE(record->writeStatic("labels", Value(shared)));
    EXPECT_EQ(record->readStatic("labels"), Value(shared));
    // A ValueList is converted by the labels writer: the number 1 becomes the text "1".
    EXPECT_TRUE(record->writeStatic("labels", Value(ValueList::make({Value(1)}))));
    EXPECT_EQ(Dial::labels()->items, (std::vector<Text>{Text("1")}));

    // Read-only statics, static functions and unknown names refuse a write and change nothing.
    for (const char* name : {"version", "twice", "ping", "Limit", "limi", "nothing"}) {
        // Names that differ only by case or by a missing letter are not matched, so lookup is
        // exact.
        EXPECT_FALSE(record->writeStatic(name, Value(5))) << name;
    }
    EXPECT_EQ(record->readStatic("version"), Value(3));
    EXPECT_EQ(Dial::limit(), 2);
    for (const char* name : {"Limit", "limi", "limits", ""}) EXPECT_FALSE(record->readStatic(name)) << name;

    // Statics are the class's own: the subclass's record answers none of them.
    EXPECT_TRUE(Knob::classInfo()->staticNames.empty());
    // Statics belong to the declaring class; a subclass record neither reads nor writes them.
    EXPECT_FALSE(Knob::classInfo()->readStatic("limit"));
    EXPECT_FALSE(Knob::classInfo()->writeStatic("limit", Value(1)));
}

TEST(ClassDeclaration, StaticMethodsReadAsNewFunctionValues) {
    const ClassRecord* record = Dial::classInfo();
    Value first = *record->readStatic("twice");
    // Each read builds a new function value, so two reads compare unequal.
    EXPECT_NE(first, *record->readStatic("twice"));
    auto twice = first.as<Callable>();
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->name(), "twice");
    EXPECT_EQ(twice->arity(), 1);
    // 2.9 converts to 2, giving 4; with no argument, null converts to 0, giving 0.
    EXPECT_EQ(twice->call(Value(2.9)), Value(4));            // argument converted, result given back
    EXPECT_EQ(twice->call(std::vector<Value>{}), Value(0));  // a missing argument is null: 0

    auto ping = record->readStatic("ping")->as<Callable>();
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->name(), "ping");
    EXPECT_EQ(ping->arity(), 0);
    const int before = Dial::pings();
    // Extra arguments are ignored, and a void static reads back as a null result.
    EXPECT_TRUE(ping->call({Value(1), Value(2)}).isNull());
    EXPECT_EQ(Dial::pings(), before + 1);
}

TEST(ClassDeclaration, ConstructionsAsDeclared) {
    // Without arguments to read, the construction is also the empty one.
    const ClassRecord* dial = Dial::classInfo();
    // Dial's construction takes no arguments, so create ignores Value(1) and the same construction
    // serves as the empty one.
    EXPECT_EQ(dial->create({Value(1)}).object()->className(), "test.Dial");
    EXPECT_EQ(dial->createEmpty().object()->className(), "test.Dial");

    // An empty construction of its own wins, whichever is declared first.
    const ClassRecord* knob = Knob::classInfo();
    EXPECT_TRUE(knob->create({}).as<Knob>()->constructed);
    EXPECT_FALSE(knob->createEmpty().as<Knob>()->constructed);

    // One that reads the arguments is no empty construction.
    const ClassRecord* slider = Slider::classInfo();
    EXPECT_EQ(slider->create({Value(7)}).as<Slider>()->position, 7);
    EXPECT_EQ(slider->create({}).as<Slider>()->position, -1);
    // createEmpty is an unset callable here, so it tests false.
    EXPECT_FALSE(slider->createEmpty);

    const ClassRecord* panel = Panel::classInfo();
    const std::string abstract = "test.Panel is abstract: create one of its subclasses";
    EXPECT_EQ(failureOf([&] { panel->create({}); }), abstract);
    EXPECT_EQ(failureOf([&] { panel->createEmpty(); }), abstract);
    EXPECT_EQ(failureOf([] { ClassRegistry::global().create("test.Panel", {}); }), abstract);
}

TEST(ClassDeclaration, ClassNameAndTypeTestFollowTheRecord) {
    auto plain = std::make_shared<PlainKnob>();
    // PlainKnob inherits Knob's classRecord, so its name and text are Knob's.
    EXPECT_EQ(plain->className(), "test.Knob");
    EXPECT_EQ(plain->toText().str(), "test.Knob");
    EXPECT_TRUE(Knob::classInfo()->test(Value(plain)));
    // The type test follows the superclass chain, so Dial's record accepts a Knob. A plain Dial,
    // null and a number are rejected.
    EXPECT_TRUE(Dial::classInfo()->test(Value(plain)));
    EXPECT_FALSE(Knob::classInfo()->test(Value(std::make_shared<Dial>())));
    EXPECT_FALSE(Knob::classInfo()->test(Value()));
    EXPECT_FALSE(Knob::classInfo()->test(Value(1)));
}

TEST(ClassDeclaration, AStaticDeclaredTwiceIsRefused) {
    // Declaring a second static with an existing name throws logic_error while the builder chain
    // runs.
    EXPECT_THROW(ClassDeclaration<Dial>("test.Twice", nullptr)
                     .staticField("limit", &Dial::limit)
                     .staticMethod("limit", &Dial::ping),
                 std::logic_error);
}

}  // namespace
}  // namespace tirna
