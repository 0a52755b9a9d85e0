/*
 * Turns instants into fixed-width local-time text and back, and keeps such text in a preference
 * store. Saving formats the date and writes it; loading reads the text, has ParseDate check shape,
 * ranges and clock limits in that order, and falls back to the current time if there is nothing
 * usable. The short overloads do the same on the game's own store.
 */
#include "game/core/DateTimeExtension.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/Log.h"

namespace {

// Reads s[at] and s[at + 1] without a bounds check, so the caller must have checked the length
// first. On failure out is left alone.
bool twoDigits(std::string_view s, std::size_t at, int& out) {
    const char a = s[at], b = s[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return false;
    out = (a - '0') * 10 + (b - '0');
    return true;
}

bool fourDigits(std::string_view s, std::size_t at, int& out) {
    int hi = 0, lo = 0;
    if (!twoDigits(s, at, hi) || !twoDigits(s, at + 2, lo)) return false;
    // For "2025" the halves are 20 and 25, giving 20 * 100 + 25.
    out = hi * 100 + lo;
    return true;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap only when divisible by 400: 2000 has 29 February, 1900 does not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// For the log line: the text in quotes, control bytes escaped, cut if long.
std::string shown(std::string_view text) {
    std::string out = "\"";
    std::size_t n = 0;
    // The byte is taken as unsigned so that values from 0x80 up do not turn negative, pass the
    // "below 0x20" test and print as a long sign-extended number.
    for (unsigned char c : text) {
        // The limit counts input bytes, not output: 64 escaped bytes give 256 characters.
        if (n++ == 64) {
            out += "...";
            break;
        }
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

std::string DateTimeExtension::FormatDate(cs::DateTime date) {
    using namespace std::chrono;
    // Rounding down rather than towards zero matters before 1970: half a second before the epoch
    // becomes -1, not 0.
    const std::time_t t = system_clock::to_time_t(floor<seconds>(date));
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    // The C calendar counts months from 0 and years from 1900, hence the two additions; ParseDate
    // undoes both.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

std::optional<cs::DateTime> DateTimeExtension::ParseDate(std::string_view s) {
    // MM/dd/yyyy HH:mm:ss
    // 0123456789012345678
    if (s.size() != 19 || s[2] != '/' || s[5] != '/' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
        return std::nullopt;
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!twoDigits(s, 0, month) || !twoDigits(s, 3, day) || !fourDigits(s, 6, year) || !twoDigits(s, 11, hour) ||
        !twoDigits(s, 14, minute) || !twoDigits(s, 17, second))
        return std::nullopt;
    // The month test must stay ahead of daysInMonth, which uses month - 1 as an array index. Hours
    // and the rest need no lower bound, since two digits cannot be negative.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 60)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;  // let the C library decide whether DST applies
    // -1 is also the proper result for the last second before 1970, so errno is cleared here to
    // tell that instant from a failure.
    errno = 0;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1) && errno != 0) return std::nullopt;
    // The clock counts in units far finer than seconds: a year such as 9999
    // is a valid text but no instant it can hold, and converting it would
    // overflow.
    using Clock = std::chrono::system_clock;
    // The cast cuts towards zero, so both limits lie inside the clock's range and a value equal to
    // either still converts.
    constexpr auto kLatest = std::chrono::duration_cast<std::chrono::seconds>(Clock::time_point::max().time_since_epoch());
    constexpr auto kEarliest = std::chrono::duration_cast<std::chrono::seconds>(Clock::time_point::min().time_since_epoch());
    if (t > kLatest.count() || t < kEarliest.count()) return std::nullopt;
    return Clock::from_time_t(t);
}

void DateTimeExtension::SaveDate(cs::Preferences& store, cs::DateTime _date, std::string_view Key) {
    store.setText(Key, FormatDate(_date));
}

cs::DateTime DateTimeExtension::GetSavedDate(const cs::Preferences& store, std::string_view key) {
    // A missing key is normal and stays silent; only text that is present but unreadable is
    // logged.
    if (!store.hasKey(key)) return cs::localNow();
    const std::string text = store.getText(key);
    if (auto parsed = ParseDate(text)) return *parsed;
    cs::logWarning("DateTimeExtension: key " + shown(key) + " holds " + shown(text) +
                   ", which is not a date in the form " + std::string(kPattern) +
                   "; treating it as absent (the current time)");
    return cs::localNow();
}

void DateTimeExtension::SaveDate(cs::DateTime _date, std::string_view Key) {
    SaveDate(cs::preferences(), _date, Key);
}

cs::DateTime DateTimeExtension::GetSavedDate(std::string_view key) { return GetSavedDate(cs::preferences(), key); }
