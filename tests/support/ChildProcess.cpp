/*
 * Runs a program with its standard input and output on two pipes, and trades newline-ended
 * messages with it. A JSON command travels as one plain line, and output beyond the first newline
 * waits in a buffer for the next request. The descriptors and the pid use -1 for "none", so a
 * second close of the input or a second wait does nothing.
 */
#include "support/ChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace cs::test {

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // If the child kept this copy of its own input's write end, closeInput() could not give it an
    // end of file.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
    // Holds for the whole test program: writing to a child that has ended then fails, and
    // request() returns "" instead of the signal ending the tests.
    signal(SIGPIPE, SIG_IGN);
}

ChildProcess::~ChildProcess() {
    closeInput();
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        wait();
    }
    if (fromChild_ >= 0) close(fromChild_);
}

std::string ChildProcess::request(const std::string& line) {
    const std::string data = line + "\n";
    if (toChild_ < 0 || write(toChild_, data.data(), data.size()) != static_cast<ssize_t>(data.size())) return {};
    // The buffer is searched before reading, as one read may bring several lines: from "a\nb\n"
    // this call returns "a" and the next finds "b" without blocking.
    for (;;) {
        const auto nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string answer = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return answer;
        }
        char chunk[4096];
        const ssize_t n = read(fromChild_, chunk, sizeof chunk);
        if (n <= 0) return {};
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

nlohmann::json ChildProcess::command(const nlohmann::json& cmd) {
    const std::string answer = request(cmd.dump());
    if (answer.empty()) return nlohmann::json{{"ok", false}, {"error", "no answer"}};
    return nlohmann::json::parse(answer, nullptr, false);
}

void ChildProcess::closeInput() {
    if (toChild_ >= 0) close(toChild_);
    toChild_ = -1;
}

int ChildProcess::wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    // Once reaped, the number may go to another process, so the destructor must not signal it.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace cs::test
