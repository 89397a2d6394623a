/*
 * Starts a program with posix_spawn, exchanges bytes with it over non-blocking descriptors and
 * turns its end into an Outcome. The constructor wires the streams through connect() and leaves
 * the parent's ends in in_, out_ and err_, where -1 means closed or never opened. waitForOutput()
 * and pump() both append to the same outcome_, so output seen during a step-by-step exchange is
 * still there in the final result. finish() and finishWithInputOpen() come last: pump() moves the
 * data and closes the descriptors, then reap() collects the exit status and gives up the pid. A
 * Child dropped before that is killed and reaped by its destructor.
 */
#include "child.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <tuple>
#include <utility>

namespace {

using Clock = Child::Clock;

// Reads errno, so it has to be called before anything else can change it.
[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// For the posix_spawn family, which returns the error number instead of setting errno; the number
// is put into errno so that fail() can report it.
void check(int rc, const char* what) {
    if (rc != 0) {
        errno = rc;
        fail(what);
    }
}

// Resetting to -1 makes a second call harmless, and poll skips an entry with a negative
// descriptor, so a closed stream simply drops out of the loops below.
void closeFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// Milliseconds left until `deadline`, rounded up, never negative.
int msLeft(Clock::time_point deadline) {
    // Rounding up keeps a remainder of 0.3 ms as 1, so that poll does not report a timeout early.
    // The floor of 0 matters too, because poll takes a negative timeout as waiting without end.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<long long>(0, left.count()));
}

// Moves what is readable on `fd` into `into`; closes `fd` at its end.
void drain(int& fd, std::string& into) {
    std::array<char, 65536> buf{};
    // One read per call, at most 65536 bytes; what is left makes the next poll return at once.
    const ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n > 0) {
        into.append(buf.data(), static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        closeFd(fd);
    }
}

// A pseudo-terminal: {the parent's side, the child's side}. Output
// processing is off (no CR before each LF), so that what arrives is what
// the child wrote.
std::pair<int, int> openTerminal() {
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal.
    const int parentEnd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (parentEnd < 0 || ::grantpt(parentEnd) != 0 || ::unlockpt(parentEnd) != 0) {
        fail("posix_openpt");
    }
    std::array<char, 128> name{};
    if (::ptsname_r(parentEnd, name.data(), name.size()) != 0) {
        fail("ptsname_r");
    }
    const int childEnd = ::open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios mode{};
    if (childEnd < 0 || ::tcgetattr(childEnd, &mode) != 0) {
        fail("open terminal");
    }
    // Done before the spawn, so that it holds from the child's first byte: "8\n" arrives as two
    // bytes, not as "8\r\n".
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    if (::tcsetattr(childEnd, TCSANOW, &mode) != 0) {
        fail("tcsetattr");
    }
    return {parentEnd, childEnd};
}

// Connects child descriptor `target` as `s` asks. For a pipe or a terminal,
// returns the parent's end; `childEnd` is closed in the parent after the spawn.
int connect(posix_spawn_file_actions_t& fa, const Stream& s, int target, int& childEnd) {
    const bool reading = target == STDIN_FILENO;
    switch (s.kind) {
        case Stream::Kind::Closed:
            check(posix_spawn_file_actions_addclose(&fa, target), "addclose");
            return -1;
        case Stream::Kind::File:
            // The open takes place in the child during the spawn. Without O_CREAT and O_TRUNC the
            // file has to exist already and keeps its old contents beyond what is written over.
            check(posix_spawn_file_actions_addopen(&fa, target, s.path.c_str(),
                                                   reading ? O_RDONLY : O_WRONLY, 0),
                  "addopen");
            return -1;
        case Stream::Kind::Pipe:
        case Stream::Kind::NonBlockingPipe:
        case Stream::Kind::OneScreen:
        case Stream::Kind::Terminal:
            break;
    }
    int parentEnd = -1;
    if (s.kind == Stream::Kind::Terminal) {
        std::tie(parentEnd, childEnd) = openTerminal();
    } else {
        std::array<int, 2> p{};
        // O_CLOEXEC keeps the parent's ends out of the child. If the child inherited the writing
        // end of its own standard input, it would never see that input end.
        if (::pipe2(p.data(), O_CLOEXEC) != 0) {
            fail("pipe2");
        }
        // p[0] is the reading end and p[1] the writing end, so the parent writes where the child
        // reads and the other way round.
        parentEnd = reading ? p[1] : p[0];
        childEnd = reading ? p[0] : p[1];
    }
    if (s.kind == Stream::Kind::NonBlockingPipe) {
        ::fcntl(childEnd, F_SETFL, O_NONBLOCK);
    }
    // The duplicate made by dup2 does not carry the close-on-exec flag, so exactly the target
    // descriptor survives into the program.
    check(posix_spawn_file_actions_adddup2(&fa, childEnd, target), "adddup2");
    ::fcntl(parentEnd, F_SETFL, O_NONBLOCK);
    return parentEnd;
}

}  // namespace

Child::Child(const std::vector<std::string>& command, const Stream& in, const Stream& out) {
    // A child that ends early must not kill the test through a write to its input.
    if (std::signal(SIGPIPE, SIG_IGN) == SIG_ERR) {
        fail("signal");
    }

    posix_spawn_file_actions_t fa;
    check(posix_spawn_file_actions_init(&fa), "file_actions_init");
    // An entry stays at -1 for a closed stream or a file, and closeFd() then passes over it.
    std::array<int, 3> childEnds{-1, -1, -1};
    in_ = connect(fa, in, STDIN_FILENO, childEnds[0]);
    out_ = connect(fa, out, STDOUT_FILENO, childEnds[1]);
    // File actions run in the order they were added. With a shared screen err_ stays -1, and
    // standard error arrives through out_.
    if (out.kind == Stream::Kind::OneScreen || out.kind == Stream::Kind::Terminal) {
        check(posix_spawn_file_actions_adddup2(&fa, childEnds[1], STDERR_FILENO), "adddup2");
    } else {
        err_ = connect(fa, Stream::pipe(), STDERR_FILENO, childEnds[2]);
    }

    // The child gets the default SIGPIPE action back, as from a shell.
    posix_spawnattr_t attr;
    check(posix_spawnattr_init(&attr), "spawnattr_init");
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    check(posix_spawnattr_setsigdefault(&attr, &defaults), "setsigdefault");
    check(posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF), "setflags");

