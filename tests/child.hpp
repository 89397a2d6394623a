// Runs a program as a child process with its standard streams on pipes,
// files or closed, and collects what it writes, with a deadline on every wait.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

// How one standard stream of the child is connected.
struct Stream {
    // NonBlockingPipe: a pipe whose end in the child is non-blocking, as a
    // parent may leave it. For standard output only, OneScreen and Terminal
    // give standard error the same place, so that both arrive in the order
    // they are written, as on one screen: a pipe (as `2>&1` makes it), or a
    // pseudo-terminal whose output processing is off, so that its bytes are
    // the program's own.
    enum class Kind { Pipe, NonBlockingPipe, File, Closed, OneScreen, Terminal };
    Kind kind = Kind::Pipe;
    std::string path;  // for Kind::File
    // For Kind::File, where it is not 0: the largest size that the child may
    // give a file (RLIMIT_FSIZE). A write beyond it fails, as on a disk that
    // fills up, and raises no signal (SIGXFSZ is ignored).
    off_t sizeLimit = 0;

    static Stream pipe() {
        return {};
    }
    static Stream nonBlockingPipe() {
        return {Kind::NonBlockingPipe, {}};
    }
    static Stream file(std::string p, off_t sizeLimit = 0) {
        return {Kind::File, std::move(p), sizeLimit};
    }
    static Stream closed() {
        return {Kind::Closed, {}};
    }
    static Stream oneScreen() {
        return {Kind::OneScreen, {}};
    }
    static Stream terminal() {
        return {Kind::Terminal, {}};
    }
};

// As much of standard output and standard error as a run keeps: a mebibyte,
// and as many bytes for each line of its input as the longest prompt and
// result can take. A child that writes more is killed, so that one that
// writes for ever fails at once instead of filling the memory and the log.
constexpr std::size_t kCaptureLimit = std::size_t{1} << 20U;
constexpr std::size_t kCapturePerLine = 64;

struct Outcome {
    std::string out;          // standard output, when it was a pipe, with
                              // standard error where it shares its place
    std::string err;          // standard error, when it has its own pipe
    int exitCode = -1;        // -1 when the child did not exit normally
    int signal = 0;           // the signal that ended it, if any
    bool timedOut = false;    // it was killed because the deadline passed
    bool overflowed = false;  // it was killed for writing past its capture limit
};

class Child {
public:
    using Millis = std::chrono::milliseconds;
    using Clock = std::chrono::steady_clock;

    // `command` is the program's path followed by its arguments.
    explicit Child(const std::vector<std::string>& command, const Stream& in = Stream::pipe(),
                   const Stream& out = Stream::pipe());
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    Child(Child&&) = delete;
    Child& operator=(Child&&) = delete;

    // Reads standard output until what has arrived so far ends with `tail`.
    // False when the deadline passes or the output closes first.
    bool waitForOutput(const std::string& tail, Millis limit);
    // Waits until the child, with nothing sent to it yet, shows that it has
    // met its standard input empty and waits on it, as Linux's /proc shows
    // the child (which a launcher such as Wine's replaces by exec, so it
    // keeps the pid): a thread of it blocked in poll on the pipe (Wine), or
    // a read of it that took no byte since the last look (Node's runner,
    // which tries again every few milliseconds). False when the deadline
    // passes, or at once where the pipe is no longer its standard input.
    [[nodiscard]] bool waitsOnEmptyInput(Millis limit) const;
    // Writes all of `bytes` to the child's standard input.
    void send(const std::string& bytes);
    // Closes the reading end of the child's standard output: the reader goes away.
    void stopReading();
    // Writes `input`, closes standard input, collects both outputs until they
    // close and waits for the child to end. Past the deadline it is killed.
    Outcome finish(const std::string& input, Millis limit);
    // The same, but standard input stays open, with nothing more to read.
    Outcome finishWithInputOpen(Millis limit);

private:
    void pump(const std::string& input, Clock::time_point deadline);
    void reap(Clock::time_point deadline);
    // Whether what has been captured is past its limit; if so, the child is
    // killed.
    bool overflowing();

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::size_t captureLimit_ = kCaptureLimit;
    Outcome outcome_;
};

// A new file holding `bytes`, with a name of its own in the temporary folder,
// so that suites running at the same time (two clones, two presets) do not
// write over each other's. Its path.
std::string temporaryFile(const std::string& bytes = {});

// Runs `command` once with `input` on a pipe and returns what it did.
Outcome run(const std::vector<std::string>& command, const std::string& input,
            const Stream& in = Stream::pipe(), const Stream& out = Stream::pipe(),
            Child::Millis limit = std::chrono::seconds(20));
