#include "engine/loader/AssetJson.h"

#include <fstream>
#include <iterator>

namespace cs {

using nlohmann::json;

namespace {

struct TooDeep {};

// nlohmann's messages start with "[json.exception.parse_error.101] "; the
// reader of a load error wants what follows.
std::string withoutExceptionId(const char* what) {
    std::string text(what);
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find("] ");
        if (close != std::string::npos) text.erase(0, close + 2);
    }
    return text;
}

}  // namespace

std::optional<json> parseAssetJson(std::string_view text, std::string& error) {
    // The parser itself keeps its nesting on the heap; the callback stops it
    // before a value deeper than the rest of the loader may walk is built.
    const json::parser_callback_t guard = [](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= kMaxAssetJsonDepth)
            throw TooDeep{};
        return true;
    };
    try {
        return json::parse(text.begin(), text.end(), guard, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const TooDeep&) {
        error = "bad JSON: values nest deeper than " + std::to_string(kMaxAssetJsonDepth) + " levels";
    } catch (const json::exception& e) {  // syntax errors and out-of-range numbers alike
        error = "bad JSON: " + withoutExceptionId(e.what());
    }
    return std::nullopt;
}

std::optional<json> readAssetJson(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = std::filesystem::exists(file, ec) ? "not a regular file" : "cannot open file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open file";
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parseAssetJson(text, error);
}

}  // namespace cs
