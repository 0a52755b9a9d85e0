#pragma once
// The addresses the menus open: store pages, the maker's pages and the
// privacy pages, read from assets/settings/links.json. A missing or broken
// file (or entry) is logged with what is wrong and leaves that link empty;
// an empty link is never opened.
#include <string>
#include <string_view>
#include <vector>

namespace cs {
class Runtime;
}

class LinkSettings {
public:
    static constexpr std::string_view kFile = "settings/links.json";

    std::string packageId;
    std::string storeDetailsPage;
    std::string developerPage;
    std::string developerPageEnglish;
    std::string videoChannel;
    std::string socialPage;
    std::string privacyPage;
    std::string splashPrivacyPage;
    std::vector<std::string> promotedGames;

    // Reads the settings file of the running game; problems are logged.
    static LinkSettings load(const cs::Runtime& runtime);
    // Parses settings text; each problem is appended to errors ("<label>: ...").
    static LinkSettings parse(const std::string& text, const std::string& label, std::vector<std::string>& errors);

    // The store page of an app ("" when the store page or the id is unusable).
    std::string storePage(std::string_view appId, bool english) const;
    // This game's own store page (the platform's id when the file has none).
    std::string ownStorePage(cs::Runtime& runtime) const;
    // The store page of promoted game slot (0 = first), English listing.
    std::string promotedGamePage(std::size_t slot) const;
};

// True for a store identifier such as "com.maker.game".
bool isValidAppId(std::string_view id);

// Opens a link through the platform; an empty one is logged as a missing
// setting named by what. Returns whether the link was opened.
bool openSettingLink(cs::Runtime& runtime, const std::string& url, std::string_view what);
