// The floor for the prompt storm: only the I/O that the dialogue needs. It
// reads standard input line by line through a buffer and, before each read
// of a line, writes one prompt to standard output with a system call of its
// own, as tombnoveles flushes each prompt before it waits for the answer.
#include <unistd.h>

#include <cstring>
#include <string>

#include "dialogue.hpp"

namespace {

bool writePrompt() {
    static const std::string prompt = element(1);
    return ::write(STDOUT_FILENO, prompt.data(), prompt.size()) ==
           static_cast<ssize_t>(prompt.size());
}

}  // namespace

int main() {
    static char buf[1 << 16];
    ssize_t have = 0;
    ssize_t pos = 0;
    if (!writePrompt()) {
        return 1;
    }
    for (;;) {
        if (pos == have) {
            have = ::read(STDIN_FILENO, buf, sizeof buf);
            pos = 0;
            if (have <= 0) {
                return 0;
            }
        }
        const void* lf = std::memchr(buf + pos, '\n', static_cast<size_t>(have - pos));
        if (lf == nullptr) {
            pos = have;
            continue;
        }
        pos = static_cast<const char*>(lf) - buf + 1;
        if (!writePrompt()) {
            return 1;
        }
    }
}
