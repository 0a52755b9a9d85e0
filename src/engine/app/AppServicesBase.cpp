/*
 * Checks a link, records it and passes it to the overridable launch(), with refused addresses made
 * printable for the log.
 */
#include "engine/app/AppServicesBase.h"

#include <cstdio>

#include "platform/LinkRules.h"
#include "platform/Log.h"

namespace cs {

std::string printableLink(std::string_view url) {
    constexpr std::size_t kMaxShown = 160;
    std::string out;
    for (char c : url.substr(0, kMaxShown)) {
        // Where char is signed, a UTF-8 byte such as 0xc3 would be negative and wrongly pass the
        // control-character test below.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    if (url.size() > kMaxShown) out += "...";
    return out;
}

bool RecordingAppServices::openLink(std::string_view url) {
    const std::string problem = webLinkProblem(url);
    if (!problem.empty()) {
        logWarning("refused to open link '" + printableLink(url) + "': " + problem);
        return false;
    }
    // Recorded before launching, so a link whose launch fails still appears in openedLinks().
    links_.emplace_back(url);
    logInfo("opening link " + links_.back());
    return launch(links_.back());
}

void RecordingAppServices::setKeepScreenAwake(bool awake) {
    awake_ = awake;
    applyKeepScreenAwake(awake);
}

}  // namespace cs
