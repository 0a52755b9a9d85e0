/*
 * Decides whether a web address may be opened, and says in words why not. webLinkProblem() checks
 * the scheme, the length, the characters and then the host and port, and returns the first problem
 * found; an empty text means none, which isSafeWebLink() turns into true. The path, query and
 * fragment are checked for characters only.
 */
#include "platform/App.h"

#include <cctype>
#include <string>

#include "platform/LinkRules.h"

namespace cs {

namespace {

constexpr std::size_t kMaxLinkLength = 2048;

// Characters a shell, a desktop launcher or a URL handler could read as
// something other than part of the address.
bool isRiskyCharacter(char c) {
    switch (c) {
        case '"': case '\'': case '`': case '\\': case '<': case '>': case '|': case ';':
        case '$': case '{': case '}': case '^':
            return true;
        default:
            return false;
    }
}

std::string characterProblem(std::string_view url) {
    for (char c : url) {
        // Where char is signed, bytes above 0x7f would be negative and miss the range tests, hence
        // the conversion.
        const auto u = static_cast<unsigned char>(c);
        if (u == ' ') return "it contains a space";
        if (u < 0x20 || u == 0x7f) return "it contains a control character (a line break or similar)";
        if (u > 0x7f) return "it contains a character outside plain ASCII (percent-encode it)";
        if (isRiskyCharacter(c)) return std::string("it contains the character '") + c + "'";
    }
    return {};
}

bool isHostLabel(std::string_view label) {
    // DNS allows at most 63 characters in a label. Refusing empty labels also catches doubled,
    // leading and trailing dots.
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    return true;
}

// Expects the part between the scheme and the path. User names and bracketed IPv6 addresses are
// refused, since '@' and brackets fit neither a label nor a port.
std::string hostProblem(std::string_view authority) {
    if (authority.empty()) return "it has no host";
    std::string_view host = authority;
    if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        const std::string_view port = authority.substr(colon + 1);
        // The order matters: std::stoi is reached only with one to five digits, so it can neither
        // throw nor overflow. A port of 70000 gets that far and fails the last test.
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos ||
            std::stoi(std::string(port)) > 65535)
            return "its port '" + std::string(port) + "' is not a number from 0 to 65535";
    }
    if (host.empty()) return "it has no host";
    std::size_t start = 0;
    // The bound includes size() so that a final dot is noticed: "a." leaves start at 2, giving an
    // empty label that is refused.
    while (start <= host.size()) {
        const auto dot = host.find('.', start);
        const std::string_view label = host.substr(start, dot == std::string_view::npos ? host.npos : dot - start);
        if (!isHostLabel(label))
            return "its host '" + std::string(host) + "' is not made of letters, digits, hyphens and dots";
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return {};
}

}  // namespace

std::string webLinkProblem(std::string_view url) {
    std::string_view rest;
    if (url.rfind("https://", 0) == 0)
        rest = url.substr(8);
    else if (url.rfind("http://", 0) == 0)
        rest = url.substr(7);
    else
        return "only http:// and https:// addresses are opened";
    if (url.size() > kMaxLinkLength) return "it is longer than " + std::to_string(kMaxLinkLength) + " characters";
    if (std::string problem = characterProblem(url); !problem.empty()) return problem;
    // The host part ends at the first slash, question mark or hash; without one, all the rest is
    // taken.
    return hostProblem(rest.substr(0, rest.find_first_of("/?#")));
}

bool isSafeWebLink(std::string_view url) { return webLinkProblem(url).empty(); }

}  // namespace cs
