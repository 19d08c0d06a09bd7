/*
 * Builds the benchmark scene from display objects and lays it out for one window size. Helper
 * functions each return one part: a background sprite of gradient shapes, a character of 20
 * stroked paths, an overlay of three buttons and two text fields, a 62-frame clip carrying a
 * speech bubble and a 13-frame clip of 30 sparks. addBenchScene puts the character inside the
 * background, stacks background, bubble, firework and overlay in that order under one sprite added
 * to `root`, and then scales and centres only the background and the overlay.
 */
#include "bench/support/BenchScene.h"

#include <cmath>
#include <string>

#include "platform/display/Button.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Timeline.h"

namespace tirna::bench {

namespace {

// The size the scene is drawn at before scaling; addBenchScene derives the layout's scale and
// horizontal offset from it.
constexpr double kDesignWidth = 500;
constexpr double kDesignHeight = 707;

// Takes the shape by value and returns it with the fill set, so a filled shape can be built in one
// expression.
ShapeData filled(ShapeData part, ShapeData::Fill fill) {
    part.fill = std::move(fill);
    return part;
}

// Four layers, back to front: a vertical three-stop gradient over the whole design rectangle, a
// radial glow on an ellipse, and two hill paths along the bottom edge, the front one at alpha 0.8.
std::shared_ptr<Sprite> background() {
    auto back = Sprite::make();
    back->addChild(Shape::make(filled(
        ShapeData::rect(0, 0, kDesignWidth, kDesignHeight),
        ShapeData::Fill::linear(0, 0, 0, kDesignHeight, {{0, 0x101840, 1}, {0.6, 0x5060A0, 1}, {1, 0xE0A070, 1}}))));
    back->addChild(Shape::make(filled(ShapeData::ellipse(300, 80, 120, 120),
                                      ShapeData::Fill::radial(360, 140, 60, {{0, 0xFFFFE0, 1}, {1, 0xFFFFE0, 0}}))));
    back->addChild(Shape::make(filled(ShapeData::pathFrom("M0 520 C120 460 260 560 500 480 L500 707 L0 707 Z"),
                                      ShapeData::Fill::linear(0, 480, 0, 707, {{0, 0x304020, 1}, {1, 0x101808, 1}}))));
    back->addChild(Shape::make(filled(ShapeData::pathFrom("M0 600 C150 560 330 640 500 590 L500 707 L0 707 Z"),
                                      ShapeData::Fill::solid(0x203010, 0.8))));
    return back;
}

std::shared_ptr<Sprite> character() {
    auto chara = Sprite::make();
    // Each part's centre comes from i; for example, i = 1 gives a = 0.7, cx ≈ 250 + 60 · 0.765 ≈
    // 295.9 and cy ≈ 380 + 90 · sin(0.91) + 4 ≈ 455, while every i divisible by 3 keeps cx at 250.
    for (int i = 0; i < 20; ++i) {
        double a = i * 0.7;
        double cx = 250 + 60 * std::cos(a) * (i % 3);
        double cy = 380 + 90 * std::sin(a * 1.3) + i * 4;
        // A closed path: one cubic curve out from the centre and one quadratic curve back to it;
        // std::to_string writes each number with six decimals.
        std::string d = "M" + std::to_string(cx) + " " + std::to_string(cy) + " C" + std::to_string(cx + 40) + " " +
                        std::to_string(cy - 30) + " " + std::to_string(cx + 60) + " " + std::to_string(cy + 20) + " " +
                        std::to_string(cx + 20) + " " + std::to_string(cy + 50) + " Q" + std::to_string(cx - 30) + " " +
                        std::to_string(cy + 40) + " " + std::to_string(cx) + " " + std::to_string(cy) + " Z";
        ShapeData part = ShapeData::pathFrom(d);
        // The colour steps by 0x070503 for each part, with no byte carrying into the next: i = 19
        // gives 0x402010 + 0x855F39 = 0xC57F49.
        part.fill = ShapeData::Fill::solid(0x402010u + static_cast<std::uint32_t>(i) * 0x070503u, 1);
        part.stroke = ShapeData::Stroke{1.5, 0x100804, 1};
        chara->addChild(Shape::make(part));
    }
    return chara;
}

// A word-wrapped field with a box of w x h, whose default format carries the size and colour; the
// default format is set before the text.
std::shared_ptr<TextField> text(double w, double h, double size, const char* content, std::uint32_t color = 0xFFFFFF) {
    auto field = TextField::make();
    field->setBox(w, h);
    field->setWordWrap(true);
    TextFormat format;
    format.size = size;
    format.color = color;
    field->setDefaultTextFormat(format);
    field->setText(content);
    return field;
}

std::shared_ptr<DisplayObject> buttonFace(std::uint32_t color, const char* label) {
    auto face = Sprite::make();
    // color / 2 halves the whole 32-bit value; for 0x4060C0, where every byte is even, it gives
    // 0x203060, the same colour as the third face below.
    face->addChild(Shape::make(filled(ShapeData::roundedRect(0, 0, 120, 40, 10),
                                      ShapeData::Fill::linear(0, 0, 0, 40, {{0, color, 1}, {1, color / 2, 1}}))));
    auto caption = text(120, 40, 18, label);
    face->addChild(caption);
    return face;
}

std::shared_ptr<Sprite> overlay() {
    auto layer = Sprite::make();
    const char* labels[] = {"voice", "song", "poem"};
    for (int i = 0; i < 3; ++i) {
        // Four faces per button, differing only in colour, the last with colour 0.
        auto button = Button::make(buttonFace(0x4060C0, labels[i]), buttonFace(0x6080E0, labels[i]),
                                   buttonFace(0x203060, labels[i]), buttonFace(0, labels[i]));
        button->setX(20);
        // The buttons stack 50 units apart, at y = 20, 70 and 120.
        button->setY(20 + 50 * i);
        layer->addChild(button);
    }
    auto panel = text(440, 120, 20, "The wind over the dunes carries a song nobody remembers writing.");
    panel->setX(30);
    panel->setY(560);
    layer->addChild(panel);
    auto title = text(300, 60, 40, "Tirna");
    title->setX(180);
    title->setY(20);
    layer->addChild(title);
    return layer;
}

MovieClipPtr bubbleClip() {
    // One layer spanning frames 1 to 62, whose lambda builds the bubble; its two keys move it from
    // (0, 0) to (120, 40).
    auto timeline = std::make_shared<Timeline>(62);
    timeline->addLayer("SerifM",
                       [] {
                           auto bubble = Sprite::make();
                           ShapeData body = ShapeData::roundedRect(0, 0, 180, 70, 16);
                           body.fill = ShapeData::Fill::solid(0xFFFFFF, 0.9);
                           body.stroke = ShapeData::Stroke{2, 0x303030, 1};
                           bubble->addChild(Shape::make(body));
                           auto words = text(170, 60, 16, "Such a quiet night.", 0x202020);
                           words->setX(5);
                           words->setY(5);
                           bubble->addChild(words);
                           return bubble;
                       },
                       1, 62, {Timeline::key(1, 0, 0), Timeline::key(62, 120, 40)});
    return MovieClip::make(timeline);
}

MovieClipPtr fireworkClip() {
    auto timeline = std::make_shared<Timeline>(13);
    for (int i = 0; i < 30; ++i) {
        // 30 sparks, 12 degrees apart; between frames 1 and 13 each key moves its spark from the
        // origin to 90 units along that angle, with the other arguments going from 0.3, 0.3, 0, 1
        // to 1.5, 1.5, 0, 0.1.
        double angle = i * 2 * 3.14159265358979 / 30;
        timeline->addLayer("",
                           [i] {
                               ShapeData spark = ShapeData::ellipse(-4, -4, 8, 8);
                               spark.fill = ShapeData::Fill::solid(i % 2 ? 0xFFD040 : 0xFF6080, 1);
                               return Shape::make(spark);
                           },
                           1, 13,
                           {Timeline::key(1, 0, 0, 0.3, 0.3, 0, 1),
                            Timeline::key(13, 90 * std::cos(angle), 90 * std::sin(angle), 1.5, 1.5, 0, 0.1)});
    }
    return MovieClip::make(timeline);
}

}  // namespace

void addBenchScene(DisplayContainer& root, int width, int height) {
    auto scene = Sprite::make();
    auto back = background();
    // As a child of the background, the character takes the background's scale and offset.
    back->addChild(character());
    scene->addChild(back);
    auto bubble = bubbleClip();
    bubble->setX(40);
    bubble->setY(300);
    scene->addChild(bubble);
    auto firework = fireworkClip();
    // The firework is placed at 60% and 30% of the window in window pixels, and, like the bubble,
    // is never scaled.
    firework->setX(width * 0.6);
    firework->setY(height * 0.3);
    scene->addChild(firework);
    auto front = overlay();
    scene->addChild(front);
    root.addChild(scene);
    // The scene's layout: uniform scale by the smaller fit, top edge, centred horizontally.
    double scale = width > height ? height / kDesignHeight : width / kDesignWidth;
    // Only the background and the overlay are scaled; their y stays at 0.
    for (auto* layer : {static_cast<DisplayObject*>(back.get()), static_cast<DisplayObject*>(front.get())}) {
        layer->setScaleX(scale);
        layer->setScaleY(scale);
        layer->setX((width - kDesignWidth * scale) / 2);
    }
}

}  // namespace tirna::bench
