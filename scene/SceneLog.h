#pragma once
// The scene's log: one line per step on standard output, "Main:<line>: <text>\n".
//
// The line numbers are part of the output format, one per call site, not positions in our
// sources: 437 for sys, 440 to 442 for the three lines of sysTitle, 194 for each entry of the
// text table as it is read, 415 for each dialogue line a click shows.
//
// Decisions:
// - Each line is formatted whole and handed over in one write of its exact length, so a text
//   holding a NUL byte is written whole and lines never interleave. A null text is written
//   "null". Write errors are ignored: nobody may be reading.
// - Tests capture the lines with setSink, which holds for the current application context;
//   without a sink they go to standard output.

#include <functional>
#include <string_view>

#include "platform/runtime/Text.h"

namespace tirna {

class SceneLog {
public:
    static constexpr int kSys = 437;
    static constexpr int kTitleTop = 440;
    static constexpr int kTitleText = 441;
    static constexpr int kTitleBottom = 442;
    static constexpr int kTableEntry = 194;
    static constexpr int kDialogueLine = 415;
    // 23 hyphens, the frame of a title.
    static constexpr std::string_view kRule = "-----------------------";

    // Writes one line with the given line number.
    static void write(int line, const Text& text);
    // Three lines: the rule, "|" + text, the rule.
    static void writeTitle(const Text& text);

    // Receives each whole line, line feed included; null restores standard output.
    using Sink = std::function<void(std::string_view line)>;
    static void setSink(Sink sink);
};

}  // namespace tirna