    std::vector<char*> argv;
    // The pointers lead into the strings of `command`, which outlive the spawn. `command` must not
    // be empty, since its first entry is the path that is run; PATH is not searched.
    std::transform(command.begin(), command.end(), std::back_inserter(argv),
                   [](const std::string& a) { return const_cast<char*>(a.c_str()); });
    argv.push_back(nullptr);

    // A size limit for the child's files is this process's own for the
    // moment of the spawn, which the child inherits, with SIGXFSZ ignored.
    rlimit own{};
    if (::getrlimit(RLIMIT_FSIZE, &own) != 0) {
        fail("getrlimit");
    }
    if (out.sizeLimit > 0) {
        if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR) {
            fail("signal");
        }
        // Only the soft limit is lowered. The hard limit stays as it was, so that an unprivileged
        // process can raise the soft one again after the spawn.
        rlimit limited = own;
        limited.rlim_cur = static_cast<rlim_t>(out.sizeLimit);
        if (::setrlimit(RLIMIT_FSIZE, &limited) != 0) {
            fail("setrlimit");
        }
    }
    // The result is checked only at the end of the constructor, so that the limit, the signal
    // action and the descriptors are put back in order after a failed spawn too.
    const int rc = posix_spawn(&pid_, argv[0], &fa, &attr, argv.data(), environ);
    if (out.sizeLimit > 0 &&
        (::setrlimit(RLIMIT_FSIZE, &own) != 0 || std::signal(SIGXFSZ, SIG_DFL) == SIG_ERR)) {
        fail("setrlimit");
    }
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
    // The parent must let go of the child's ends: while it held a writing end itself, reading out_
    // or err_ would never come to an end.
    for (int& fd : childEnds) {
        closeFd(fd);
    }
    check(rc, "posix_spawn");
}

Child::~Child() {
    closeFd(in_);
    closeFd(out_);
    closeFd(err_);
    // After reap() pid_ is -1 and nothing is signalled, as the number may by then belong to
    // another process.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool Child::waitForOutput(const std::string& tail, Millis limit) {
    const auto deadline = Clock::now() + limit;
    std::string& got = outcome_.out;
    // The size test comes first because the subtraction after it would wrap around for output
    // shorter than `tail`. All output since the start counts, and an empty `tail` is met at once.
    while (got.size() < tail.size() ||
           got.compare(got.size() - tail.size(), tail.size(), tail) != 0) {
        if (out_ < 0) {
            return false;
        }
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, msLeft(deadline)) == 0) {
            return false;
        }
        drain(out_, got);
        if (overflowing()) {
            return false;
        }
    }
    return true;
}

