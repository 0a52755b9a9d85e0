/*
 * Prefixes messages with their level, echoes them to stderr if wanted, and keeps them in one
 * process-wide buffer until takeLogLines collects them.
 */
#include "platform/Log.h"

#include <iostream>

namespace cs {
namespace {
struct LogState {
    std::vector<std::string> lines;
    bool echo = true;
};
// Built on first use, so logging also works during static initialisation.
LogState& state() {
    static LogState s;
    return s;
}
const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
constexpr std::size_t kMaxKeptLines = 10000;
}  // namespace

void logLine(LogLevel level, std::string_view text) {
    std::string line = std::string(levelName(level)) + ": " + std::string(text);
    if (state().echo) std::cerr << line << '\n';
    auto& lines = state().lines;
    // At 10000 lines the oldest 5000 go at once, which spares shifting the whole buffer for each
    // new line.
    if (lines.size() >= kMaxKeptLines) lines.erase(lines.begin(), lines.begin() + kMaxKeptLines / 2);
    lines.push_back(std::move(line));
}

std::vector<std::string> takeLogLines() {
    std::vector<std::string> out;
    out.swap(state().lines);
    return out;
}

void setLogEcho(bool echo) { state().echo = echo; }

}  // namespace cs
