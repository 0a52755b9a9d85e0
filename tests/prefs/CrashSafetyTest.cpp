// Kill a writing process at random moments: every write it reported complete
// must be in the file, and the file must always open cleanly.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "PrefsTestSupport.h"
#include "engine/prefs/SqlitePreferences.h"
#include "platform/Log.h"

using cs::SqlitePreferences;

namespace {

constexpr int kChildSetupFailed = 3;

using prefs_test::numbered;

// The child: open the store, continue the counter, forever. Each round of the
// loop makes two writes and then reports the counter through the pipe.
[[noreturn]] void writerChild(const std::filesystem::path& file, SqlitePreferences::Durability durability,
                              int reportFd) {
    cs::setLogEcho(false);
    SqlitePreferences store(file, {durability});
    if (!store.isPersistent() || !store.warnings().empty()) _exit(kChildSetupFailed);
    std::int32_t n = store.getInt("counter");
    for (;;) {
        ++n;
        store.setText(numbered("k", n), numbered("value-", n));
        store.setInt("counter", n);
        if (write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
    }
}

struct Round {
    std::int32_t lastReported = 0;  // 0: nothing reported
    bool killed = false;
};

Round runRound(const std::filesystem::path& file, SqlitePreferences::Durability durability,
               std::chrono::microseconds killAfter) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        writerChild(file, durability, fds[1]);
    }
    close(fds[1]);
    Round r;
    auto readReports = [&](int timeoutMs) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        std::int32_t buf[256];
        const ssize_t got = read(fds[0], buf, sizeof buf);
        if (got <= 0) return false;
        EXPECT_EQ(got % static_cast<ssize_t>(sizeof(std::int32_t)), 0);
        for (ssize_t i = 0; i < got / static_cast<ssize_t>(sizeof(std::int32_t)); ++i) {
            EXPECT_GT(buf[i], r.lastReported);  // increasing
            r.lastReported = buf[i];
        }
        return true;
    };
    const auto deadline = std::chrono::steady_clock::now() + killAfter;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        readReports(static_cast<int>(std::max<long>(0, left.count())));
    }
    kill(pid, SIGKILL);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    r.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(r.killed) << "child ended by itself, exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    while (readReports(0)) {
    }  // what it reported before dying
    close(fds[0]);
    return r;
}

void killManyTimes(SqlitePreferences::Durability durability, int rounds, int maxDelayMs) {
    prefs_test::TempDir dir;
    const auto file = dir / "prefs.sqlite";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, maxDelayMs * 1000);

    std::int32_t everReported = 0;
    int roundsWithWrites = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Round 0 dies almost at once (while creating the file) on purpose.
        const auto after = std::chrono::microseconds(round == 0 ? 200 : delayUs(rng));
        const Round r = runRound(file, durability, after);
        if (r.lastReported > everReported) {
            everReported = r.lastReported;
            ++roundsWithWrites;
        }

        SqlitePreferences store(file);
        ASSERT_TRUE(store.isPersistent()) << cs::modeName(store.mode());
        ASSERT_TRUE(store.warnings().empty()) << store.warnings()[0];
        ASSERT_FALSE(store.movedAsidePath().has_value());
        const std::int32_t counter = store.getInt("counter");
        // Every write reported complete is there; at most one more round of
        // writes completed without being reported.
        ASSERT_GE(counter, everReported);
        ASSERT_LE(counter, everReported + 1);
        for (std::int32_t j = 1; j <= counter; ++j) {
            ASSERT_EQ(store.getText(numbered("k", j)), numbered("value-", j)) << "key k" << j;
        }
        // A write of k<counter+1> may have completed without its counter.
        ASSERT_LE(store.size(), static_cast<std::size_t>(counter) + 2);
        everReported = counter;  // the next child continues from here
    }
    EXPECT_GE(roundsWithWrites, rounds / 4) << "the kills came too early to test much";
    std::cout << "[          ] " << rounds << " kills, " << everReported << " completed write rounds, "
              << roundsWithWrites << " rounds with writes\n";
}

TEST(SqliteCrashSafety, KilledWriterLosesNoCompletedWrite) {
    killManyTimes(SqlitePreferences::Durability::PowerLoss, 30, 60);
}

TEST(SqliteCrashSafety, KilledWriterLosesNoCompletedWriteWithNormalSync) {
    killManyTimes(SqlitePreferences::Durability::ProcessCrash, 30, 30);
}

}  // namespace
