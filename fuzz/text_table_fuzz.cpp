// Reads arbitrary bytes as the scene's text table. Loading may fail only with a failure whose
// text is one of the table's own or a parse failure of the reader; whatever loads holds exactly
// the entries it logged, and a count for each category read.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/runtime/Failure.h"
#include "platform/runtime/KeyValueObject.h"
#include "platform/runtime/TextList.h"
#include "platform/xml/XmlParseError.h"
#include "scene/SceneLog.h"
#include "scene/TextTable.h"

namespace {

bool startsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tirna;
    std::size_t logged = 0;
    SceneLog::setSink([&](std::string_view line) {
        if (!startsWith(std::string(line), "Main:194: setProperty : ")) std::abort();
        ++logged;
    });
    auto categories = TextList::make({"serif", "voice", "song", "poem"});
    auto table = KeyValueObject::make();
    try {
        TextTable::load(*table, *categories, std::string_view(reinterpret_cast<const char*>(data), size));
        std::size_t entries = 0;
        for (const Text& category : categories->items) {
            const Value count = table->get(category.str());
            if (count.kind() != Value::Kind::Int || count.toInt() < 0) std::abort();
            for (std::int32_t i = 0; i < count.toInt(); ++i) {
                if (table->get(category.str() + "_" + std::to_string(i)).kind() != Value::Kind::Text) std::abort();
            }
            entries += static_cast<std::size_t>(count.toInt());
        }
        if (entries != logged || table->size() != entries + categories->items.size()) std::abort();
    } catch (const XmlParseError& e) {
        if (e.line() < 1 || e.position() < 1) std::abort();
    } catch (const Failure& f) {
        const std::string text = f.text().str();
        if (text != "Document is missing element all" && !startsWith(text, "all is missing element ") &&
            text != "data does not have data" && text != "data does not only have data") {
            std::abort();
        }
    }
    SceneLog::setSink(nullptr);
    return 0;
}
