#pragma once
// Which addresses the game may hand to the device's browser. The rules live
// with isSafeWebLink (platform/App.cpp); this names what is wrong with a
// refused one, for the log.
#include <string>
#include <string_view>

namespace cs {

// "" for a safe http or https address, otherwise the reason it is refused.
std::string webLinkProblem(std::string_view url);

}  // namespace cs
