// The sound bank hands over each clip exactly as the synthesiser makes it,
// whether its worker made it first or the asker did, and only once.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/SoundBank.h"
#include "engine/audio/Synth.h"

namespace {

constexpr int kRate = 22050;

TEST(SoundBankTest, HandsOverEachClipAsTheSynthesiserMakesItOnce) {
    cs::SoundBank bank(kRate);
    // Backwards, so that the worker (which starts with the music) and the
    // asker both make some of them.
    const auto& catalogue = cs::clipCatalogue();
    for (auto info = catalogue.rbegin(); info != catalogue.rend(); ++info) {
        EXPECT_EQ(bank.take(info->name), cs::synthesiseClip(info->name, kRate)) << info->name;
        EXPECT_TRUE(bank.take(info->name).empty()) << info->name;
    }
    EXPECT_TRUE(bank.take("no such clip").empty());
}

// A looping sound asks without waiting: it gets nothing only while the
// worker is making that very sound, and the sound comes whole later.
TEST(SoundBankTest, WithoutWaitingEverySoundStillComesWhole) {
    cs::SoundBank bank(kRate);
    for (const auto& info : cs::clipCatalogue()) {
        std::optional<std::vector<float>> samples;
        while (!(samples = bank.takeUnlessBeingMade(info.name))) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(*samples, cs::synthesiseClip(info.name, kRate)) << info.name;
        EXPECT_EQ(bank.takeUnlessBeingMade(info.name), std::vector<float>{}) << info.name;
    }
    EXPECT_EQ(bank.takeUnlessBeingMade("no such clip"), std::vector<float>{});
}

TEST(SoundBankTest, ABankDroppedAtOnceStopsItsWorker) {
    for (int i = 0; i < 3; ++i) cs::SoundBank bank(kRate);
}

}  // namespace
