/*
 * Starts the X server with the write end of a pipe as descriptor 3 and blocks until the server has
 * written its display number there. The constructor leaves either a display such as ":5" or an
 * error text, so callers check ready() first. command() only builds an argument list; whoever runs
 * it must keep this object alive, because the destructor stops the server.
 */
#include "support/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace cs::test {

namespace {

constexpr const char* kServer = "/usr/bin/Xvfb";
// The server writes its display number to this descriptor.
constexpr int kNumberFd = 3;
constexpr int kStartTimeoutMs = 20000;

// Reads one line from fd, waiting at most timeoutMs in all.
std::string readLine(int fd, int timeoutMs) {
    std::string line;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, timeoutMs) > 0) {
        char c = 0;
        if (read(fd, &c, 1) != 1) break;
        if (c == '\n') return line;
        line += c;
    }
    // A line cut short by a timeout or end of file is dropped, so half a number is not taken for a
    // display.
    return {};
}

}  // namespace

bool VirtualDisplay::available() { return access(kServer, X_OK) == 0; }

VirtualDisplay::VirtualDisplay(const std::vector<std::string>& serverArguments) {
    int number[2];
    if (pipe(number) != 0) {
        error_ = "no pipe for the display number";
        return;
    }
    std::vector<std::string> argv{kServer, "-displayfd", std::to_string(kNumberFd), "-screen", "0", "1280x720x24",
                                  "-nolisten", "tcp"};
    argv.insert(argv.end(), serverArguments.begin(), serverArguments.end());
    // These pointers refer to the strings in argv, which must be complete by now and stay
    // unchanged until the spawn.
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end is closed first: it may be the very number the write
    // end is to take.
    posix_spawn_file_actions_addclose(&actions, number[0]);
    posix_spawn_file_actions_adddup2(&actions, number[1], kNumberFd);
    // With a pipe on 4 and 5, 5 is copied to 3 and then closed. If the write end is 3 already,
    // closing it would take away the server's only way to report.
    if (number[1] != kNumberFd) posix_spawn_file_actions_addclose(&actions, number[1]);
    // The server's start-up chatter is not the test's.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, kServer, &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // With this copy closed, a server that dies early ends the read at once instead of using up
    // the timeout.
    close(number[1]);
    const std::string line = pid_ > 0 ? readLine(number[0], kStartTimeoutMs) : std::string();
    close(number[0]);
    // The pid is tested first because a failed spawn leaves the line empty too. A server that
    // started but stayed silent keeps its pid, so the destructor still ends it.
    if (pid_ <= 0)
        error_ = std::string("cannot start ") + kServer;
    else if (line.empty())
        error_ = std::string(kServer) + " did not report a display within 20 s";
    else
        display_ = ":" + line;
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

std::vector<std::string> VirtualDisplay::command(const std::vector<std::string>& settings,
                                                 const std::vector<std::string>& program) const {
    // env replaces itself with the program, so the pid ChildProcess holds is the program's own.
    // Later assignments win, which lets a setting override the two given here.
    std::vector<std::string> argv{"/usr/bin/env", "DISPLAY=" + display_, "LIBGL_ALWAYS_SOFTWARE=1"};
    argv.insert(argv.end(), settings.begin(), settings.end());
    argv.insert(argv.end(), program.begin(), program.end());
    return argv;
}

}  // namespace cs::test
