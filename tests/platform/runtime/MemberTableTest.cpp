/*
 * Checks how a declared member table answers by-name reads, writes and field listing on the
 * objects that use it. Gauge declares one member of each kind through ClassDeclaration inside
 * declareOnce. BigGauge declares a record whose parent is Gauge's record. Impostor reports Gauge's
 * record without being a Gauge. Every test goes through getMember, setMember or listFields, and
 * refusal turns a thrown Failure into its text so that a refused write can be compared as a plain
 * string.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/Callable.h"
#include "platform/runtime/ClassDeclaration.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/KeyValueObject.h"
#include "platform/runtime/TextList.h"
#include "platform/runtime/ValueList.h"

namespace tirna {
namespace {

// One member of every kind a table declares.
class Gauge : public Object {
public:
    std::int32_t level = 0;
    TextListPtr labels;
    std::shared_ptr<Gauge> next;
    Text title;

    std::int32_t serial() const { return 7; }
    void reset() { level = 0; }
    std::int32_t raise(std::int32_t by) { return level += by; }

    // The order of the declaration calls is the order memberNames reports. serial is bound as a
    // field through a const method, so it can be read but not written. title is given the same
    // member for reading and for writing.
    static const ClassRecord* classInfo() {
        return declareOnce([] {
            return ClassDeclaration<Gauge>("test.Gauge", nullptr)
                .variable("level", &Gauge::level)
                .variable("labels", &Gauge::labels)
                .variable("next", &Gauge::next)
                .field("serial", &Gauge::serial)
                .property("title", &Gauge::title, &Gauge::title)
                .method("reset", &Gauge::reset)
                .method("raise", &Gauge::raise);
        });
    }
    const ClassRecord* classRecord() const override { return classInfo(); }
};

class BigGauge : public Gauge {
public:
    double extra = 0;

    static const ClassRecord* classInfo() {
        return declareOnce([] {
            // Passing Gauge's record as the parent lets a BigGauge reach Gauge's members by name,
            // while this record's own memberNames holds only "extra".
            return ClassDeclaration<BigGauge>("test.BigGauge", Gauge::classInfo()).variable("extra", &BigGauge::extra);
        });
    }
    const ClassRecord* classRecord() const override { return classInfo(); }
};

// Claims a record whose table was declared for another class.
class Impostor : public Object {
public:
    // The record belongs to Gauge, so the tests below show it answering nothing for an object that
    // is not a Gauge.
    const ClassRecord* classRecord() const override { return Gauge::classInfo(); }
};

// The failure text of a by-name write, or "(written)".
std::string refusal(Object& object, const char* name, bool property = true) {
    try {
        object.setMember(name, Value(1), property);
    } catch (const Failure& failure) {
        return failure.text().str();
    }
    return "(written)";
}

TEST(MemberTable, NamesAndFieldListFollowTheDeclarations) {
    EXPECT_EQ(Gauge::classInfo()->memberNames(),
              (std::vector<std::string>{"level", "labels", "next", "serial", "reset", "raise"}));
    EXPECT_EQ(BigGauge::classInfo()->memberNames(), (std::vector<std::string>{"extra"}));

    std::vector<std::string> fields{"kept"};
    std::make_shared<BigGauge>()->listFields(fields);
    // listFields appends to what the vector already holds, so "kept" stays first. The subclass's
    // own fields come before the base's. Methods are left out, while the read-only serial is
    // listed.
    EXPECT_EQ(fields, (std::vector<std::string>{"kept", "extra", "level", "labels", "next", "serial"}));
}

TEST(MemberTable, IntegerFieldConvertsAndGivesBackWhatWasPassed) {
    struct Case {
        Value given;
        std::int32_t stored;
    };
    const Case cases[] = {
        {Value(2.9), 2}, {Value(-2.9), -2}, {Value(true), 1}, {Value("12"), 0}, {Value(), 0},
    };
    auto gauge = std::make_shared<BigGauge>();  // through a subclass: the base's table answers
    for (const Case& c : cases) {
        // The level is set to 99 before each write so that a case storing 0 shows up as a change.
        gauge->level = 99;
        // setMember gives back the value it was passed, not the converted one: a write of 2.9
        // returns 2.9 while level becomes 2. Text such as "12" is not parsed and stores 0.
        EXPECT_EQ(gauge->setMember("level", c.given), c.given);
        EXPECT_EQ(gauge->level, c.stored) << c.given.textForm().str();
        EXPECT_EQ(gauge->getMember("level"), Value(c.stored));
    }
}

TEST(MemberTable, ReferenceAndTextListFieldsTakeOnlyTheirKind) {
    auto gauge = std::make_shared<Gauge>();
    auto other = std::make_shared<BigGauge>();
    // A reference field takes an object of its own class or of a subclass. Any other object, or a
    // number, clears it to null instead of failing.
    gauge->setMember("next", Value(other));
    EXPECT_EQ(gauge->next, other);
    gauge->setMember("next", Value(KeyValueObject::make()));
    EXPECT_EQ(gauge->next, nullptr);
    gauge->setMember("next", Value(3));
    EXPECT_EQ(gauge->next, nullptr);

    auto shared = TextList::make({Text("a")});
    gauge->setMember("labels", Value(shared));
    EXPECT_EQ(gauge->labels, shared);  // the same list, not a copy
    // A ValueList is converted item by item into a new TextList, so 1 and 2 become the texts "1"
    // and "2". Plain text is not split and clears the field.
    gauge->setMember("labels", Value(ValueList::make({Value(1), Value(2)})));
    ASSERT_TRUE(gauge->labels);
    EXPECT_EQ(gauge->labels->items, (std::vector<Text>{Text("1"), Text("2")}));
    gauge->setMember("labels", Value("a"));
    EXPECT_EQ(gauge->labels, nullptr);
}

TEST(MemberTable, MethodsReadAsNewCallablesBoundWeakly) {
    auto gauge = std::make_shared<Gauge>();
    // Each read of a method builds a new Callable, so two reads compare unequal.
    Value first = gauge->getMember("raise");
    Value second = gauge->getMember("raise");
    auto raise = first.as<Callable>();
    ASSERT_TRUE(raise);
    EXPECT_NE(first, second);
    EXPECT_EQ(raise->name(), "raise");
    EXPECT_EQ(raise->arity(), 1);
    EXPECT_EQ(raise->boundObject(), gauge);
    // The argument 2.9 becomes 2, and raise adds it to a level of 0, returning 2.
    EXPECT_EQ(raise->call(Value(2.9)), Value(2));            // argument converted, result given back
    // The missing argument arrives as null, converts to 0, and leaves level at 2.
    EXPECT_EQ(raise->call(std::vector<Value>{}), Value(2));  // a missing argument is null: 0

    auto reset = gauge->getMember("reset").as<Callable>();
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->arity(), 0);
    // Extra arguments beyond the arity are ignored, and a void method returns null.
    EXPECT_TRUE(reset->call({Value(1), Value(2)}).isNull());
    EXPECT_EQ(gauge->level, 0);

    gauge->level = 5;
    // This drops the only owner. The callable does not keep the object alive: afterwards it
    // reports no bound object and its call returns null.
    gauge.reset();
    EXPECT_EQ(raise->boundObject(), nullptr);
    EXPECT_TRUE(raise->call(Value(1)).isNull());
}

TEST(MemberTable, WhatNobodyAcceptsFailsWithInvalidField) {
    auto gauge = std::make_shared<BigGauge>();
    // A write is refused for methods, for a read-only field, for unknown names and for a name
    // differing only in case, since lookup is case-sensitive.
    const char* refused[] = {"raise", "reset", "serial", "bogus", "Level"};
    for (const char* name : refused) {
        EXPECT_EQ(refusal(*gauge, name), std::string("Invalid field:") + name);
    }
    EXPECT_EQ(gauge->level, 0);
    // Reads are more lenient than writes: serial answers through its method, and unknown names
    // read as null rather than failing.
    EXPECT_EQ(gauge->getMember("serial"), Value(7));
    EXPECT_TRUE(gauge->getMember("bogus").isNull());
    EXPECT_TRUE(gauge->getMember("Level").isNull());
}

TEST(MemberTable, PropertiesAnswerOnlyPropertyAccess) {
    auto gauge = std::make_shared<Gauge>();
    gauge->setMember("title", Value("dial"));
    EXPECT_EQ(gauge->getMember("title"), Value("dial"));
    // With property access turned off, a property reads as null and its write is refused, and the
    // stored title keeps "dial".
    EXPECT_TRUE(gauge->getMember("title", false).isNull());
    EXPECT_EQ(refusal(*gauge, "title", false), "Invalid field:title");
    EXPECT_EQ(gauge->title, Text("dial"));
}

TEST(MemberTable, ARecordOfAnotherClassAnswersNothing) {
    auto impostor = std::make_shared<Impostor>();
    EXPECT_TRUE(impostor->getMember("level").isNull());
    EXPECT_EQ(refusal(*impostor, "level"), "Invalid field:level");
    std::vector<std::string> fields;
    impostor->listFields(fields);
    EXPECT_TRUE(fields.empty());
}

TEST(MemberTable, ANameDeclaredTwiceIsRefused) {
    // Declaring the same name twice throws std::logic_error, even when the two entries are of
    // different kinds.
    EXPECT_THROW((Members<Gauge>().variable("level", &Gauge::level).method("level", &Gauge::reset)), std::logic_error);
}

}  // namespace
}  // namespace tirna
