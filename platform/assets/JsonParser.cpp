#include "platform/assets/JsonParser.h"

#include <algorithm>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/runtime/Failure.h"
#include "platform/runtime/Quoting.h"

namespace tirna {

namespace {

using json = nlohmann::json;

// A byte iterator for nlohmann's parser that leaves how far the parser has read in `*mark`:
// the handler's callbacks get no position, yet its failures should name one.
class MarkingIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    MarkingIterator(const char* at, const char** mark) : at_(at), mark_(mark) {}
    reference operator*() const { return *at_; }
    MarkingIterator& operator++() {
        *mark_ = ++at_;
        return *this;
    }
    MarkingIterator operator++(int) {
        MarkingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const MarkingIterator& other) const { return at_ == other.at_; }

private:
    const char* at_;
    const char** mark_;
};

// "line 3, column 7" for the byte before `offset`, counted as nlohmann counts its own places.
std::string lineAndColumn(const char* begin, std::size_t offset) {
    const char* end = begin + offset;
    const auto line = 1 + std::count(begin, end, '\n');
    const char* lineStart = begin;
    for (const char* p = end; p != begin; --p) {
        if (p[-1] == '\n') {
            lineStart = p;
            break;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(end - lineStart);
}

// Builds the tree as nlohmann's own DOM parser does, with the two checks added.
class TreeBuilder {
public:
    TreeBuilder(const std::string& file, const char* begin, const char* const* mark)
        : file_(file), begin_(begin), mark_(mark) {}

    json take() { return std::move(root_); }

    bool null() { return put(nullptr); }
    bool boolean(bool value) { return put(value); }
    bool number_integer(json::number_integer_t value) { return put(value); }
    bool number_unsigned(json::number_unsigned_t value) { return put(value); }
    bool number_float(json::number_float_t value, const json::string_t&) { return put(value); }
    bool string(json::string_t& value) { return put(std::move(value)); }
    bool binary(json::binary_t& value) { return put(json::binary(std::move(value))); }

    bool start_object(std::size_t) { return enter(json::object()); }
    bool key(json::string_t& name) {
        // try_emplace leaves `name` as it was when the key is there already.
        auto [member, fresh] = open_.back()->get_ref<json::object_t&>().try_emplace(std::move(name));
        if (!fresh) failHere("duplicate field " + inQuotes(name));
        member_ = &member->second;
        return true;
    }
    bool end_object() {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return enter(json::array()); }
    bool end_array() {
        open_.pop_back();
        return true;
    }

    bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& e) {
        // nlohmann's text carries the place ("parse error at line 3, column 5: ...") behind a
        // "[json.exception...]" tag that means nothing to the reader, and quotes the token it
        // stopped at whole, however long.
        std::string what = e.what();
        const std::size_t tag = what.find("] ");
        if (what.rfind("[json.exception", 0) == 0 && tag != std::string::npos) what.erase(0, tag + 2);
        const std::size_t token = what.rfind("'" + lastToken + "'");
        if (!lastToken.empty() && token != std::string::npos)
            what.replace(token + 1, lastToken.size(), shown(lastToken));
        // A number too large for a double comes without a place.
        if (what.rfind("parse error", 0) != 0) what = "parse error at " + lineAndColumn(begin_, position) + ": " + what;
        fail(file_ + ": " + what);
    }

private:
    // Places a value in the open container, or as the root.
    template <class V>
    json* place(V&& value) {
        if (++values_ > JsonParser::kMaxValues) {
            failHere("more than " + std::to_string(JsonParser::kMaxValues) + " values in one file");
        }
        if (open_.empty()) {
            root_ = json(std::forward<V>(value));
            return &root_;
        }
        json& parent = *open_.back();
        if (parent.is_array()) {
            auto& items = parent.get_ref<json::array_t&>();
            items.emplace_back(std::forward<V>(value));
            return &items.back();
        }
        *member_ = json(std::forward<V>(value));
        return member_;
    }
    template <class V>
    bool put(V&& value) {
        place(std::forward<V>(value));
        return true;
    }
    // A container stays where it was placed while it is open: values are added only to the
    // innermost open one, so no open container's parent grows (and moves it) in the meantime.
    bool enter(json container) {
        if (open_.size() >= JsonParser::kMaxDepth) {
            failHere("objects and arrays nest deeper than " + std::to_string(JsonParser::kMaxDepth) + " levels");
        }
        open_.push_back(place(std::move(container)));
        return true;
    }

    [[noreturn]] void failHere(const std::string& message) const {
        fail(file_ + ": " + lineAndColumn(begin_, static_cast<std::size_t>(*mark_ - begin_)) + ": " + message);
    }

    const std::string& file_;
    const char* begin_;
    const char* const* mark_;
    json root_;
    std::vector<json*> open_;  // the containers being filled, outermost first
    json* member_ = nullptr;   // the object member the last key made, waiting for its value
    std::size_t values_ = 0;
};

}  // namespace

json JsonParser::parse(const std::string& file, const std::vector<std::uint8_t>& bytes) {
    const char* begin = reinterpret_cast<const char*>(bytes.data());
    const char* mark = begin;
    TreeBuilder builder(file, begin, &mark);
    json::sax_parse(MarkingIterator(begin, &mark), MarkingIterator(begin + bytes.size(), &mark), &builder);
    return builder.take();
}

}  // namespace tirna
