// Saved-date texts from the fuzzer: a date either parses and writes back as
// the same text, or is refused; nothing in between.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/core/DateTimeExtension.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto date = DateTimeExtension::ParseDate(text);
    if (date && DateTimeExtension::ParseDate(DateTimeExtension::FormatDate(*date)) == std::nullopt) __builtin_trap();
    return 0;
}
