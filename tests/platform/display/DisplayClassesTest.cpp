/*
 * Checks the by-name class layer over the display objects: registering the display classes in the
 * global ClassRegistry, creating objects and testing instances by class name, and reading, writing
 * and listing fields by name. Scene is a program class that extends Sprite with one integer field.
 * Its lookups show how a search starts at the subclass record and goes on into the inherited
 * records. All tests share the global registry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/display/Button.h"
#include "platform/display/DisplayClasses.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/runtime/ClassDeclaration.h"
#include "platform/runtime/Failure.h"

namespace tirna {
namespace {

// A program class extending Sprite the way the scene class does.
class Scene : public Sprite {
public:
    std::int32_t myWidth = 0;

    // Wraps the declaration in declareOnce and links the record to Sprite's record as its
    // superclass, which is how by-name access to x, width or numChildren reaches inherited fields.
    static const ClassRecord* classInfo() {
        return declareOnce([] {
            return ClassDeclaration<Scene>("app.Scene", Sprite::classInfo()).variable("myWidth", &Scene::myWidth);
        });
    }
    // This override is what makes toText print "[object Scene]" and makes by-name lookups begin at
    // Scene's own fields.
    const ClassRecord* classRecord() const override { return classInfo(); }
};

TEST(DisplayClasses, RegistryHoldsTheChainOfRecords) {
    registerDisplayClasses();
    // The second call must not throw or disturb the records that are looked up below.
    registerDisplayClasses();
    auto& reg = ClassRegistry::global();
    std::vector<std::string> chain;
    // Follows superclass pointers from MovieClip until null and collects each record's name, so
    // the expected list is the whole inheritance path down to EventDispatcher.
    for (const ClassRecord* r = reg.find("MovieClip"); r; r = r->superclass) chain.push_back(r->name);
    EXPECT_EQ(chain, (std::vector<std::string>{"MovieClip", "Sprite", "DisplayContainer", "DisplayObject",
                                               "EventDispatcher"}));
    for (const char* name : {"Button", "TextField", "TextFormat", "Shape", "Bitmap", "Stage"}) {
        EXPECT_NE(reg.find(name), nullptr) << name;
    }

    Value clip = reg.create("MovieClip", {});
    ASSERT_TRUE(clip.as<MovieClip>());
    // Creating a clip by name with no arguments gives a clip of a single frame.
    EXPECT_EQ(clip.as<MovieClip>()->totalFrames(), 1);
    EXPECT_TRUE(reg.isInstance(clip, "DisplayContainer"));
    // Shape and Button are display objects but not containers, so isInstance must answer false for
    // both.
    EXPECT_FALSE(reg.isInstance(Value(Shape::make()), "DisplayContainer"));
    EXPECT_FALSE(reg.isInstance(Value(Button::make()), "DisplayContainer"));
    // DisplayObject has a record, yet creating it by name fails.
    EXPECT_THROW(reg.create("DisplayObject", {}), Failure);

    auto up = Shape::make();
    // The arguments fill the state slots with up first; only up is checked, and the other three
    // are empty Values.
    Value button = reg.create("Button", {Value(up), Value(), Value(), Value()});
    EXPECT_EQ(button.as<Button>()->upState(), up);
    Value format = reg.create("TextFormat", {Value("Mushin"), Value(20)});
    EXPECT_EQ(format.as<TextFormat>()->font, "Mushin");
    EXPECT_EQ(format.as<TextFormat>()->size, 20);
    // Only font and size were given, so color stays empty and tests false.
    EXPECT_FALSE(format.as<TextFormat>()->color);
}

TEST(DisplayClasses, ByNameAccessThroughAProgramSubclass) {
    auto scene = std::make_shared<Scene>();
    scene->addChild(Shape::make(ShapeData::rect(0, 0, 50, 20)));
    EXPECT_EQ(scene->toText().str(), "[object Scene]");
    EXPECT_TRUE(ClassRegistry::global().isInstance(Value(scene), "Sprite"));

    // The int field takes 2.9 as 2: the fraction is dropped on the way in.
    scene->setMember("myWidth", Value(2.9));
    EXPECT_EQ(scene->myWidth, 2);
    scene->setMember("x", Value(12));
    EXPECT_DOUBLE_EQ(scene->x(), 12);
    // The content is 50 wide, so a width of 100 is reached by scaling: 100 / 50 gives scaleX 2.
    scene->setMember("width", Value(100));
    EXPECT_DOUBLE_EQ(scene->scaleX(), 2);
    EXPECT_EQ(scene->getMember("numChildren").toInt(), 1);
    EXPECT_EQ(scene->getMember("visible").toBool(), true);
    // Names are case-sensitive, and an unknown name reads as null rather than failing.
    EXPECT_TRUE(scene->getMember("MyWidth").isNull());
    try {
        scene->setMember("numChildren", Value(3));
        FAIL() << "read-only field written";
    } catch (const Failure& f) {
        EXPECT_EQ(f.text().str(), "Invalid field:numChildren");
    }
    // An unknown name fails on write, unlike the null read of "MyWidth" above.
    EXPECT_THROW(scene->setMember("bogus", Value(1)), Failure);

    std::vector<std::string> fields;
    scene->listFields(fields);
    // Scene's own field comes first, followed by the inherited ones; numChildren is second and
    // name is fourth, and the third entry is left unchecked.
    ASSERT_GE(fields.size(), 4u);
    EXPECT_EQ(fields[0], "myWidth");
    EXPECT_EQ(fields[1], "numChildren");
    EXPECT_EQ(fields[3], "name");
}

TEST(DisplayClasses, StageHandlerIsAMethodNotAField) {
    EXPECT_EQ(Stage::classInfo()->memberNames(),
              (std::vector<std::string>{"stageWidth", "stageHeight", "__handleError"}));
    std::vector<std::string> fields;
    Stage::make()->listFields(fields);
    ASSERT_GE(fields.size(), 3u);
    EXPECT_EQ(fields[2], "numChildren");
    // __handleError is a member of the stage but a method, so listFields leaves it out.
    EXPECT_EQ(std::count(fields.begin(), fields.end(), "__handleError"), 0);
}

TEST(DisplayClasses, MembersOfTheOtherClasses) {
    auto clip = MovieClip::make(std::make_shared<Timeline>(12));
    EXPECT_EQ(clip->getMember("totalFrames").toInt(), 12);
    EXPECT_EQ(clip->getMember("currentFrame").toInt(), 1);
    // currentFrame counts from 1 and is read-only by name.
    EXPECT_THROW(clip->setMember("currentFrame", Value(3)), Failure);

    auto field = TextField::make();
    field->setMember("text", Value("hello"));
    EXPECT_EQ(field->text().str(), "hello");
    // Writing an empty Value stores null text rather than an empty string, and reading it back by
    // name also gives null.
    field->setMember("text", Value());
    EXPECT_TRUE(field->text().isNull());
    EXPECT_TRUE(field->getMember("text").isNull());
    EXPECT_EQ(field->getMember("type").toText().str(), "dynamic");
    field->setMember("type", Value("input"));
    EXPECT_EQ(field->type(), TextFieldType::Input);

    auto format = TextFormat::make();
    format->setMember("align", Value("center"));
    format->setMember("color", Value(0x336699));
    EXPECT_EQ(format->align, TextAlign::Center);
    EXPECT_EQ(format->getMember("color").toInt(), 0x336699);
    // Writing an empty Value clears the colour again.
    format->setMember("color", Value());
    EXPECT_FALSE(format->color);
}

}  // namespace
}  // namespace tirna
