// A monkey plays the real game for a simulated hour: from the splash screen
// it presses whatever buttons are live, drives wherever there is a car, ends
// rewarded videos any way, and now and then jumps to a scene it has not
// seen. It checks what a player could never be shown: a malformed answer,
// negative cash, an unknown scene, or a game that dies (a sanitizer report
// in the sanitizer build ends the process too).
#include <algorithm>
#include <deque>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr long kFramesPerHour = 60L * 60 * 60;  // headless frames are 1/60 s

std::set<std::string> knownScenes() {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(CURBSIDE_ASSET_DIR) / "scenes"))
        if (e.path().extension() == ".json") names.insert(e.path().stem().string());
    return names;
}

class Monkey {
public:
    Monkey(unsigned seed, fs::path prefs) : rng_(seed), prefs_(std::move(prefs)) { launch(); }

    // One answer to one command; every answer must be well formed. A game
    // that ended after answering (an exit button) is started again on the
    // same saved progress, as a player would.
    json send(const json& command) {
        remember(command.dump());
        const std::string line = game_->request(command.dump());
        if (line.empty()) {
            const int code = game_->wait();
            EXPECT_EQ(code, 0) << "the game died" << trail();
            if (code != 0) throw std::runtime_error("game died");
            ++relaunches_;
            launch();
            return send(command);
        }
        const json answer = json::parse(line, nullptr, false);
        const bool wellFormed = answer.is_object() && answer.contains("ok") && answer["ok"].is_boolean() &&
                                (answer["ok"] == true || (answer.contains("error") && answer["error"].is_string() &&
                                                          !answer["error"].get<std::string>().empty()));
        EXPECT_TRUE(wellFormed) << "answer " << line << trail();
        if (!wellFormed) throw std::runtime_error("bad answer");
        return answer;
    }
    json expectOk(const json& command) {
        json answer = send(command);
        EXPECT_EQ(answer["ok"], true) << answer.dump() << trail();
        if (answer["ok"] != true) throw std::runtime_error("refused");
        return answer;
    }

    void act(const std::set<std::string>& scenes) {
        std::uniform_int_distribution<int> pick(0, 99);
        const int roll = pick(rng_);
        const bool driving = send({{"cmd", "vehicle"}})["ok"] == true;
        if (roll < 2) {
            // A scene not seen yet (else any), so that every scene gets its share.
            std::vector<std::string> unseen;
            for (const auto& s : scenes)
                if (!visited_.count(s)) unseen.push_back(s);
            const std::vector<std::string> pool = unseen.empty() ? std::vector<std::string>(scenes.begin(), scenes.end()) : unseen;
            expectOk({{"cmd", "load"}, {"scene", pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng_)]}});
        } else if (roll < 6) {
            static const char* outcomes[] = {"finished", "skipped", "failed"};
            send({{"cmd", "reward"}, {"outcome", outcomes[pick(rng_) % 3]}});  // refused when no video is up
        } else if (driving && roll < 55) {
            std::uniform_real_distribution<double> unit(0.0, 1.0);
            expectOk({{"cmd", "drive"}, {"gas", unit(rng_)}, {"brake", unit(rng_) < 0.2 ? unit(rng_) : 0.0},
                      {"steer", unit(rng_) * 2.0 - 1.0}});
            step(std::uniform_real_distribution<double>(0.5, 6.0)(rng_));
        } else {
            const json buttons = expectOk({{"cmd", "buttons"}})["paths"];
            if (!buttons.empty()) {
                const std::string path = buttons[std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(rng_)];
                expectOk({{"cmd", "press"}, {"path", path}});
            }
            step(std::uniform_real_distribution<double>(0.1, 3.0)(rng_));
        }
        check(scenes);
    }

    long frames() const { return framesBefore_ + frame_; }
    const std::set<std::string>& visited() const { return visited_; }
    int relaunches() const { return relaunches_; }

private:
    void launch() {
        framesBefore_ += frame_;
        frame_ = 0;
        game_ = std::make_unique<cs::test::ChildProcess>(
            std::vector<std::string>{CURBSIDE_BINARY, "--headless", "--automate", "--prefs", prefs_.string()});
    }
    void step(double seconds) {
        const json answer = expectOk({{"cmd", "step"}, {"seconds", seconds}});
        frame_ = answer["frame"].get<long>();
    }
    void check(const std::set<std::string>& scenes) {
        const json scene = expectOk({{"cmd", "scene"}});
        const std::string name = scene["scene"];
        EXPECT_TRUE(scenes.count(name)) << "unknown scene '" << name << "'" << trail();
        visited_.insert(name);
        const json cash = expectOk({{"cmd", "pref"}, {"key", "Total_Cash"}});
        if (cash["type"] == "int") {
            EXPECT_GE(cash["value"].get<long long>(), 0) << trail();
        }
        EXPECT_TRUE(cash["type"] == "int" || cash["type"] == "absent") << cash.dump() << trail();
    }
    void remember(std::string line) {
        recent_.push_back(std::move(line));
        if (recent_.size() > 20) recent_.pop_front();
    }
    std::string trail() const {
        std::string text = "\nlast commands:";
        for (const auto& l : recent_) text += "\n  " + l;
        return text;
    }

    std::mt19937 rng_;
    fs::path prefs_;
    std::unique_ptr<cs::test::ChildProcess> game_;
    std::set<std::string> visited_;
    std::deque<std::string> recent_;
    long frame_ = 0;
    long framesBefore_ = 0;
    int relaunches_ = 0;
};

TEST(MonkeySoak, AnHourOfRandomPlayKeepsEveryInvariant) {
    const cs::test::TempDir dir;
    const std::set<std::string> scenes = knownScenes();
    ASSERT_FALSE(scenes.empty());
    try {
        Monkey monkey(20261224u, dir / "prefs.sqlite");
        EXPECT_EQ(monkey.expectOk({{"cmd", "scene"}})["scene"], "Splash");
        while (monkey.frames() < kFramesPerHour && !::testing::Test::HasFailure()) monkey.act(scenes);
        EXPECT_GE(monkey.frames(), kFramesPerHour);
        for (const auto& s : scenes) EXPECT_TRUE(monkey.visited().count(s)) << "never reached " << s;
        std::cout << "monkey: " << monkey.frames() << " frames, " << monkey.visited().size() << " scenes, "
                  << monkey.relaunches() << " relaunches\n";
    } catch (const std::exception&) {
        // The failing expectation has said what went wrong.
    }
}

}  // namespace
