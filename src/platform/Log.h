#pragma once
// Diagnostics: every line goes to stderr and is kept for the automation
// protocol's "log" command.
#include <string>
#include <string_view>
#include <vector>

namespace cs {

enum class LogLevel { Debug, Info, Warning, Error };

void logLine(LogLevel level, std::string_view text);
inline void logDebug(std::string_view text) { logLine(LogLevel::Debug, text); }
inline void logInfo(std::string_view text) { logLine(LogLevel::Info, text); }
inline void logWarning(std::string_view text) { logLine(LogLevel::Warning, text); }
inline void logError(std::string_view text) { logLine(LogLevel::Error, text); }

// Lines logged since the last call (oldest first); the buffer is then empty.
std::vector<std::string> takeLogLines();
// Stops echoing to stderr (tests that provoke warnings on purpose).
void setLogEcho(bool echo);

}  // namespace cs
