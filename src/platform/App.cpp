#include "platform/App.h"

#include <cctype>

namespace cs {

bool isSafeWebLink(std::string_view url) {
    std::string_view rest;
    if (url.rfind("https://", 0) == 0)
        rest = url.substr(8);
    else if (url.rfind("http://", 0) == 0)
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.size() > 2048) return false;
    // The host: letters, digits, dots, hyphens and an optional port.
    const auto hostEnd = rest.find_first_of("/?#");
    const std::string_view host = rest.substr(0, hostEnd);
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':') return false;
    // The rest: printable ASCII without spaces, quotes or shell metacharacters.
    for (char c : rest) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) return false;
        switch (c) {
            case '"': case '\'': case '`': case '\\': case '<': case '>': case '|': case ';':
            case '$': case '{': case '}': case '^':
                return false;
            default: break;
        }
    }
    return true;
}

}  // namespace cs
