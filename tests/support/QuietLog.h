#pragma once
// Tests that provoke warnings on purpose keep stderr quiet while they run and
// start from an empty log, so that what they look for is their own.
#include <string>

#include "platform/Log.h"

namespace cs::test {

class QuietLog {
public:
    QuietLog() {
        setLogEcho(false);
        takeLogLines();
    }
    ~QuietLog() {
        takeLogLines();
        setLogEcho(true);
    }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

    // True when a line logged since the last look contains the text; the
    // lines are used up.
    static bool logged(const std::string& part) {
        bool found = false;
        for (const auto& line : takeLogLines()) found = found || line.find(part) != std::string::npos;
        return found;
    }
};

}  // namespace cs::test
