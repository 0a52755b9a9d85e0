/*
 * Turns environment variables into typed values and writes the help text about them. A typed
 * given() fetches the raw text, runs the parser for its type and returns nullopt if the variable
 * is unset or the text is refused, which is also logged. The caller then applies the default, as
 * the default held here is only descriptive text. Nothing is cached, so each call reads the
 * environment again and a bad value is logged again.
 */
#include "engine/core/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "platform/Log.h"

namespace cs {

namespace {

// The one place the game reads its environment. Empty counts as unset, as
// shells make it easy to clear a variable that way.
std::optional<std::string> rawText(const SettingInfo& info) {
    const char* text = std::getenv(info.name);
    if (!text || !*text) return std::nullopt;
    return std::string(text);
}

std::string lowered(std::string text) {
    // The character goes through unsigned char because tolower is undefined for negative values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string formatNumber(float value) {
    std::ostringstream out;
    // Stream formatting drops trailing zeros, so a range reads "0.25 to 1".
    out << value;
    return out.str();
}

std::string expected(const SettingInfo& info) {
    switch (info.type) {
        case SettingType::Flag: return "0 or 1";
        case SettingType::Number: return "a number from " + formatNumber(info.min) + " to " + formatNumber(info.max);
        case SettingType::Text: return "text";
    }
    return {};
}

void refuse(const SettingInfo& info, const std::string& text) {
    logWarning(std::string("setting ") + info.name + ": '" + text + "' is not " + expected(info) + "; using the default (" +
               info.defaultText + ")");
}

std::optional<bool> parseFlag(const std::string& text) {
    const std::string t = lowered(text);
    if (t == "1" || t == "true" || t == "yes" || t == "on") return true;
    if (t == "0" || t == "false" || t == "no" || t == "off") return false;
    return std::nullopt;
}

std::optional<float> parseNumber(const std::string& text, const SettingInfo& info) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed, so "0.5x" is refused, as is a leading space or plus sign.
    // from_chars accepts "inf" and "nan", and a NaN would slip through both range comparisons
    // below, hence the finite check.
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    // Both ends of the range are accepted: with 0.25 to 1, "1" passes and "0.2" is refused.
    if (value < info.min || value > info.max) return std::nullopt;
    return value;
}

const char* typeName(SettingType type) {
    switch (type) {
        case SettingType::Flag: return "0|1";
        case SettingType::Number: return "number";
        case SettingType::Text: return "text";
    }
    return "";
}

// The parsed value of a set variable; one that does not parse is refused in
// the log, the same way for every kind.
template <class Parse>
auto parsedSetting(const SettingInfo& info, Parse parse) -> decltype(parse(std::string())) {
    const auto text = rawText(info);
    // Unset and refused both give nullopt, but only a refused value is logged.
    if (!text) return std::nullopt;
    const auto value = parse(*text);
    if (!value) refuse(info, *text);
    return value;
}

}  // namespace

template <>
std::optional<bool> Setting<bool>::given() const {
    return parsedSetting(info_, parseFlag);
}

template <>
std::optional<float> Setting<float>::given() const {
    // The parser needs this setting's own range, so the lambda passes info_ along.
    return parsedSetting(info_, [this](const std::string& text) { return parseNumber(text, info_); });
}

// Any non-empty text is accepted, so there is nothing to parse or refuse.
template <>
std::optional<std::string> Setting<std::string>::given() const {
    return rawText(info_);
}

std::string settings::describeAll() {
    std::ostringstream out;
    // Prints the declared defaults and ranges, not the values now set in the environment.
    for (const SettingInfo* s : all) {
        out << "  " << s->name << " (" << typeName(s->type);
        if (s->type == SettingType::Number) out << ", " << formatNumber(s->min) << " to " << formatNumber(s->max);
        out << ")\n      " << s->description << "\n      default: " << s->defaultText << '\n';
    }
    return out.str();
}

}  // namespace cs
