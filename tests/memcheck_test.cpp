// Runs whole dialogues under valgrind's memcheck: any invalid access, use of
// an uninitialised value or leak makes valgrind end with its own status.
// valgrind's own messages go to a file of each run's own, shown where the test
// fails: the program's standard error stays the program's alone, whatever
// valgrind has to say of the build (such as debug information that it cannot
// read).

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bytes.hpp"
#include "child.hpp"
#include "dialogue.hpp"
#include "under_test.hpp"

namespace {

constexpr int kValgrindFound = 99;
// As much of valgrind's log as a failure shows.
constexpr std::size_t kLogShown = std::size_t{64} << 10U;

struct Checked {
    Outcome got;
    std::string log;  // valgrind's own messages
};

Checked memcheck(const std::string& input) {
    const std::string log = temporaryFile();
    std::vector<std::string> command{
        VALGRIND_BIN,        "-q",
        "--log-file=" + log, "--error-exitcode=" + std::to_string(kValgrindFound),
        "--leak-check=full", "--errors-for-leak-kinds=definite,possible"};
    const std::vector<std::string>& program = underTest();
    command.insert(command.end(), program.begin(), program.end());
    Checked checked{run(command, input, Stream::pipe(), Stream::pipe(), std::chrono::seconds(60)),
                    {}};
    std::ifstream file(log, std::ios::binary);
    checked.log.assign(std::istreambuf_iterator<char>(file), {});
    checked.log.resize(std::min(checked.log.size(), kLogShown));
    EXPECT_EQ(std::remove(log.c_str()), 0);
    return checked;
}

TEST(Memcheck, WorkedRun) {
    const Checked c = memcheck(kWorkedIn);
    SCOPED_TRACE("valgrind's log:\n" + c.log);
    EXPECT_PRED_FORMAT2(sameBytes, c.got.err, "");
    EXPECT_EQ(c.got.exitCode, kPrinted);
    EXPECT_PRED_FORMAT2(sameBytes, c.got.out, kWorkedOut);
}

// The run that ends with the input leaves the dialogue from inside it.
TEST(Memcheck, InputEndsAmidTheElements) {
    const Checked c = memcheck("3\n1\n2\n");
    SCOPED_TRACE("valgrind's log:\n" + c.log);
    EXPECT_PRED_FORMAT2(sameBytes, c.got.err, kInputEnded);
    EXPECT_EQ(c.got.exitCode, kFailed);
}

TEST(Memcheck, LongLinesAndAsManyElementsAsTheCountAllows) {
    std::string input = std::string(100000, ' ') + std::to_string(kCountMax) + "\n";
    std::string results;
    for (int i = 1; i <= kCountMax; ++i) {
        input += "abc\n" + std::string(1000, '0') + std::to_string(i) + "\n";
        results += std::to_string(i + 1) + "\n";
    }
    const Checked c = memcheck(input);
    SCOPED_TRACE("valgrind's log:\n" + c.log);
    EXPECT_PRED_FORMAT2(sameBytes, c.got.err, "");
    EXPECT_EQ(c.got.exitCode, kPrinted);
    ASSERT_GE(c.got.out.size(), results.size());
    EXPECT_PRED_FORMAT2(sameBytes, c.got.out.substr(c.got.out.size() - results.size()), results);
}

}  // namespace
