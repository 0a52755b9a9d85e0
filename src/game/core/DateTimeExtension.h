#pragma once
// DateTimeExtension: writes and reads a date and time as text under a
// preference key. The daily reward keeps "SavedDate" with it.
//
// Text form, fixed and locale-independent (the invariant-locale pattern;
// writer and reader only have to agree):
//
//     MM/dd/yyyy HH:mm:ss        e.g. "03/09/2025 07:05:00"
//
//   two-digit month (01-12) "/" two-digit day (01-31, valid for the month)
//   "/" four-digit year, one space, two-digit hour 00-23 ":" minutes 00-59
//   ":" seconds 00-59 (60 is accepted for a leap second). Exactly 19
//   characters, ASCII digits, no time zone or offset, nothing before or after.
//   The fields are the LOCAL calendar time of the process's time zone;
//   seconds are the finest unit kept (a saved instant is truncated towards
//   the past to whole seconds). Years outside 0000-9999 cannot be written in
//   four digits; such a date would read back as bad text, and so does a
//   valid text naming an instant the clock cannot hold (it counts
//   nanoseconds from 1970: roughly the years 1678 to 2262).
//
// Reading converts the local fields back with mktime and tm_isdst = -1, so
// the C library decides whether daylight saving time applies. Consequences:
// in the repeated hour when clocks go back the text is ambiguous and mktime
// picks one of the two instants (a round trip may then come back one hour
// off); a text naming a time inside the skipped hour when clocks go forward
// is normalised by mktime (glibc moves it forward by the DST offset). Every
// other local time round-trips exactly to the second. A change of the
// device's time zone between writing and reading shifts the instant, as the
// text carries no zone.
//
// Text that does not parse (wrong shape, out-of-range field such as month 13
// or 31 April) is treated as absent: GetSavedDate returns the current time
// (cs::localNow()) and logs a warning naming the key and the bad text.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "platform/Preferences.h"

class DateTimeExtension {
public:
    DateTimeExtension() = delete;

    // The game's entry points: the store is cs::preferences().
    static void SaveDate(cs::DateTime _date, std::string_view Key);
    static cs::DateTime GetSavedDate(std::string_view key);

    // The same on a given store (tests).
    static void SaveDate(cs::Preferences& store, cs::DateTime _date, std::string_view Key);
    static cs::DateTime GetSavedDate(const cs::Preferences& store, std::string_view key);

    // The text form above.
    static constexpr std::string_view kPattern = "MM/dd/yyyy HH:mm:ss";
    static std::string FormatDate(cs::DateTime date);
    static std::optional<cs::DateTime> ParseDate(std::string_view text);
};
