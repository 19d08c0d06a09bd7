/*
 * Builds the scene in new_. It first checks that the scene is on a stage with a window. It then
 * takes the background, character, text panel, speech bubble, fireworks, text table, buttons and
 * title from symbol assets. The steps run in an order where later steps read fields that earlier
 * ones set: myStage_width for the icon, myStage_P as a parent, eveList for the buttons. Listeners
 * and frame scripts reach the scene's methods through boundMethod, by name, or through
 * FireworkScripts. Each step logs a progress line through sys. A missing stage or a missing named
 * child fails at once.
 */
#include "scene/Main.h"

#include <string>

#include "platform/app/Window.h"
#include "platform/assets/Assets.h"
#include "platform/display/Button.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TextFormat.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TimerEvent.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/KeyValueObject.h"
#include "platform/timer/Timer.h"
#include "scene/FireworkScripts.h"
#include "scene/SceneLog.h"
#include "scene/ScenePart.h"
#include "scene/TextTable.h"

namespace tirna {

namespace {

constexpr const char* kPanelFont = "font/irohakakuC-ExtraLight.ttf";
constexpr const char* kBubbleFont = "font/mushin.otf";
// Six katakana middle dots: the panel's text until the dialogue first closes.
constexpr const char* kPanelPlaceholder = "\u30FB\u30FB\u30FB\u30FB\u30FB\u30FB";
constexpr double kIconFactor = 3;
constexpr double kButtonGap = 10;

// Symbol names carry the scene's prefix: take("MBack") fetches kSymbolPrefix + "MBack".
MovieClipPtr take(const std::string& symbol) { return Assets::getMovieClip(Main::kSymbolPrefix + symbol); }

// A text format that sets only the font: the library's field keeps its size, colour, alignment.
TextFormat fontFormat(const char* fontAsset) {
    TextFormat format;
    // The font is named by the loaded font asset's own name, not by its file path.
    format.font = Assets::getFont(fontAsset)->fontName().str();
    return format;
}

// The child of that name, which the scene needs: its absence is a failure naming the symbol
// and the child.
DisplayObjectPtr requiredChild(const DisplayContainer& parent, const std::string& owner, const char* name) {
    DisplayObjectPtr child = parent.getChildByName(name);
    // For example: "Symbol tirna:TextClip has no child named txt".
    if (!child) fail("Symbol " + owner + " has no child named " + name);
    return child;
}

void setUpTextField(TextField& field, const TextFormat& format) {
    field.setTextFormat(format);
    field.setType(TextFieldType::Dynamic);
}

}  // namespace

Main::Main() = default;
Main::~Main() = default;

std::shared_ptr<Main> Main::allocateEmpty() { return std::make_shared<Main>(); }

// The arguments are ignored. new_ runs only after make_shared, because new_ calls self(), and
// shared_from_this needs the scene to be owned by a shared_ptr.
std::shared_ptr<Main> Main::constructWithArguments(const std::vector<Value>&) {
    auto scene = allocateEmpty();
    scene->new_();
    return scene;
}

std::shared_ptr<Main> Main::self() { return std::static_pointer_cast<Main>(shared_from_this()); }

// Listeners and frame scripts take the scene's methods from its members by name.
CallablePtr Main::boundMethod(std::string_view name) { return getMember(name).as<Callable>(); }

bool Main::canCast(const Value& value) { return value.as<Main>() != nullptr; }

std::shared_ptr<TextField> Main::castToTextField(const Value& value) { return value.cast<TextField>(); }

void Main::sys(const Text& text) { SceneLog::write(SceneLog::kSys, text); }

void Main::sysTitle(const Text& text) { SceneLog::writeTitle(text); }

Value Main::tableValue(const std::string& key) const {
    // This gives an empty Value while eveList holds no KeyValueObject, as it does before
    // loadTextTable.
    auto table = eveList.as<KeyValueObject>();
    return table ? table->get(key) : Value();
}

void Main::new_() {
    // Checked before anything changes: the title, the layout and fireworks read the window.
    if (!stage() || !stage()->window()) fail("Main: the scene must be on a stage with a window before it is built");
    // buildFireworks makes one clip for each FireMax, so the scene gets a single firework.
    FireMax = 1;
    // The sprite part was set up by object construction; the container and stage stay.
    stage()->window()->setTitle(kTitle);
    addEventListener(MouseEvent::CLICK, boundMethod("onStageClick"));

    sys("MBack");
    myStage = take("MBack");
    addChild(myStage);

    sys("myStage_Size");
    myStage_xp = 0;
    myStage_yp = 0;
    // Measured before the character is added: the design size is the background's alone.
    myStage_wp = toInt32(myStage->width());
    myStage_hp = toInt32(myStage->height());
    myStage_width = toInt32(myStage->width());
    myStage_height = toInt32(myStage->height());

    sys("Stage");
    // This is created early because the panel, icon, buttons and title are added to it before it
    // joins the scene near the end.
    myStage_P = MovieClip::make();

    sys("Chara");
    myStage->addChild(take("tirna"));

    buildTextPanel();
    buildBubble();
    buildFireworks();
    sys("add FireSet");
    sys("File");
    loadTextTable();
    buildButtons();

    auto title = take("Title");
    title->setVisible(true);
    // Frame scripts take zero-based frame indices, so totalFrames() - 1 is the title's last frame.
    title->addFrameScript(title->totalFrames() - 1, FireworkScripts::titleEnd(title));
    myStage_P->addChild(title);

    addChild(myStage_P);
    // This lays out the scene once now. Later sizes come through the stage's RESIZE listener.
    resize();

    // The stage's listener holds the scene itself; it ignores its argument.
    auto scene = self();
    stage()->addEventListener(Event::RESIZE, Callable::of("onStageResize", [scene](const Value&) { scene->resize(); }));

    StageTimer = Timer::make(kTimerDelay, 0);
    StageTimer->addEventListener(TimerEvent::TIMER, boundMethod("onTimer"));
    clearText();
}

void Main::buildTextPanel() {
    sys("Text : font");
    const TextFormat panelFormat = fontFormat(kPanelFont);
    myText = take("TextClip");
    // The owner string only names the symbol in a failure message.
    txtBox = castToTextField(Value(requiredChild(*myText, "tirna:TextClip", "txt")));
    setUpTextField(*txtBox, panelFormat);
    txtBox->setText(kPanelPlaceholder);
    myText->setX(0);
    myText->setY(0);
    myStage_P->addChild(myText);

    txtIcon = take("TextIcon");
    // The icon's own size, before it is added anywhere; it keeps this place in the design.
    txtIcon->setX(myStage_width - kIconFactor * txtIcon->width());
    txtIcon->setY(myStage_height - kIconFactor * txtIcon->height());
    myStage_P->addChild(txtIcon);
}

void Main::buildBubble() {
    sys("Text : Serif font");
    const TextFormat bubbleFormat = fontFormat(kBubbleFont);
    sys("Text : Serif");
    SerifBox = take("SerifClip");
    // The text field sits one level down, inside the SerifM clip, so both children are required in
    // turn.
    auto inner = Value(requiredChild(*SerifBox, "tirna:SerifClip", "SerifM")).cast<MovieClip>();
    SerifTxtBox = castToTextField(Value(requiredChild(*inner, "tirna:SerifClip's SerifM", "txt")));
    setUpTextField(*SerifTxtBox, bubbleFormat);

    sys(Text("SerifBox.totalframes = " + std::to_string(SerifBox->totalFrames())));
    // SerifStop runs at kSerifStopIndex, and SerifHide runs on the bubble's last frame.
    SerifBox->addFrameScript(kSerifStopIndex, boundMethod("SerifStop"));
    SerifBox->addFrameScript(SerifBox->totalFrames() - 1, boundMethod("SerifHide"));
    // The bubble is added to the scene itself, not to myStage_P.
    addChild(SerifBox);
}

void Main::buildFireworks() {
    sys("Fire");
    const std::int32_t count = FireMax;
    for (std::int32_t i = 0; i < count; ++i) {
        auto clip = take("FireFlower");
        clip->setVisible(false);
        // The show script gets the clip's index, which it uses in its log line and its name
        // "f<index>".
        clip->addFrameScript(1, FireworkScripts::fireFlowerShow(clip, self(), i));
        clip->addFrameScript(0, FireworkScripts::hide(clip));
        clip->addFrameScript(clip->totalFrames() - 1, FireworkScripts::fireFlowerRepeat(clip));
        addChild(clip);
    }
}

void Main::loadTextTable() {
    // The four category texts are taken in the order of kCategories.
    allList = TextList::make({Text(kCategories[0]), Text(kCategories[1]), Text(kCategories[2]), Text(kCategories[3])});
    const Text xml = Assets::getText("mySaying");
    auto table = KeyValueObject::make();
    // eveList holds the table before TextTable::load fills it from the "mySaying" text.
    // buildButtons then reads that same table.
    eveList = Value(table);
    TextTable::load(*table, *allList, xml.str());
}

void Main::buildButtons() {
    sys("Button Add");
    buttonBox = MovieClip::make();
    auto table = eveList.as<KeyValueObject>();
    // Buttons are stacked downward with kButtonGap between them. With a gap of 10 and buttons 30
    // high, they sit at y = 10, 50 and 90 above myStage_yp.
    double offset = kButtonGap;
    int counter = 0;
    for (const char* category : kButtonCategories) {
        const std::string name = std::string("button_") + category;
        const std::string base = kSymbolPrefix + name;
        sys(Text(base + "_hit"));
        auto hit = Assets::getMovieClip(base + "_hit");
        sys(Text("button : " + base + "(" + formatDouble(offset) + ")"));
        auto up = Assets::getMovieClip(base);
        auto over = Assets::getMovieClip(base + "_over");
        auto down = Assets::getMovieClip(base + "_out");
        auto button = Button::make(up, over, down, hit);
        button->setX(myStage_xp);
        button->setY(myStage_yp + offset);
        hit->setX(0);
        // The hit area is placed at the button's own origin.
        hit->setY(0);
        button->setName(name);
        buttonBox->addChild(button);
        button->addEventListener(MouseEvent::CLICK, boundMethod("onClickButton"));
        // Maps the button's name to its category: for a category c, the key "button_c" holds c.
        table->set(name, Value(kButtonCategories[counter++]));
        offset = offset + button->height() + kButtonGap;
    }
    myStage_P->addChild(buttonBox);
}

}  // namespace tirna
