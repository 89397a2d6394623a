// Runs whole dialogues under valgrind's memcheck: any invalid access, use of
// an uninitialised value or leak makes valgrind end with its own status.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "child.hpp"
#include "dialogue.hpp"
#include "under_test.hpp"

namespace {

constexpr int kValgrindFound = 99;

Outcome memcheck(const std::string& input) {
    std::vector<std::string> command{
        VALGRIND_BIN, "-q", "--error-exitcode=" + std::to_string(kValgrindFound),
        "--leak-check=full", "--errors-for-leak-kinds=definite,possible"};
    command.insert(command.end(), kUnderTest.begin(), kUnderTest.end());
    return run(command, input, Stream::pipe(), Stream::pipe(), std::chrono::seconds(60));
}

TEST(Memcheck, WorkedRun) {
    const Outcome got = memcheck(kWorkedIn);
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(got.exitCode, 0);
    EXPECT_EQ(got.out, kWorkedOut);
}

// The run that ends with the input leaves the dialogue from inside it.
TEST(Memcheck, InputEndsAmidTheElements) {
    const Outcome got = memcheck("3\n1\n2\n");
    EXPECT_EQ(got.err, kInputEnded);
    EXPECT_EQ(got.exitCode, 1);
}

TEST(Memcheck, LongLinesAndHundredElements) {
    std::string input = std::string(100000, ' ') + std::to_string(kMaxCount) + "\n";
    std::string results;
    for (int i = 1; i <= kMaxCount; ++i) {
        input += "abc\n" + std::string(1000, '0') + std::to_string(i) + "\n";
        results += std::to_string(i + 1) + "\n";
    }
    const Outcome got = memcheck(input);
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(got.exitCode, 0);
    EXPECT_EQ(got.out.substr(got.out.size() - results.size()), results);
}

}  // namespace