namespace {

// The counts of read calls and of bytes read by process `pid`, from
// /proc/PID/io; {0, 0} where it cannot be read.
std::pair<unsigned long long, unsigned long long> reads(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    unsigned long long calls = 0;
    unsigned long long bytes = 0;
    std::string key;
    unsigned long long value = 0;
    // Each line is a name and a number, such as "syscr: 12"; other names are passed over.
    while (io >> key >> value) {
        if (key == "syscr:") {
            calls = value;
        } else if (key == "rchar:") {
            bytes = value;
        }
    }
    return {calls, bytes};
}

// Whether a thread of process `pid` is blocked in poll (or ppoll) with the
// pipe `pipe` ("pipe:[INODE]") among its descriptors: its syscall file gives
// the call's arguments, the pollfd array and its length, read from the
// process's memory.
bool pollsOn(pid_t pid, const std::string& pipe) {
    const std::string proc = "/proc/" + std::to_string(pid);
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(proc + "/task", error)) {
        std::string wchan;
        std::getline(std::ifstream(task.path() / "wchan"), wchan);
        if (wchan != "do_sys_poll") {
            continue;
        }
        std::ifstream call(task.path() / "syscall");
        long number = 0;
        unsigned long long fds = 0;
        unsigned long long count = 0;
        // The call number is decimal and the arguments are hexadecimal. The bound on the count
        // keeps a misread value from sizing a huge vector.
        if (!(call >> number >> std::hex >> fds >> count) || count == 0 || count > 64) {
            continue;
        }
        std::vector<pollfd> polled(count);
        std::ifstream memory(proc + "/mem", std::ios::binary);
        // In the mem file the offset is the address in the process, so the array is read from
        // where the call's first argument points.
        memory.seekg(static_cast<std::streamoff>(fds));
        if (!memory.read(reinterpret_cast<char*>(polled.data()),
                         static_cast<std::streamsize>(count * sizeof(pollfd)))) {
            continue;
        }
        for (const pollfd& p : polled) {
            // A descriptor that cannot be resolved gives an empty path, which matches no pipe.
            if (std::filesystem::read_symlink(proc + "/fd/" + std::to_string(p.fd), error) ==
                pipe) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool Child::waitsOnEmptyInput(Millis limit) const {
    const auto deadline = Clock::now() + limit;
    struct stat own {};
    if (::fstat(in_, &own) != 0) {
        fail("fstat");
    }
    // Both ends of a pipe share one inode, so the parent's end yields the very name that /proc
    // shows for the child's descriptor 0.
    const std::string pipe = "pipe:[" + std::to_string(own.st_ino) + "]";
    const std::string input = "/proc/" + std::to_string(pid_) + "/fd/0";
    auto last = reads(pid_);
    while (Clock::now() < deadline) {
        std::error_code error;
        if (std::filesystem::read_symlink(input, error) != pipe) {
            return false;
        }
        const auto now = reads(pid_);
        // From 12 calls and 4000 bytes to 13 calls and 4000 bytes, a read came back with nothing;
        // 13 calls and 4096 bytes prove nothing, and the next look starts from there.
        if ((now.first > last.first && now.second == last.second) || pollsOn(pid_, pipe)) {
            return true;
        }
        last = now;
        // A millisecond between looks, so that a read that took nothing
        // seldom shares its interval with one that took something.
        ::usleep(1000);
    }
    return false;
}

void Child::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        pollfd p{in_, POLLOUT, 0};
        ::poll(&p, 1, -1);
        // The pipe may take only part of the bytes, so `sent` marks where the next write goes on.
        // Unlike in pump(), a child that no longer reads is an error here.
        const ssize_t n = ::write(in_, bytes.data() + sent, bytes.size() - sent);
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            fail("write to child");
        }
        sent += static_cast<std::size_t>(std::max<ssize_t>(n, 0));
    }
}

void Child::stopReading() {
    closeFd(out_);
}

