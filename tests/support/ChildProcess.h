#pragma once
// Runs the game binary as a child process and talks to it line by line
// (the automation protocol).
#include <string>
#include <sys/types.h>
#include <vector>

#include <nlohmann/json.hpp>

namespace cs::test {

class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& argv);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool running() const { return pid_ > 0; }
    // Sends one line and reads one line back ("" on end of output).
    std::string request(const std::string& line);
    nlohmann::json command(const nlohmann::json& cmd);
    void closeInput();
    // Waits for the process to end; returns its exit code (-1 if killed).
    int wait();

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string buffer_;
};

}  // namespace cs::test
