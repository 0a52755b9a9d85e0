#include "engine/loader/JsonSkim.h"

#include <array>

#include "engine/loader/AssetJson.h"

namespace cs {

namespace {

// What each character can be between values.
enum CharClass : unsigned char { kOther = 0, kSpace = 1, kScalar = 2 };

constexpr std::array<unsigned char, 256> makeClasses() {
    std::array<unsigned char, 256> classes{};
    for (const char c : {' ', '\n', '\r', '\t'}) classes[static_cast<unsigned char>(c)] = kSpace;
    for (int c = '0'; c <= '9'; ++c) classes[static_cast<std::size_t>(c)] = kScalar;
    for (int c = 'a'; c <= 'z'; ++c) classes[static_cast<std::size_t>(c)] = kScalar;
    for (const char c : {'-', '+', '.', 'E'}) classes[static_cast<unsigned char>(c)] = kScalar;
    return classes;
}
constexpr std::array<unsigned char, 256> kClasses = makeClasses();

unsigned char classOf(char c) { return kClasses[static_cast<unsigned char>(c)]; }

// A cursor over the text; every step fails (returns false) at anything that
// is not JSON, so a damaged text is never half read.
class Skimmer {
public:
    explicit Skimmer(std::string_view text, std::size_t from = 0) : text_(text), pos_(from) {}

    std::size_t pos() const { return pos_; }
    void skipSpace() {
        while (pos_ < text_.size() && classOf(text_[pos_]) == kSpace) ++pos_;
    }
    bool at(char c) {
        skipSpace();
        return pos_ < text_.size() && text_[pos_] == c;
    }
    bool take(char c) {
        if (!at(c)) return false;
        ++pos_;
        return true;
    }
    // A string at the cursor; `plain` tells whether it held no escapes (its
    // text is then [from, to)).
    bool string(std::size_t& from, std::size_t& to, bool& plain) {
        if (!take('"')) return false;
        from = pos_;
        plain = true;
        // Most strings are short keys and names: a plain walk beats a search.
        const std::size_t size = text_.size();
        while (pos_ < size) {
            const char c = text_[pos_];
            if (c == '"') {
                to = pos_++;
                return true;
            }
            if (c == '\\') {
                plain = false;
                ++pos_;  // the escaped character, whatever it is
            }
            ++pos_;
        }
        return false;
    }
    // One value of any kind; counts it and everything inside it. Nesting
    // deeper than a parse would take is refused.
    bool value(std::size_t& values, std::optional<std::string>* name = nullptr, int depth = 0) {
        if (depth > kMaxAssetJsonDepth) return false;
        skipSpace();
        if (pos_ >= text_.size()) return false;
        ++values;
        const char c = text_[pos_];
        if (c == '{') return object(values, name, depth);
        if (c == '[') return array(values, depth);
        std::size_t from = 0, to = 0;
        bool plain = false;
        if (c == '"') return string(from, to, plain);
        return scalar();
    }

    // An array at the cursor whose elements are noted one by one (objects
    // with their stated names).
    bool elements(std::size_t& values, std::vector<SkimmedValue>& out) {
        ++values;
        if (!take('[')) return false;
        if (take(']')) return true;
        do {
            skipSpace();
            SkimmedValue element;
            element.begin = pos_;
            if (!value(element.values, &element.name, 2)) return false;
            element.end = pos_;
            values += element.values;
            out.push_back(std::move(element));
        } while (take(','));
        return take(']');
    }

private:
    bool object(std::size_t& values, std::optional<std::string>* name, int depth) {
        ++pos_;
        if (take('}')) return true;
        do {
            std::size_t from = 0, to = 0;
            bool plain = false;
            if (!string(from, to, plain) || !take(':')) return false;
            const bool isName = name && plain && text_.substr(from, to - from) == "name";
            if (isName && at('"')) {
                ++values;
                if (!string(from, to, plain)) return false;
                if (plain) *name = std::string(text_.substr(from, to - from));
            } else if (!value(values, nullptr, depth + 1)) {
                return false;
            }
        } while (take(','));
        return take('}');
    }
    bool array(std::size_t& values, int depth) {
        ++pos_;
        if (take(']')) return true;
        do {
            if (!value(values, nullptr, depth + 1)) return false;
        } while (take(','));
        return take(']');
    }
    // A number, true, false or null: the characters they are made of.
    bool scalar() {
        const std::size_t from = pos_;
        while (pos_ < text_.size() && classOf(text_[pos_]) == kScalar) ++pos_;
        return pos_ > from;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::optional<std::vector<SkimmedMember>> skimObject(std::string_view text, std::string_view listed) {
    Skimmer s(text);
    std::vector<SkimmedMember> members;
    if (!s.take('{')) return std::nullopt;
    if (!s.take('}')) {
        do {
            std::size_t from = 0, to = 0;
            bool plain = false;
            if (!s.string(from, to, plain) || !plain || !s.take(':')) return std::nullopt;
            SkimmedMember m{std::string(text.substr(from, to - from)), {}, std::nullopt};
            s.skipSpace();
            m.value.begin = s.pos();
            const bool ok = !listed.empty() && m.key == listed && s.at('[') ? s.elements(m.value.values, m.elements.emplace())
                                                                           : s.value(m.value.values, nullptr, 1);
            if (!ok) return std::nullopt;
            m.value.end = s.pos();
            members.push_back(std::move(m));
        } while (s.take(','));
        if (!s.take('}')) return std::nullopt;
    }
    s.skipSpace();
    if (s.pos() != text.size()) return std::nullopt;
    return members;
}

}  // namespace cs
