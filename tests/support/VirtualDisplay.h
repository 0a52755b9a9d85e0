#pragma once
// A private X server (Xvfb) for one test. The server picks a free display
// number itself and reports it once it takes connections, so tests running
// side by side never race for a number or draw on each other's server.
#include <sys/types.h>

#include <string>
#include <vector>

namespace cs::test {

class VirtualDisplay {
public:
    // Whether Xvfb is installed at all.
    static bool available();
    // A 1280x720 screen of 24-bit colour; extra server arguments follow.
    explicit VirtualDisplay(const std::vector<std::string>& serverArguments = {});
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // The server is up and its display number is known.
    bool ready() const { return !display_.empty(); }
    // What went wrong starting it, when it is not ready.
    const std::string& error() const { return error_; }
    // Runs a program on this display with Mesa's software rasteriser: the
    // command line for ChildProcess, with extra environment settings
    // ("NAME=value") put first.
    std::vector<std::string> command(const std::vector<std::string>& settings,
                                     const std::vector<std::string>& program) const;

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
};

}  // namespace cs::test
