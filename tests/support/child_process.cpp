/*
 * Starts a program with its output and errors on two pipes, and lets a test wait for a line or for
 * the end. pump() is the only reader: it moves bytes from the pipes into output_ and errors_.
 * lineOf() takes whole lines off the front of one buffer, and finish() drains both and returns
 * what is left, so lines already taken are not in its outcome. A positive pid_ means that a child
 * still has to be reaped, and a pipe of -1 has been closed.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace varnelt::test {
namespace {

// The pointers lead into the strings themselves, so the strings must stay alive and unchanged
// while the list is used. The null at the end is how posix_spawnp() finds where the list stops.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> list;
    for (std::string& string : strings) list.push_back(string.data());
    list.push_back(nullptr);
    return list;
}

std::vector<std::string> environmentWith(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        // Variables named in `changes` are left out here and added below with their new value. An
        // empty value therefore removes a variable: {"LANG", ""} leaves the child without LANG.
        if (!changes.contains(variable.substr(0, variable.find('=')))) variables.push_back(variable);
    }
    for (const auto& [name, value] : changes) {
        if (!value.empty()) variables.push_back(name + "=" + value);
    }
    return variables;
}

/// Appends what is there; false at the end.
bool readInto(int descriptor, std::string& text) {
    std::array<char, 4096> chunk;
    const auto count = read(descriptor, chunk.data(), chunk.size());
    // read() returns what the pipe holds without waiting for a full chunk. Zero is the end and a
    // negative count an error, and both give false.
    if (count > 0) text.append(chunk.data(), std::size_t(count));
    return count > 0;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command, const Options& options) {
    int output[2], errors[2];
    // Close-on-exec keeps the pipes' own descriptors out of the new program. The copies made by
    // dup2 below do not carry the flag, so they stay open there.
    if (pipe2(output, O_CLOEXEC) != 0 || pipe2(errors, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    // This comes last because a pipe's end may itself have the number 3, and by now it has been
    // copied to its place.
    if (options.descriptor3 >= 0) posix_spawn_file_actions_adddup2(&actions, options.descriptor3, 3);

    std::vector<std::string> arguments = command;
    std::vector<std::string> variables = environmentWith(options.environment);
    const int failed = posix_spawnp(&pid_, arguments.front().c_str(), &actions, nullptr, pointersTo(arguments).data(),
                                    pointersTo(variables).data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its writing ends, or reading would never come to an end after the
    // child has exited.
    close(output[1]);
    close(errors[1]);
    outputPipe_ = output[0];
    errorPipe_ = errors[0];
    if (failed != 0) {
        pid_ = 0;
        throw std::runtime_error("cannot start " + command.front());
    }
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        // Only a child that finish() has not reaped is ended here, and waiting for it leaves no
        // zombie behind.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (outputPipe_ >= 0) close(outputPipe_);
    if (errorPipe_ >= 0) close(errorPipe_);
}

std::string ChildProcess::lineStartingWith(std::string_view prefix, Duration timeout) {
    return lineOf(output_, prefix, timeout);
}

std::string ChildProcess::errorLineStartingWith(std::string_view prefix, Duration timeout) {
    return lineOf(errors_, prefix, timeout);
}

// With "a\nready 80\nmore" in the buffer and the prefix "ready", "a" moves to seen_, "ready 80" is
// returned and also kept in seen_, and "more" stays for the next call. An empty string means that
// the time ran out or both pipes ended.
std::string ChildProcess::lineOf(std::string& stream, std::string_view prefix, Duration timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        for (std::size_t end; (end = stream.find('\n')) != std::string::npos;) {
            const std::string line = stream.substr(0, end);
            stream.erase(0, end + 1);
            seen_ += line + "\n";
            if (line.starts_with(prefix)) return line;
        }
        // The time left is worked out anew against a fixed deadline, so a program that keeps
        // printing other lines cannot prolong the wait.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !pump(int(left.count()))) return "";
    }
}

ChildProcess::Outcome ChildProcess::finish() {
    // A negative timeout waits without limit, and the loop ends once both pipes are closed. Only
    // then is the child waited for, so it cannot be stuck on a full pipe.
    while (pump(-1)) {
    }
    int status = 0;
    // Clearing pid_ keeps the destructor from signalling a process that has been reaped.
    waitpid(std::exchange(pid_, 0), &status, 0);
    // A child ended by a signal gets 128 plus its number, as in a shell: SIGKILL, 9, gives 137.
    return {.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
            .output = std::exchange(output_, {}),
            .errors = std::exchange(errors_, {})};
}

bool ChildProcess::pump(int timeoutMs) {
    // Both at once, so that a program that fills one pipe never waits for the other to be read.
    std::array<pollfd, 2> pipes{{{outputPipe_, POLLIN, 0}, {errorPipe_, POLLIN, 0}}};
    // poll() skips negative descriptors, so one closed pipe does no harm, but with both closed
    // there is nothing to wait for.
    if (pipes[0].fd < 0 && pipes[1].fd < 0) return false;
    if (poll(pipes.data(), pipes.size(), timeoutMs) <= 0) return false;
    for (pollfd& pipe : pipes) {
        const bool output = pipe.fd == outputPipe_;
        // Any event leads to a read, not just POLLIN, because a closed writing end may report only
        // a hang-up. The read then finds the end and the pipe is closed.
        if (pipe.fd >= 0 && pipe.revents != 0 && !readInto(pipe.fd, output ? output_ : errors_)) {
            close(std::exchange(output ? outputPipe_ : errorPipe_, -1));
        }
    }
    return true;
}

ChildProcess::Outcome ChildProcess::run(const std::vector<std::string>& command, const Options& options) {
    return ChildProcess(command, options).finish();
}

bool endsWithin(pid_t pid, Duration within) {
    const auto running = [pid] {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) return false;
        // A zombie has ended, whether or not anybody has reaped it yet.
        const auto close = line.rfind(')');
        // The state letter stands two places after the last closing bracket, as in "42 (name) S".
        // The search runs from the back because the program's name may contain brackets and spaces
        // itself.
        return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
    };
    const auto end = std::chrono::steady_clock::now() + within;
    // The process is looked at before the clock, so one that has already ended gives true even
    // with no time allowed.
    while (running()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool installed(const std::string& program) {
    // The shell's own lookup decides, by its exit status alone, and what it prints is discarded.
    return std::system(("command -v '" + program + "' >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace varnelt::test
