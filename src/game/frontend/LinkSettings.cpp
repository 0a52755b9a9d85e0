/*
 * Reads the game's external addresses and store identifiers from a settings file and builds store
 * pages from them. Every value is checked during parsing; one that fails adds an error and stays
 * empty, and the remaining keys are still read. Emptiness is then the single sign for "no link":
 * the page builders return an empty address for it, and openSettingLink turns that into a warning
 * instead of opening anything.
 */
#include "game/frontend/LinkSettings.h"

#include <cctype>

#include "game/core/SettingsFile.h"
#include "platform/App.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Runtime.h"

namespace {

void readText(const cs::Json& root, const char* key, std::string& out, const std::string& label,
              std::vector<std::string>& errors) {
    // On a missing key or a wrong type, out keeps the value it had, so the caller's default
    // survives.
    if (!root.contains(key)) {
        errors.push_back(label + ": '" + key + "' is missing");
        return;
    }
    if (!root[key].is_string()) {
        errors.push_back(label + ": '" + key + "' must be a text");
        return;
    }
    out = root[key].get<std::string>();
}

void readAddress(const cs::Json& root, const char* key, std::string& out, const std::string& label,
                 std::vector<std::string>& errors) {
    // Read into a local first, so that a rejected address never reaches the settings.
    std::string value;
    readText(root, key, value, label, errors);
    // Covers a key that readText has already reported and also a text that is present but empty,
    // which counts as no link and adds no error.
    if (value.empty()) return;
    if (!cs::isSafeWebLink(value)) {
        errors.push_back(label + ": '" + key + "' is not an http or https address: " + value);
        return;
    }
    out = std::move(value);
}

void readGames(const cs::Json& root, const std::string& label, std::vector<std::string>& games,
               std::vector<std::string>& errors) {
    if (!root.contains("promotedGames") || !root["promotedGames"].is_array()) {
        errors.push_back(label + ": 'promotedGames' must be a list of store identifiers");
        return;
    }
    for (const auto& entry : root["promotedGames"]) {
        const std::string id = entry.is_string() ? entry.get<std::string>() : std::string();
        if (!isValidAppId(id)) errors.push_back(label + ": promoted game '" + entry.dump() + "' is not a store identifier");
        // A bad entry still takes its place as an empty text, so later games keep their slots.
        // From a list of "a.b", 5 and "c.d", slot 1 is empty and slot 2 is still "c.d".
        games.push_back(isValidAppId(id) ? id : std::string());
    }
}

}  // namespace

bool isValidAppId(std::string_view id) {
    // The emptiness test must come first, since front() needs a character. The casts are needed
    // because the character tests are undefined for negative char values.
    if (id.empty() || id.size() > 150 || !std::isalpha(static_cast<unsigned char>(id.front()))) return false;
    for (const char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_') return false;
    return id.back() != '.';
}

LinkSettings LinkSettings::parse(const std::string& text, const std::string& label, std::vector<std::string>& errors) {
    LinkSettings s;
    const auto parsed = settings::parseObject(text, label, errors);
    if (!parsed) return s;
    const cs::Json& root = *parsed;
    readText(root, "packageId", s.packageId, label, errors);
    if (!s.packageId.empty() && !isValidAppId(s.packageId)) {
        errors.push_back(label + ": 'packageId' is not a store identifier: " + s.packageId);
        // Cleared so that ownStorePage falls back to the package id of the running app.
        s.packageId.clear();
    }
    readAddress(root, "storeDetailsPage", s.storeDetailsPage, label, errors);
    readAddress(root, "developerPage", s.developerPage, label, errors);
    readAddress(root, "developerPageEnglish", s.developerPageEnglish, label, errors);
    readAddress(root, "videoChannel", s.videoChannel, label, errors);
    readAddress(root, "socialPage", s.socialPage, label, errors);
    readAddress(root, "privacyPage", s.privacyPage, label, errors);
    readAddress(root, "splashPrivacyPage", s.splashPrivacyPage, label, errors);
    readGames(root, label, s.promotedGames, errors);
    return s;
}

LinkSettings LinkSettings::load(const cs::Runtime& runtime) {
    return settings::load<LinkSettings>(runtime.assetPath(kFile), "link settings", "external links are off");
}

std::string LinkSettings::storePage(std::string_view appId, bool english) const {
    if (storeDetailsPage.empty() || !isValidAppId(appId)) return {};
    // The identifier goes in without escaping because isValidAppId admits only letters, digits,
    // dots and underscores. For "a.b" in English the address ends in "?id=a.b&hl=en".
    std::string url = storeDetailsPage + "?id=" + std::string(appId);
    if (english) url += "&hl=en";
    return url;
}

std::string LinkSettings::ownStorePage(cs::Runtime& runtime) const {
    const std::string& id = packageId.empty() ? runtime.app().packageId() : packageId;
    return storePage(id, false);
}

std::string LinkSettings::promotedGamePage(std::size_t slot) const {
    // A slot past the end gives the same empty result as a slot whose entry was rejected, so
    // callers have one case to handle.
    if (slot >= promotedGames.size()) return {};
    return storePage(promotedGames[slot], true);
}

bool openSettingLink(cs::Runtime& runtime, const std::string& url, std::string_view what) {
    // The warning names the link by what and points to the settings file, and false tells the
    // caller that nothing was opened.
    if (url.empty()) {
        cs::logWarning("no address set for " + std::string(what) + " in " + std::string(LinkSettings::kFile));
        return false;
    }
    return runtime.app().openLink(url);
}
