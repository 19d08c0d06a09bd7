/*
 * Checks Main's reflection surface. Its class record lists 23 fields then 16 methods, tests
 * membership for Main and DocumentClass, and casts values to TextField. By-name writes convert to
 * each field's type and return the value passed, while by-name reads of methods give fresh
 * callables bound to the object. Each method of an empty object either does nothing or fails with
 * a text naming what the scene lacks, and a built scene answers by name with its real fields.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"
#include "platform/runtime/Callable.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/TextList.h"
#include "platform/runtime/ValueList.h"
#include "platform/timer/Timer.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/FailureText.h"

namespace tirna::test {
namespace {

// Field names in record order; the record lists them before kMethods, and listFields appends them
// in this order.
const std::vector<std::string> kFields = {
    "myWidth",    "myHeight",   "eveList",     "allList",    "myText",        "txtBox",         "txtIcon",  "all_line",
    "all_count",  "SerifBox",   "SerifTxtBox", "buttonBox",  "myStage",       "StageTimer",     "Awa",      "FireMax",
    "myStage_xp", "myStage_yp", "myStage_wp",  "myStage_hp", "myStage_width", "myStage_height", "myStage_P"};
const std::vector<std::string> kMethods = {"FireFlower_Move", "SerifStop",      "SerifHide", "onTimer",
                                           "StageTimerStart", "StageTimerStop", "resize",    "updateBackground",
                                           "clearText",       "setText",        "getText",   "onStageClick",
                                           "onClick",         "onClickButton",  "sys",       "sysTitle"};

TEST(MainClass, TheRecordNamesTheFieldsThenTheMethodsAndTestsForMainAndItsSubclass) {
    const ClassRecord* record = Main::classInfo();
    ASSERT_EQ(ClassRegistry::global().find("Main"), record);
    EXPECT_EQ(record->superclass->name, "Sprite");
    std::vector<std::string> names = kFields;
    names.insert(names.end(), kMethods.begin(), kMethods.end());
    EXPECT_EQ(record->memberNames(), names);
    // Main has no static members, so a static read or write by a field's name fails.
    EXPECT_TRUE(record->staticNames.empty());
    EXPECT_FALSE(record->readStatic("myWidth"));
    EXPECT_FALSE(record->writeStatic("myWidth", Value(1)));

    auto empty = Main::allocateEmpty();
    EXPECT_EQ(empty->className(), "Main");
    EXPECT_EQ(empty->toText(), Text("[object Main]"));
    EXPECT_TRUE(record->test(Value(empty)));
    // A DocumentClass passes Main's test as a subclass; a null value and an unrelated MovieClip do
    // not.
    EXPECT_TRUE(record->test(Value(std::make_shared<DocumentClass>())));
    EXPECT_FALSE(record->test(Value()));
    EXPECT_FALSE(record->test(Value(MovieClip::make())));

    // A null value casts to nullptr and a TextField to itself; any other object fails with the
    // text Invalid Cast.
    EXPECT_EQ(Main::castToTextField(Value()), nullptr);
    auto field = TextField::make();
    EXPECT_EQ(Main::castToTextField(Value(field)), field);
    EXPECT_EQ(failureText([] { Main::castToTextField(Value(MovieClip::make())); }), "Invalid Cast");
}

TEST(MainClass, AnEmptyObjectReadsZeroAndNullAndListsItsFieldsFirst) {
    auto scene = Main::allocateEmpty();
    EXPECT_EQ(scene->numChildren(), 0);
    EXPECT_EQ(scene->getMember("FireMax"), Value(0));
    EXPECT_TRUE(scene->getMember("myText").isNull());
    EXPECT_TRUE(scene->getMember("Awa").isNull());
    // Another letter case is not the field: the sprite knows no such name either.
    EXPECT_TRUE(scene->getMember("firemax").isNull());
    // The list starts non-empty to show that listFields appends: the 23 fields follow the entry at
    // index 0, more names follow them, and no method name appears anywhere.
    std::vector<std::string> fields{"already"};
    scene->listFields(fields);
    ASSERT_GT(fields.size(), 24u);
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 1, fields.begin() + 24), kFields);
    for (const auto& m : kMethods) EXPECT_EQ(std::count(fields.begin(), fields.end(), m), 0) << m;
}

TEST(MainClass, WritesConvertByTheFieldsTypeAndGiveBackTheValueAsPassed) {
    auto scene = Main::allocateEmpty();
    auto clip = MovieClip::make();
    auto field = TextField::make();
    auto timer = Timer::make(10);
    auto texts = TextList::make({"a"});
    auto values = ValueList::make();
    values->items = {Value(1), Value(2)};
    struct Case {
        const char* name;
        Value value;
        Value stored;
    };
    // Integer fields truncate toward zero (2.9 to 2, -2.9 to -2), take true as 1, clamp 1e300 to
    // 2147483647 and keep the low 32 bits, so 0x100000005 becomes 5. A text, null, an object or
    // NaN gives 0. Typed object fields keep an object of their type and store null for anything
    // else, while eveList takes any value.
    const Case cases[] = {
        {"myWidth", Value(2.9), Value(2)},
        {"myWidth", Value(-2.9), Value(-2)},
        {"all_count", Value(true), Value(1)},
        {"FireMax", Value("7"), Value(0)},
        {"FireMax", Value(std::int64_t{0x100000005}), Value(5)},
        {"myStage_xp", Value(), Value(0)},
        {"myStage_yp", Value(clip), Value(0)},
        {"myWidth", Value(1e300), Value(2147483647)},
        {"myHeight", Value(std::nan("")), Value(0)},
        {"myText", Value(clip), Value(clip)},
        {"myText", Value(field), Value()},
        {"txtBox", Value(clip), Value()},
        {"txtBox", Value(field), Value(field)},
        {"StageTimer", Value(timer), Value(timer)},
        {"StageTimer", Value(3), Value()},
        {"allList", Value(texts), Value(texts)},
        {"all_line", Value("text"), Value()},
        {"eveList", Value(12), Value(12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.value.textForm().str());
        // setMember returns the value as passed, not the converted one it stored.
        const Value given = scene->setMember(c.name, c.value);
        // NaN equals nothing, itself included.
        if (c.value == c.value) {
            EXPECT_EQ(given, c.value);
        }
        EXPECT_EQ(scene->getMember(c.name), c.stored);
    }
    // A list of other values becomes a new list of their texts.
    scene->setMember("allList", Value(values));
    auto copied = scene->allList;
    ASSERT_TRUE(copied);
    EXPECT_NE(static_cast<Object*>(copied.get()), static_cast<Object*>(values.get()));
    EXPECT_EQ(copied->items, (std::vector<Text>{"1", "2"}));
    // A list of texts is shared: a change through one reference shows through the other.
    scene->setMember("allList", Value(texts));
    texts->items.push_back("b");
    EXPECT_EQ(scene->allList->items.size(), 2u);

    // Method names and unknown names are not writable fields and fail with Invalid field: followed
    // by the name; afterwards the method still reads as a callable.
    for (const char* name : {"onClick", "FireFlower_Move", "nothing"}) {
        EXPECT_EQ(failureText([&] { scene->setMember(name, Value(1)); }), std::string("Invalid field:") + name);
    }
    EXPECT_TRUE(scene->getMember("onClick").as<Callable>());
}

TEST(MainClass, MethodsReadAsNewCallablesOfTheirArityBoundToTheObject) {
    auto scene = Main::allocateEmpty();
    for (std::size_t i = 0; i < kMethods.size(); ++i) {
        SCOPED_TRACE(kMethods[i]);
        auto a = scene->getMember(kMethods[i]).as<Callable>();
        auto b = scene->getMember(kMethods[i]).as<Callable>();
        ASSERT_TRUE(a);
        // Each read builds a new callable, so two reads never compare equal, though both carry the
        // method's name and the bound object.
        EXPECT_NE(a, b);
        EXPECT_EQ(a->name(), kMethods[i]);
        EXPECT_EQ(a->boundObject(), scene);
        // The first three methods and the five named here take no argument; the other eight take
        // one.
        const bool none = i < 3 || kMethods[i] == "StageTimerStart" || kMethods[i] == "StageTimerStop" ||
                          kMethods[i] == "resize" || kMethods[i] == "updateBackground" || kMethods[i] == "clearText";
        EXPECT_EQ(a->arity(), none ? 0 : 1);
    }
    // Called with no arguments on an empty object, FireFlower_Move returns null rather than
    // failing.
    EXPECT_TRUE(scene->getMember("FireFlower_Move").as<Callable>()->call().isNull());
}

TEST(MainClass, MethodsOfAnObjectWithoutItsSceneFailClearlyOrDoNothing) {
    auto scene = Main::allocateEmpty();
    struct Case {
        const char* method;
        Value argument;
        std::string failure;  // empty: no failure
    };
    // The failure names the method that found the lack, which is not always the one called:
    // StageTimerStart fails inside SerifHide, resize inside updateBackground, and onStageClick
    // inside onClick, even with an argument that is not an event.
    const Case cases[] = {
        {"FireFlower_Move", Value(), ""},
        {"SerifStop", Value(), "SerifStop: the scene has no SerifBox"},
        {"SerifHide", Value(), "SerifHide: the scene has no SerifBox"},
        {"onTimer", Value(3), "onTimer: the scene has no SerifBox"},
        {"StageTimerStart", Value(), "SerifHide: the scene has no SerifBox"},
        {"StageTimerStop", Value(), "StageTimerStop: the scene has no SerifBox"},
        {"resize", Value(), "updateBackground: the scene is not on a stage with a window"},
        {"updateBackground", Value(), "updateBackground: the scene is not on a stage with a window"},
        {"clearText", Value(), "clearText: the scene has no txtBox"},
        {"setText", Value("x"), "setText: the scene has no txtIcon"},
        {"getText", Value("voice"), ""},
        {"onStageClick", Value("not an event"), "onClick: the scene has no txtIcon"},
        {"onClick", Value(), "onClick: the scene has no txtIcon"},
        {"onClickButton", Value(7), ""},
        {"sys", Value(5), ""},
        {"sysTitle", Value(), ""},
    };
    // A no-op sink swallows what the methods write; resetting it to null at the end sends lines to
    // standard output again.
    SceneLog::setSink([](std::string_view) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        auto method = scene->getMember(c.method).as<Callable>();
        ASSERT_TRUE(method);
        const std::string got = failureText([&] { method->call(c.argument); });
        EXPECT_EQ(got, c.failure.empty() ? "(no failure)" : c.failure);
    }
    // Fields written with the wrong kind leave the same state: the same clear failures.
    scene->setMember("SerifBox", Value(5));
    EXPECT_EQ(failureText([&] { scene->SerifStop(); }), "SerifStop: the scene has no SerifBox");
    SceneLog::setSink(nullptr);
}

TEST_F(SceneTest, TheBuiltSceneAnswersByNameAsItsFieldsHoldAndIsBuiltAgainFromArguments) {
    startScene();
    // After construction myStage_wp reads 500, and object fields read as the very objects the
    // scene holds.
    EXPECT_EQ(scene->getMember("myStage_wp"), Value(500));
    EXPECT_EQ(scene->getMember("myStage"), Value(scene->myStage));
    EXPECT_EQ(scene->getMember("eveList"), scene->eveList);
    // The text of the panel through its by-name method, with a text that is not a string.
    scene->getMember("setText").as<Callable>()->call(Value(42));
    EXPECT_EQ(scene->txtBox->text(), Text("42"));
    // Only the kind of getText's result is checked, not its content.
    EXPECT_EQ(scene->getMember("getText").as<Callable>()->call(Value("voice")).kind(), Value::Kind::Text);
}

}  // namespace
}  // namespace tirna::test