Outcome Child::finish(const std::string& input, Millis limit) {
    const auto deadline = Clock::now() + limit;
    const auto lines = static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n'));
    // Four input lines allow 1048576 + 5 * 64 = 1048896 bytes over both outputs. Until this call
    // the plain kCaptureLimit applies, also to waitForOutput().
    captureLimit_ = kCaptureLimit + (lines + 1) * kCapturePerLine;
    pump(input, deadline);
    reap(deadline);
    return outcome_;
}

Outcome Child::finishWithInputOpen(Millis limit) {
    const auto deadline = Clock::now() + limit;
    int input = -1;
    // pump() closes in_ when it has nothing to send, so the descriptor is hidden from it here and
    // closed only after the child has been reaped.
    std::swap(input, in_);
    pump("", deadline);
    reap(deadline);
    closeFd(input);
    return outcome_;
}

void Child::pump(const std::string& input, Clock::time_point deadline) {
    std::size_t sent = 0;
    if (input.empty()) {
        closeFd(in_);
    }
    // All three streams are served in one loop: writing the whole input first could block for ever
    // against a child that is itself stuck on a full output pipe.
    while (in_ >= 0 || out_ >= 0 || err_ >= 0) {
        std::array<pollfd, 3> fds{pollfd{in_, POLLOUT, 0}, pollfd{out_, POLLIN, 0},
                                  pollfd{err_, POLLIN, 0}};
        if (::poll(fds.data(), fds.size(), msLeft(deadline)) == 0) {
            outcome_.timedOut = true;
            break;
        }
        // Testing for any event also catches POLLHUP and POLLERR, so that the write or read that
        // follows finds the end or the error and closes the descriptor.
        if (fds[0].revents != 0) {
            const ssize_t n = ::write(in_, input.data() + sent, input.size() - sent);
            sent += static_cast<std::size_t>(std::max<ssize_t>(n, 0));
            // EPIPE: the child has stopped reading, which it may do.
            if (sent == input.size() || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                closeFd(in_);
            }
        }
        if (fds[1].revents != 0) {
            drain(out_, outcome_.out);
        }
        if (fds[2].revents != 0) {
            drain(err_, outcome_.err);
        }
        if (overflowing()) {
            break;
        }
    }
    closeFd(in_);
    closeFd(out_);
    closeFd(err_);
}

bool Child::overflowing() {
    if (outcome_.out.size() + outcome_.err.size() <= captureLimit_) {
        return false;
    }
    // The pid test matters because kill with -1 would signal every process that this one may
    // signal. The dead child is left for reap() or the destructor to collect.
    if (!outcome_.overflowed && pid_ > 0) {
        ::kill(pid_, SIGKILL);
    }
    outcome_.overflowed = true;
    return true;
}

void Child::reap(Clock::time_point deadline) {
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        // A timeout in pump() leads straight to the kill. The second waitpid blocks, but only
        // until SIGKILL has taken effect.
        if (outcome_.timedOut || Clock::now() >= deadline) {
            outcome_.timedOut = true;
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        ::usleep(1000);
    }
    pid_ = -1;
    // After a timeout exitCode stays -1, even if the child managed to exit normally just before
    // the kill. A child killed for overflowing shows SIGKILL in `signal`.
    if (WIFEXITED(status) && !outcome_.timedOut) {
        outcome_.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome_.signal = WTERMSIG(status);
    }
}

std::string temporaryFile(const std::string& bytes) {
    std::string path = (std::filesystem::temp_directory_path() / "tombnoveles-XXXXXX").string();
    // mkstemp replaces the six X in place, so `path` holds the final name afterwards. Nothing here
    // removes the file; that is left to the caller.
    const int fd = ::mkstemp(path.data());
    if (fd == -1) {
        fail("mkstemp");
    }
    ::close(fd);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

namespace {

// With TOMBNOVELES_SEEDS set to a folder, every input that run() feeds is
// also kept there, one file each, as the seed corpus of fuzz/run.
void keepAsSeed(const std::string& input) {
    const char* dir = std::getenv("TOMBNOVELES_SEEDS");
    if (dir == nullptr) {
        return;
    }
    // Named by the hash of its contents, so an input fed many times is kept once.
    const std::string path =
        std::string(dir) + "/" + std::to_string(std::hash<std::string>{}(input));
    std::ofstream(path, std::ios::binary) << input;
}

}  // namespace

Outcome run(const std::vector<std::string>& command, const std::string& input, const Stream& in,
            const Stream& out, Child::Millis limit) {
    keepAsSeed(input);
    Child child(command, in, out);
    return child.finish(input, limit);
}
