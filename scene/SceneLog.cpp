/*
 * Builds each log line as "Main:<line>: <text>" plus a line feed, then hands the whole line to the
 * sink of the current application context or, when that sink is empty, writes it to standard
 * output; writeTitle frames a text between two rule lines.
 */
#include "scene/SceneLog.h"

#include <cstdio>
#include <string>

#include "platform/runtime/AppContext.h"

namespace tirna {

namespace {

struct Installed {
    SceneLog::Sink sink;
};

// The slot is looked up on every call, so a sink set with setSink applies to every later write in
// the same application context.
SceneLog::Sink& sinkSlot() { return AppContext::current().get<Installed>().sink; }

}  // namespace

void SceneLog::write(int line, const Text& text) {
    std::string out = "Main:" + std::to_string(line) + ": ";
    if (text.isNull()) {
        out += "null";
    } else {
        out += text.str();
    }
    out += '\n';
    if (const Sink& sink = sinkSlot()) {
        sink(out);
        return;
    }
    // Standard output is unbuffered (see the console preparation): this is one write.
    (void)std::fwrite(out.data(), 1, out.size(), stdout);
}

void SceneLog::writeTitle(const Text& text) {
    write(kTitleTop, Text(kRule));
    write(kTitleText, Text("|") + text);
    write(kTitleBottom, Text(kRule));
}

void SceneLog::setSink(Sink sink) { sinkSlot() = std::move(sink); }

}  // namespace tirna
