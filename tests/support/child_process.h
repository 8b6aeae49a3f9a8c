#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/time/duration.h"

namespace varnelt::test {

struct ChildOptions {
    /// Changes to this process's environment. An empty value takes a variable away.
    std::map<std::string, std::string> environment;
    /// Handed to the program as its descriptor 3, when there is one.
    int descriptor3 = -1;
};

/// A program that a test started, with its standard output and error in pipes. It is ended when this object goes.
class ChildProcess {
public:
    using Options = ChildOptions;

    struct Outcome {
        /// As the shell has it: 128 and the signal's number for a program that a signal ended.
        int status = 0;
        std::string output;
        std::string errors;
    };

    /// Looks `command`'s program up in $PATH, unless it names a file. Throws if it cannot start.
    explicit ChildProcess(const std::vector<std::string>& command, const Options& options = {});
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t pid() const { return pid_; }

    /// The next line of its output that starts with `prefix`; the lines before it are passed over. Empty when none
    /// comes in time.
    std::string lineStartingWith(std::string_view prefix, Duration timeout = 10s);
    /// The same, of its standard error.
    std::string errorLineStartingWith(std::string_view prefix, Duration timeout = 10s);
    /// All the lines that it has written so far, for a failure's message.
    const std::string& seen() const { return seen_; }

    /// Waits for it to end by itself.
    Outcome finish();

    /// Runs a program to its end.
    static Outcome run(const std::vector<std::string>& command, const Options& options = {});

private:
    std::string lineOf(std::string& stream, std::string_view prefix, Duration timeout);
    /// Reads what either pipe has, waiting up to `timeoutMs` (-1 for ever). False once nothing more can come.
    bool pump(int timeoutMs);

    pid_t pid_ = 0;
    int outputPipe_ = -1;
    int errorPipe_ = -1;
    /// What has come and not been taken yet.
    std::string output_;
    std::string errors_;
    std::string seen_;
};

/// Whether the process `pid` ends, or has ended, within `within`: a zombie that nobody has reaped counts as ended.
bool endsWithin(pid_t pid, Duration within);

/// Whether `program` is in $PATH.
bool installed(const std::string& program);

}  // namespace varnelt::test
