#pragma once
// Application services: external links, quitting, the app's identity and
// keeping the screen awake.
#include <string>
#include <string_view>
#include <vector>

namespace cs {

class AppServices {
public:
    virtual ~AppServices() = default;
    // Opens an http or https address in the device's browser. Anything else
    // is refused and logged; returns whether it was opened.
    virtual bool openLink(std::string_view url) = 0;
    virtual const std::vector<std::string>& openedLinks() const = 0;
    virtual void quit() = 0;
    virtual bool quitRequested() const = 0;
    virtual const std::string& packageId() const = 0;
    virtual void setKeepScreenAwake(bool awake) = 0;
    virtual bool keepScreenAwake() const = 0;
};

// True for a well-formed http:// or https:// address with a host and no
// characters that a shell or a URL handler could misread.
bool isSafeWebLink(std::string_view url);

}  // namespace cs
