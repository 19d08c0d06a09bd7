/*
 * Checks how the DocumentClass scene is attached and announced. A subclass fixture replaces the
 * log sink so that, at the first log line, it takes the root's last child and listens for its
 * addedToStage events, recording each event and how long the log was at that moment. The tests
 * start the scene normally, then start it from a fixture copy whose changed manifest makes
 * construction throw. They also build DocumentClass and Main by name through the class registry
 * with no container, checking that nothing is logged or attached.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/Failure.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/ScratchDir.h"

namespace tirna::test {
namespace {

// Watches the scene object from its first log line on (it is attached by then, and built
// only after): the "addedToStage" events it receives, and how far the log was at each.
class DocumentClassTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        SceneLog::setSink([this](std::string_view line) {
            // Only the first line does the lookup; after that, watched stays set for the rest of
            // the test.
            if (!watched) watch();
            // This replaces the base fixture's sink, so it must drop the trailing line feed the
            // same way for the log to match.
            log.emplace_back(line.substr(0, line.size() - 1));
        });
    }
    void watch() {
        const auto& root = window().rootObject();
        // Whatever is last at the first log line is watched; the first test checks that it is the
        // same object the base fixture later finds as the scene.
        watched = root->getChildAt(root->numChildren() - 1);
        watched->addEventListener(Event::ADDED_TO_STAGE, Callable::of("seen", [this](const Value& v) {
                                      announced.push_back(v.as<Event>());
                                      // Recording the log size here lets a test index the lines
                                      // written just before the announcement.
                                      logLengthAtAnnouncement.push_back(log.size());
                                  }));
    }
    DisplayObjectPtr watched;
    std::vector<EventPtr> announced;
    std::vector<std::size_t> logLengthAtAnnouncement;
};

TEST_F(DocumentClassTest, TheSceneIsTheContainersLastChildAndAnnouncesItselfOnceAfterItIsBuilt) {
    startScene();
    ASSERT_TRUE(scene);
    EXPECT_EQ(watched, scene);
    const auto& root = window().rootObject();
    EXPECT_EQ(root->getChildAt(root->numChildren() - 1), scene);
    // Exactly one announcement, so the resize in start does not cause a second addedToStage.
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_FALSE(announced[0]->bubbles());
    EXPECT_FALSE(announced[0]->cancelable());
    EXPECT_EQ(announced[0]->target(), scene);
    // After the scene constructor's last line (the clearText title), before start's resize.
    EXPECT_EQ(log[logLengthAtAnnouncement[0] - 2], "Main:441: |clearText");

    // The record names the subclass and links to Main's record, which is why Main's cast accepts
    // the scene.
    EXPECT_EQ(scene->className(), "DocumentClass");
    EXPECT_EQ(scene->toText(), Text("[object DocumentClass]"));
    EXPECT_EQ(scene->classRecord()->name, "DocumentClass");
    EXPECT_EQ(scene->classRecord()->superclass, Main::classInfo());
    EXPECT_TRUE(Main::canCast(Value(scene)));
}

TEST_F(DocumentClassTest, AFailedConstructionStaysAttachedAndAnnouncesNothing) {
    ScratchDir broken{"document-class"};
    // The fixture root is copied whole and one manifest is overwritten, so that file's content is
    // the only difference from a normal start.
    std::filesystem::copy(sceneFixtureRoot(), broken.path(), std::filesystem::copy_options::recursive);
    broken.write("manifest/mySaying.xml", "<all><serif/></all>");
    EXPECT_THROW(startScene(500, 707, broken.root()), Failure);
    // The scene is still found because the base fixture's Found destructor runs while the
    // exception leaves startScene.
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->parentContainer(), window().rootObject().get());
    // The watch began with the first log line, so an empty list means no addedToStage reached the
    // partly built scene.
    EXPECT_TRUE(announced.empty());
}

TEST_F(DocumentClassTest, ByNameConstructionWithoutAContainerFailsBeforeAnythingChanges) {
    startScene();
    takeLog();
    const int children = window().rootObject()->numChildren();
    // No arguments, a number and a null value: none of them is a container, and each must fail
    // with the same text.
    for (const std::vector<Value>& args :
         {std::vector<Value>{}, std::vector<Value>{Value(5)}, std::vector<Value>{Value()}}) {
        try {
            ClassRegistry::global().create("DocumentClass", args);
            ADD_FAILURE() << "created";
        } catch (const Failure& f) {
            EXPECT_EQ(f.text(), Text("DocumentClass needs a display container to attach to"));
        }
    }
    // Taking the log after the loop shows that no failed construction wrote a line before it
    // threw.
    EXPECT_TRUE(takeLog().empty());
    EXPECT_EQ(window().rootObject()->numChildren(), children);

    // Without the constructor: in no container, no scene.
    auto empty = ClassRegistry::global().find("DocumentClass")->createEmpty().as<DocumentClass>();
    // createEmpty skips the constructor, so the object has no parent, no children and a null
    // myStage.
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->parent());
    EXPECT_EQ(empty->numChildren(), 0);
    EXPECT_FALSE(empty->myStage);

    // A Main built by name off the stage fails before it changes anything, too.
    try {
        // Main needs a stage with a window when it is built, so creating it by name with no
        // arguments fails before any log line.
        ClassRegistry::global().create("Main", {});
        ADD_FAILURE() << "created";
    } catch (const Failure& f) {
        EXPECT_EQ(f.text(), Text("Main: the scene must be on a stage with a window before it is built"));
    }
    EXPECT_TRUE(takeLog().empty());
}

}  // namespace
}  // namespace tirna::test
