// The link settings file: what a good file gives, and the message a broken
// one leaves.
#include <gtest/gtest.h>

#include "game/frontend/LinkSettings.h"

namespace {

// Tests reading the link settings from JSON text and from an asset folder. kGood is the valid base
// text, and the failure cases are made by replacing one piece of it. The parse tests look at the
// returned addresses and the error list. The tests at the end build a whole engine on a bad folder
// and read the log, because load reports there.
const char* kGood = R"({
  "packageId": "com.curbside.parking",
  "storeDetailsPage": "https://store.example.com/store/apps/details",
  "developerPage": "https://store.example.com/dev?id=1",
  "developerPageEnglish": "https://store.example.com/dev?id=1&hl=en",
  "videoChannel": "https://video.example.com/c/curbside",
  "socialPage": "https://social.example.com/curbside",
  "privacyPage": "https://curbside.example.com/privacy",
  "splashPrivacyPage": "https://curbside.example.com/privacy-short",
  "promotedGames": ["com.a.one", "com.b.two", "com.c.three", "com.d.four", "com.e.five"]
})";

TEST(LinkSettings, AGoodFileGivesEveryAddress) {
    std::vector<std::string> errors;
    const LinkSettings s = LinkSettings::parse(kGood, "links.json", errors);
    // The streamed part runs only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(s.storePage(s.packageId, false), "https://store.example.com/store/apps/details?id=com.curbside.parking");
    // Games are numbered from 0, so 4 is the last of the five and 5 is past the end and gives an
    // empty address. Promoted pages carry hl=en, which the plain store page above does not.
    EXPECT_EQ(s.promotedGamePage(4), "https://store.example.com/store/apps/details?id=com.e.five&hl=en");
    EXPECT_EQ(s.promotedGamePage(5), "");
    EXPECT_EQ(s.privacyPage, "https://curbside.example.com/privacy");
}

TEST(LinkSettings, ABrokenFileNamesWhatIsWrong) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Replaces the first occurrence of a piece of kGood. If the piece is not there, find returns
    // npos and replace throws std::out_of_range, so an edit to kGood that no longer fits a row
    // stops the test.
    auto with = [](const std::string& from, const std::string& to) {
        std::string t = kGood;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // The first two rows fail as a whole; the others spoil one entry each. The privacy row
    // includes the closing quote in the searched text, so it cannot match the longer privacy-short
    // address, and puts the quote back in the replacement.
    const Case cases[] = {
        {"{ not json", "links.json: not a JSON object"},
        {"[1,2]", "links.json: not a JSON object"},
        {with("\"videoChannel\": \"https://video.example.com/c/curbside\",", ""), "'videoChannel' is missing"},
        {with("\"https://social.example.com/curbside\"", "12"), "'socialPage' must be a text"},
        {with("https://curbside.example.com/privacy\"", "javascript:alert(1)\""), "'privacyPage' is not an http or https address"},
        {with("com.curbside.parking", "com curbside"), "'packageId' is not a store identifier"},
        {with("\"com.c.three\"", "\"../x\""), "promoted game '\"../x\"' is not a store identifier"},
        {with("[\"com.a.one\", \"com.b.two\", \"com.c.three\", \"com.d.four\", \"com.e.five\"]", "\"com.a.one\""),
         "'promotedGames' must be a list"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        const LinkSettings s = LinkSettings::parse(c.text, "links.json", errors);
        bool found = false;
        // One matching message is enough; further errors do not fail the row.
        for (const auto& e : errors) found = found || e.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << "expected '" << c.message << "' for " << c.text.substr(0, 40);
    }
}

TEST(LinkSettings, ABadEntryIsLeftEmptyAndTheRestStillWork) {
    std::string text = kGood;
    // 11 is the length of "com.c.three". The replacement starts with a digit, which an identifier
    // may not do.
    text.replace(text.find("com.c.three"), 11, "3bad");
    std::vector<std::string> errors;
    const LinkSettings s = LinkSettings::parse(text, "links.json", errors);
    EXPECT_EQ(errors.size(), 1u);
    // The bad game keeps its place in the list as an empty entry. Were it dropped, game 3 would
    // move to number 2 and the later numbers would open the wrong pages.
    EXPECT_EQ(s.promotedGamePage(2), "");
    EXPECT_NE(s.promotedGamePage(3), "");
}

// An identifier begins with a letter, and a dot must be followed by a further part, so "com..x&y"
// and "com.x." fail. Spaces, slashes and query characters are refused, which keeps an identifier
// from altering the address it is put into.
TEST(LinkSettings, StoreIdentifiers) {
    for (const char* ok : {"com.curbside.parking", "a", "com.x_y.z9"}) EXPECT_TRUE(isValidAppId(ok)) << ok;
    for (const char* bad : {"", "9com.x", "com..x&y", "com.x.", "com x", "com/x", "com.x?id=y"})
        EXPECT_FALSE(isValidAppId(bad)) << bad;
}

}  // namespace

#include "engine/core/Engine.h"
#include "platform/Log.h"
#include "support/QuietLog.h"

namespace {

// Matches on a part of a line, so the rest of the logged text may change freely.
bool anyLine(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

TEST(LinkSettings, ABrokenSettingsFileIsLoggedAndOpensNothing) {
    const cs::test::QuietLog quiet;
    cs::EngineOptions options;
    options.assetDir = std::string(CURBSIDE_TEST_DATA) + "/frontend";
    cs::Engine engine(std::move(options));
    const LinkSettings s = LinkSettings::load(engine);
    // The broken file leaves the address empty. openSettingLink then returns false, opens nothing
    // and logs the name given as its last argument.
    EXPECT_FALSE(openSettingLink(engine, s.privacyPage, "the privacy page"));
    EXPECT_TRUE(engine.app().openedLinks().empty());
    // Kept in a variable because two checks read the same lines.
    const auto lines = cs::takeLogLines();
    EXPECT_TRUE(anyLine(lines, "links.json: not a JSON object")) << lines.size();
    EXPECT_TRUE(anyLine(lines, "no address set for the privacy page"));
}

TEST(LinkSettings, AMissingSettingsFileIsLogged) {
    const cs::test::QuietLog quiet;
    cs::EngineOptions options;
    options.assetDir = std::string(CURBSIDE_TEST_DATA) + "/no-such-folder";
    cs::Engine engine(std::move(options));
    const LinkSettings s = LinkSettings::load(engine);
    EXPECT_TRUE(s.promotedGames.empty());
    // A missing file has its own message, distinct from the one for text that is not JSON.
    EXPECT_TRUE(anyLine(cs::takeLogLines(), "cannot read"));
}

}  // namespace
