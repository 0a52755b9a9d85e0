// Opening external links: only plain http and https addresses go out, they
// go out as one argument to the browser launcher with no shell in between,
// and every refusal is logged with its reason.
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/EngineFixture.h"
#include "engine/app/DesktopApp.h"
#include "engine/automation/Automation.h"
#include "engine/headless/NullBackends.h"
#include "platform/App.h"
#include "platform/Log.h"

namespace {

// One table of addresses is run through the link rule, the headless app services that record what
// opens, and the desktop services that start a browser. For the desktop part a small script takes
// the browser's place and writes its arguments to a file, which the tests poll because the script
// runs in its own process. The last test reads the opened links back through an automation
// command.
struct LinkCase {
    const char* url;
    bool opens;
    // Rows that open leave this out; it is looked for only when an address is refused.
    const char* reason = "";  // a word the refusal's log line must carry
};

const std::vector<LinkCase>& linkCases() {
    static const std::vector<LinkCase> cases = {
        {"https://play.google.com/store/apps/details?id=com.curbside.parking&hl=en", true},
        {"http://example.com", true},
        {"https://example.com:8443/a/b#part", true},
        {"https://www.youtube.com/channel/UC-x_y%20z", true},
        {"file:///etc/passwd", false, "http"},
        {"javascript:alert(1)", false, "http"},
        {"ftp://example.com/file", false, "http"},
        {"HTTPS://EXAMPLE.COM", false, "http"},
        {"xdg-open https://example.com", false, "http"},
        {"", false, "http"},
        {"https://x.com/;rm -rf", false, "';'"},
        {"https://x.com/a b", false, "space"},
        {"https://x.com/\"quoted\"", false, "'\"'"},
        {"https://x.com/'single'", false, "'''"},
        {"https://x.com/`id`", false, "'`'"},
        {"https://x.com/$(id)", false, "'$'"},
        {"https://x.com/a|b", false, "'|'"},
        {"https://x.com/\nhttps://evil.com", false, "control"},
        {"https://x.com/\r", false, "control"},
        {"https://x.com/\xc3\xa9", false, "ASCII"},
        {"https://", false, "host"},
        {"https:///path", false, "host"},
        {"https://?q=1", false, "host"},
        {"https://:443/", false, "host"},
        {"https://user@evil.com/", false, "host"},
        {"https://-x.com/", false, "host"},
        {"https://x..com/", false, "host"},
        {"https://x.com:99999/", false, "port"},
        {"https://x.com:80a/", false, "port"},
    };
    return cases;
}

// Both fragments must stand in the same line, so an address in one message and a reason in another
// do not count. An empty fragment matches every line.
bool logged(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
    for (const auto& l : lines)
        if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
    return false;
}

TEST(LinkRules, OnlyPlainWebAddressesPass) {
    for (const LinkCase& c : linkCases()) EXPECT_EQ(cs::isSafeWebLink(c.url), c.opens) << c.url;
}

TEST(LinkRules, TheHeadlessServicesRecordWhatOpensAndLogWhatIsRefused) {
    auto app = cs::makeRecordingApp();
    std::vector<std::string> opened;
    const cs::test::QuietLog quiet;
    for (const LinkCase& c : linkCases()) {
        EXPECT_EQ(app->openLink(c.url), c.opens) << c.url;
        // Taken on every round, accepted rows included, so a refusal cannot be matched by a line
        // left from an earlier row.
        const auto lines = cs::takeLogLines();
        if (c.opens) {
            opened.emplace_back(c.url);
        } else {
            EXPECT_TRUE(logged(lines, "refused", c.reason)) << c.url << " should be refused for " << c.reason;
            // Matters for the row with "\n" inside: written raw, it would split one log entry in
            // two and make the second half look like an entry of its own.
            for (const auto& l : lines) EXPECT_EQ(l.find('\n'), std::string::npos) << "raw line break in the log";
        }
    }
    EXPECT_EQ(app->openedLinks(), opened);
}

// --- the desktop launcher -----------------------------------------------

// A stand-in browser that appends the number of its arguments and each of
// them to a log file.
class FakeBrowser {
public:
    FakeBrowser() {
        cs::test::writeFile(script_, "#!/bin/sh\nfor a in \"$@\"; do printf '%s|%s\\n' \"$#\" \"$a\" >> '" +
                                            log_.string() + "'; done\n");
        // The script is started as a program, so it needs the execute right, which a newly written
        // file normally lacks.
        std::filesystem::permissions(script_, std::filesystem::perms::owner_all);
    }
    std::string program() const { return script_.string(); }
    // The lines written once `count` have arrived (or after 5 s).
    std::vector<std::string> lines(std::size_t count) const {
        std::vector<std::string> out;
        // 500 tries of 10 ms make the 5 s limit. When it runs out, the lines found so far are
        // returned and the caller's comparison fails instead of the test hanging.
        for (int tries = 0; tries < 500; ++tries) {
            // The whole file is read again on each try, so lines from the try before must go or
            // they would be counted twice. A file not yet written simply gives no lines.
            out.clear();
            std::ifstream in(log_);
            for (std::string l; std::getline(in, l);) out.push_back(l);
            if (out.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return out;
    }

private:
    // Must stay first: the two paths below are built from it, and members are initialised in the
    // order they are declared.
    cs::test::TempDir dir_;
    std::filesystem::path script_ = dir_.path() / "browser";
    std::filesystem::path log_ = dir_.path() / "opened.log";
};

TEST(DesktopLinks, TheAddressReachesTheBrowserAsOneUntouchedArgument) {
    FakeBrowser browser;
    pid_t child = 0;
    // A shell would treat "&", "?" and "*" as its own signs, and a decoder would turn "%41" into
    // "A". All must arrive as written.
    const std::string url = "https://x.com/a?b=1&c=2#d*e%41~";
    ASSERT_EQ(cs::spawnWithArgument(browser.program(), url, child), "");
    int status = 0;
    // Waiting for the child lets the script finish before its file is read, and leaves no ended
    // process behind.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(browser.lines(1), std::vector<std::string>{"1|" + url});
}

TEST(DesktopLinks, RefusedAddressesNeverStartTheBrowser) {
    FakeBrowser browser;
    auto app = cs::makeDesktopApp("com.curbside.parking", browser.program());
    const cs::test::QuietLog quiet;
    std::vector<std::string> expected;
    for (const LinkCase& c : linkCases()) {
        app->openLink(c.url);
        if (c.opens) expected.push_back(std::string("1|") + c.url);
    }
    EXPECT_EQ(app->openedLinks().size(), expected.size());
    auto lines = browser.lines(expected.size());
    // Each launch is a process of its own and may write out of turn, so both lists are sorted and
    // only their content is compared.
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
}

TEST(DesktopLinks, AMissingBrowserIsReportedAndTheLinkStillCounts) {
    auto app = cs::makeDesktopApp("com.curbside.parking", "curbside-no-such-browser");
    const cs::test::QuietLog quiet;
    // The address passes the rules but nothing can start, so the call returns false. The log line
    // must name both the address and the program, and the link is still recorded.
    EXPECT_FALSE(app->openLink("https://example.com/"));
    const auto lines = cs::takeLogLines();
    EXPECT_TRUE(logged(lines, "https://example.com/", "curbside-no-such-browser"));
    EXPECT_EQ(app->openedLinks(), std::vector<std::string>{"https://example.com/"});
    pid_t child = 0;
    // A program that cannot be found comes back as an error text from the call itself; the caller
    // need not wait for a child to learn of it.
    EXPECT_NE(cs::spawnWithArgument("curbside-no-such-browser", "https://example.com/", child), "");
}

TEST(LinksCommand, ListsTheAddressesOpenedSoFar) {
    cs::test::SceneFolder scenes{"Only"};
    cs::Engine engine(cs::test::headlessOptions(scenes.path()));
    cs::AutomationServer server(engine);
    bool quit = false;
    // Before anything opens the answer is an empty array, not null or a missing key.
    EXPECT_EQ(nlohmann::json::parse(server.handleLine(R"({"cmd":"links"})", quit))["links"], nlohmann::json::array());
    const cs::test::QuietLog quiet;
    engine.app().openLink("https://a.example/");
    engine.app().openLink("file:///etc/passwd");
    engine.app().openLink("https://b.example/?id=1");
    const auto answer = nlohmann::json::parse(server.handleLine(R"({"cmd":"links"})", quit));
    EXPECT_EQ(answer["ok"], true);
    // The refused file address between the two leaves no trace, and the order of opening is kept.
    // Two plain strings in braces make a JSON array here, not a key with its value.
    EXPECT_EQ(answer["links"], (nlohmann::json{"https://a.example/", "https://b.example/?id=1"}));
}

}  // namespace
