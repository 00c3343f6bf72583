// A piece of code, or a program, run in a child process of the test's own:
// its standard input fed, its output and error collected, on pipes or on a
// terminal of its own (a pseudo-terminal), with a time limit; how it ended.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

struct RunResult {
    std::string out; // on a terminal: all it showed there
    std::string err;
    int exitCode = -1; // exit code, or 128 + signal
    int signal = 0;    // the signal it died of, 0 when it exited
    long maxRssKb = 0; // peak memory
    bool timedOut = false;
};

struct RunOptions {
    std::map<std::string, std::string> env; // set (value) or unset (empty value "\x01")
    std::string workDir;                    // empty: the current folder
    double timeoutSeconds = 20;             // for finish(), from its call
    // Standard input, output and error on one terminal of its own instead of
    // three pipes; the child leads a session with that terminal.
    bool terminal = false;
    bool closeStdin = false; // start with standard input at its end
    // Standard output and error closed (not open at all) when the child starts.
    bool closeStdout = false;
    bool closeStderr = false;
    std::string stdoutFile; // standard output goes to this file instead (e.g. /dev/full)
    std::string stdinFile;  // standard input comes from this file instead
};

inline const std::string unsetVariable = "\x01";

// A child process running `body` with the options' environment, folder and
// standard descriptors. A body that returns ends the child with exit code 0;
// one that throws, with 125. Nothing of the test's own exit work runs there.
// The destructor kills a child still running.
class Child {
  public:
    explicit Child(const std::function<void()>& body, const RunOptions& options = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    // The terminal's side of the test (its master), open until the destructor;
    // -1 without RunOptions::terminal.
    int terminal() const { return terminal_; }

    // Writes to its standard input (on a terminal: types); false when it
    // does not take it all.
    bool send(std::string_view text);
    // Ends its standard input (not on a terminal).
    void closeInput();
    // Reads its output until `text` has appeared in it, `seconds` at most.
    bool waitFor(std::string_view text, double seconds = 5);
    // What it has written so far.
    const std::string& output() const { return result_.out; }

    // Writes `input` and ends its standard input (not on a terminal), collects
    // its output and error until it closes them or the time limit passes
    // (then kills it), and waits for its end. Once only.
    RunResult finish(const std::string& input = "");

  private:
    bool readInto(int& fd, std::string& sink);
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1, terminal_ = -1;
    double timeoutSeconds_;
    RunResult result_;
};

// Runs `body` in a child fed with `input` and returns how it ended.
RunResult runInChild(const std::function<void()>& body, const std::string& input,
                     const RunOptions& options = {});

// Replaces the child with the program argv[0] (found on PATH) given argv;
// where it cannot be started the child ends with exit code 127.
[[noreturn]] void execProgram(const std::vector<std::string>& argv);
