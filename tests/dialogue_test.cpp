// Runs the built tombnoveles as a child process, feeds it exact bytes on
// standard input and checks standard output byte for byte, standard error
// and the exit status. The program may be another platform's build of it,
// started through a launcher (under_test.hpp): the expected texts are written
// once, with LF line ends, and the platform's line end is applied to them.

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bytes.hpp"
#include "child.hpp"
#include "dialogue.hpp"
#include "under_test.hpp"

namespace {

using namespace std::string_literals;

// The command that runs the program with `args`.
std::vector<std::string> program(const std::vector<std::string>& args = {}) {
    std::vector<std::string> command = underTest();
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

// `s` as the program's platform writes it to a text stream: on Windows every
// line feed becomes CR LF.
std::string text(const std::string& s) {
    if (!kCrLf) {
        return s;
    }
    std::string crlf;
    for (const char c : s) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    return crlf;
}

// The standard error that goes with an exit status in a dialogue whose
// standard output is a working pipe.
std::string errorFor(int status) {
    return status == kPrinted ? "" : kInputEnded;
}

void expectRun(const Outcome& got, const std::string& out, int status) {
    EXPECT_FALSE(got.timedOut);
    EXPECT_FALSE(got.overflowed);
    EXPECT_PRED_FORMAT2(sameBytes, got.out, text(out));
    EXPECT_PRED_FORMAT2(sameBytes, got.err, text(errorFor(status)));
    EXPECT_EQ(got.exitCode, status);
}

// Names each case of a table after its `name`.
struct ByName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& c) const {
        return c.param.name;
    }
};

// A failure shows its case by that name too, not as the bytes of its struct.
template <class Case, class = decltype(std::declval<const Case&>().name)>
std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.name;
}

// --- Whole dialogues --------------------------------------------------------

struct Dialogue {
    const char* name;
    std::string input;
    std::string out;
    int status;
};

// Runs that the one-screen table below has too.
const Dialogue kWorkedRun{"WorkedRun", kWorkedIn, kWorkedOut, kPrinted};
const Dialogue kInputEndsBeforeTheCount{"InputEndsBeforeTheCount", "", kOpening + kCount + "\n",
                                        kFailed};
const Dialogue kInputEndsAfterARefusedElement{"InputEndsAfterARefusedElement", "1\nabc\n",
                                              kOpening + kCount + element(1) + element(1) + "\n",
                                              kFailed};

class Dialogues : public testing::TestWithParam<Dialogue> {};

TEST_P(Dialogues, WriteExactlyThisAndEndWithThisStatus) {
    const Dialogue& d = GetParam();
    expectRun(run(program(), d.input), d.out, d.status);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Dialogues,
    testing::Values(
        kWorkedRun, Dialogue{"OneElementRun", kOneElementIn, kOneElementOut, kPrinted},
        Dialogue{"ZeroCount", "0\n", kOpening + kCount, kPrinted},
        Dialogue{"ZeroCountWithCrLf", "0\r\n", kOpening + kCount, kPrinted},
        Dialogue{"ZeroCountAfterRefusals",
                 "x\n\n" + std::to_string(kCountMax + 1) + "\n" + std::to_string(kCountMin - 1) +
                     "\n0\n",
                 kOpening + kCount + kCount + kCount + kCount + kCount, kPrinted},
        Dialogue{"ThreeElementsInOrder", "3\n10\n-4\n" + std::to_string(kElementMax) + "\n",
                 kOpening + kCount + element(1) + element(2) + element(3) + "11\n-3\n" +
                     std::to_string(kElementMax + 1) + "\n",
                 0},
        Dialogue{"CrLfLineEnds", "2\r\n7\r\n-1\r\n",
                 kOpening + kCount + element(1) + element(2) + "8\n0\n", kPrinted},
        Dialogue{"LastLineWithoutLineFeed", "2\n7\n5",
                 kOpening + kCount + element(1) + element(2) + "8\n6\n", kPrinted},
        Dialogue{"LinesAfterTheLastAnswerAreNotRead", "1\n5\n6\nabc\n\n",
                 kOpening + kCount + element(1) + "6\n", kPrinted},
        Dialogue{"RefusedElementAsksForTheSameElement",
                 "2\n1\n" + std::to_string(kElementMax + 1) + "\nx\n2\n",
                 kOpening + kCount + element(1) + element(2) + element(2) + element(2) + "2\n3\n",
                 0},

        // Standard input ends before an acceptable answer: the open prompt
        // line is closed and the run fails.
        kInputEndsBeforeTheCount,
        Dialogue{"InputEndsAfterARefusedCount", "abc\n", kOpening + kCount + kCount + "\n",
                 kFailed},
        Dialogue{"InputEndsAfterTheCount", "2\n", kOpening + kCount + element(1) + "\n", kFailed},
        Dialogue{"CountWithoutLineFeedThenEnd", "1", kOpening + kCount + element(1) + "\n",
                 kFailed},
        Dialogue{"InputEndsAmidTheElements", "3\n1\n2\n",
                 kOpening + kCount + element(1) + element(2) + element(3) + "\n", kFailed},
        kInputEndsAfterARefusedElement,
        // A CR with no LF after it is not a line end, so "0\r" is not "0".
        Dialogue{"ZeroAndCrAtTheVeryEndIsRefused", "1\n0\r",
                 kOpening + kCount + element(1) + element(1) + "\n", kFailed}),
    ByName{});

// Standard output and standard error on one screen, as a terminal or `2>&1`
// shows them: the open prompt line is closed before the error is told.
struct Screen {
    const char* name;
    Stream out;
};

class OneScreen : public testing::TestWithParam<std::tuple<Screen, Dialogue>> {};

TEST_P(OneScreen, ShowsBothStreamsInTheOrderWritten) {
    const auto& [screen, d] = GetParam();
    if (screen.out.kind == Stream::Kind::Terminal && !kTerminalIsTheProgramsOwn) {
        GTEST_SKIP() << "a terminal's bytes are the console's here, not the program's";
    }
    const Outcome got = run(program(), d.input, Stream::pipe(), screen.out);
    EXPECT_FALSE(got.timedOut);
    EXPECT_FALSE(got.overflowed);
    EXPECT_PRED_FORMAT2(sameBytes, got.out, text(d.out + errorFor(d.status)));
    EXPECT_EQ(got.exitCode, d.status);
}

INSTANTIATE_TEST_SUITE_P(Runs, OneScreen,
                         testing::Combine(testing::Values(Screen{"Pipe", Stream::oneScreen()},
                                                          Screen{"Terminal", Stream::terminal()}),
                                          testing::Values(kWorkedRun, kInputEndsBeforeTheCount,
                                                          kInputEndsAfterARefusedElement)),
                         [](const testing::TestParamInfo<OneScreen::ParamType>& c) {
                             return std::string(std::get<0>(c.param).name) +
                                    std::get<1>(c.param).name;
                         });

TEST(Dialogue, AsManyElementsAsTheCountAllows) {
    std::string input = std::to_string(kCountMax) + "\n";
    std::string out = kOpening + kCount;
    std::string results;
    for (int i = 1; i <= kCountMax; ++i) {
        const int value = kElementMin + (i - 1) * ((kElementMax - kElementMin) / (kCountMax - 1));
        input += std::to_string(value) + "\n";
        out += element(i);
        results += std::to_string(value + 1) + "\n";
    }
    const Outcome got = run(program(), input);
    expectRun(got, out + results, kPrinted);
    EXPECT_NE(got.out.find(text(element(kCountMax) + std::to_string(kElementMin + 1) + "\n")),
              std::string::npos)
        << "the results do not follow the last prompt";
}

// A line far longer than any buffer: kept whole, and memory grows for it.
TEST(Dialogue, SixtyFourMebibyteAnswer) {
    const std::string line = std::string(64 << 20, ' ') + "41";
    expectRun(run(program(), "1\n" + line + "\n", Stream::pipe(), Stream::pipe(),
                  std::chrono::seconds(60)),
              kOpening + kCount + element(1) + "42\n", kPrinted);
}

TEST(Dialogue, ArgumentsAreIgnored) {
    expectRun(run(program({"--help", "-5", "0", ""}), kWorkedIn), kWorkedOut, kPrinted);
}

// Answers each question only once its prompt has arrived: a prompt that is
// not flushed before the program waits for input makes this time out.
TEST(Dialogue, EachPromptArrivesBeforeTheProgramWaits) {
    const auto limit = std::chrono::seconds(10);
    Child child(program());
    ASSERT_TRUE(child.waitForOutput(text(kOpening + kCount), limit));
    child.send("2\n");
    ASSERT_TRUE(child.waitForOutput(element(1), limit));
    child.send("41\n");
    ASSERT_TRUE(child.waitForOutput(element(2), limit));
    child.send("abc\n");
    ASSERT_TRUE(child.waitForOutput(element(2) + element(2), limit));
    const Outcome got = child.finish("-7\n", limit);
    expectRun(got, kWorkedOut, kPrinted);
}

// --- Single answers ---------------------------------------------------------

// One answer line (without its line feed) and what it gives: the printed
// result when it is accepted as the only element, or nothing when refused.
// The lines that are refused stand in the table of refusals below, which
// both questions go through.
struct Answer {
    const char* name;
    std::string line;
    std::optional<std::string> result;
};

const std::optional<std::string> kRefused = std::nullopt;

// `line` as the only element's answer: accepted with `result` printed, or,
// where there is none, refused, so that the element is asked for again.
void expectElementAnswer(const std::string& line, const std::optional<std::string>& result) {
    if (result) {
        expectRun(run(program(), "1\n" + line + "\n"),
                  kOpening + kCount + element(1) + *result + "\n", kPrinted);
    } else {
        expectRun(run(program(), "1\n" + line + "\n5\n"),
                  kOpening + kCount + element(1) + element(1) + "6\n", kPrinted);
    }
}

class ElementAnswers : public testing::TestWithParam<Answer> {};

TEST_P(ElementAnswers, AreAcceptedOrAskedAgain) {
    expectElementAnswer(GetParam().line, GetParam().result);
}

// The answers that the user texts give as examples of the answer rule, from
// the fixture, whose word on each lint holds the texts to.
TEST(TextExamples, AreWhatTheProgramDoes) {
    for (const FixtureAnswer& a : kAnswers) {
        SCOPED_TRACE("the answer \"" + std::string(a.line) + "\"");
        expectElementAnswer(a.line,
                            a.accepted ? std::optional(std::to_string(a.value + 1)) : kRefused);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, ElementAnswers,
    testing::Values(Answer{"Lowest", std::to_string(kElementMin), std::to_string(kElementMin + 1)},
                    Answer{"Highest", std::to_string(kElementMax), std::to_string(kElementMax + 1)},
                    Answer{"Zero", "0", "1"}, Answer{"MinusOne", "-1", "0"},
                    Answer{"Negative", "-5", "-4"}, Answer{"Plus", "+7", "8"},
                    Answer{"TrailingText", "5abc", "6"}, Answer{"Blanks", "  42  ", "43"},
                    Answer{"CWhiteSpace", "\t\v\f\r 42", "43"}, Answer{"Decimal", "3.9", "4"},
                    Answer{"Exponent", "1e2", "2"}, Answer{"LeadingZeros", "-00042", "-41"},
                    Answer{"FiveThousandZeros", std::string(5000, '0') + "42", "43"},
                    Answer{"ZeroByteEndsTheNumber", "42\0abc"s, "43"},
                    Answer{"ZeroWithCrLf", "0\r", "1"},
                    Answer{"MegabyteLine", std::string(1 << 20, ' ') + "41", "42"}),
    ByName{});

// A question: its name, its bounds, and whether a run with `line` as its
// answer shows it refused (asked again, then answered so that the run ends).
struct Question {
    const char* name;
    int min;
    int max;
    void (*expectRefused)(const std::string& line);
};

const Question kQuestions[] = {
    {"Count", kCountMin, kCountMax,
     [](const std::string& line) {
         expectRun(run(program(), line + "\n0\n"), kOpening + kCount + kCount, kPrinted);
     }},
    {"Element", kElementMin, kElementMax,
     [](const std::string& line) { expectElementAnswer(line, kRefused); }},
};

// An answer line (without its line feed) that either question refuses,
// made from that question's bounds where it depends on them.
struct Refusal {
    const char* name;
    std::string (*line)(const Question& q);
};

class Refused : public testing::TestWithParam<std::tuple<Question, Refusal>> {};

TEST_P(Refused, IsAskedAgain) {
    const auto& [question, refusal] = GetParam();
    question.expectRefused(refusal.line(question));
}

// A refusal whose line is the same for both questions.
#define REFUSED(name, text)                                     \
    Refusal {                                                   \
        name, [](const Question&) { return std::string(text); } \
    }

INSTANTIATE_TEST_SUITE_P(
    Refusals, Refused,
    testing::Combine(
        testing::ValuesIn(kQuestions),
        testing::Values(
            Refusal{"AboveTheHighest", [](const Question& q) { return std::to_string(q.max + 1); }},
            Refusal{"BelowTheLowest", [](const Question& q) { return std::to_string(q.min - 1); }},
            REFUSED("Empty", ""), REFUSED("Word", "abc"), REFUSED("SignOnly", "-"),
            REFUSED("MinusZero", "-0"), REFUSED("PlusZero", "+0"), REFUSED("DoubleZero", "00"),
            REFUSED("Hex", "0x10"), REFUSED("BlankThenZero", " 0"), REFUSED("ZeroThenBlank", "0 "),
            REFUSED("ZeroAndTwoCrs", "0\r\r"), REFUSED("ZeroThenZeroByte", "0\0"s),
            REFUSED("ZeroByteThenNumber",
                    "\0"
                    "5"s),
            // Numbers beyond the int range saturate instead of wrapping into
            // range, as glibc's atoi would (to 42, and to -1).
            REFUSED("TwoToThe31", "2147483648"), REFUSED("BelowIntMin", "-2147483649"),
            REFUSED("TwoToThe32PlusOne", "4294967297"), REFUSED("WrapsTo42", "4294967338"),
            REFUSED("TwentyNines", "99999999999999999999"),
            REFUSED("MinusTwentyNines", "-99999999999999999999"))),
    [](const testing::TestParamInfo<std::tuple<Question, Refusal>>& c) {
        return std::string(std::get<0>(c.param).name) + "_" + std::get<1>(c.param).name;
    });

// --- Where the platforms differ --------------------------------------------

// Windows' text mode takes a Ctrl-Z byte for the end of the input; elsewhere
// it is an ordinary byte of the line.
struct Ending {
    std::string out;
    int status;
};

struct CtrlZ {
    const char* name;
    std::string input;
    Ending posix;
    Ending windows;
};

class CtrlZBytes : public testing::TestWithParam<CtrlZ> {};

TEST_P(CtrlZBytes, EndTheInputOnlyOnWindows) {
    const CtrlZ& c = GetParam();
    const Ending& d = kCtrlZEndsInput ? c.windows : c.posix;
    expectRun(run(program(), c.input), d.out, d.status);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CtrlZBytes,
    testing::Values(CtrlZ{"FirstByte",
                          "\x1a\n1\n5\n",
                          {kOpening + kCount + kCount + element(1) + "6\n", kPrinted},
                          {kOpening + kCount + "\n", kFailed}},
                    CtrlZ{"AloneOnAnElementLine",
                          "1\n\x1a\n5\n",
                          {kOpening + kCount + element(1) + element(1) + "6\n", kPrinted},
                          {kOpening + kCount + element(1) + "\n", kFailed}},
                    // On Windows "4" is then the last line of the input, without a line feed.
                    CtrlZ{"AfterANumber",
                          "2\n4\x1a\n7\n",
                          {kOpening + kCount + element(1) + element(2) + "5\n8\n", kPrinted},
                          {kOpening + kCount + element(1) + element(2) + "\n", kFailed}}),
    ByName{});

// --- Hostile surroundings ---------------------------------------------------

struct Unreadable {
    const char* name;
    Stream in;
};

class UnreadableInput : public testing::TestWithParam<Unreadable> {};

TEST_P(UnreadableInput, EndsTheRunLikeTheEndOfInput) {
    expectRun(run(program(), "", GetParam().in), kOpening + kCount + "\n", kFailed);
}

INSTANTIATE_TEST_SUITE_P(Inputs, UnreadableInput,
                         testing::Values(Unreadable{"Closed", Stream::closed()},
                                         Unreadable{"DevNull", Stream::file("/dev/null")},
                                         // Every read of a directory fails.
                                         Unreadable{"Directory", Stream::file("/")}),
                         ByName{});

// The parent left standard input non-blocking, and nothing has come yet.
TEST(NonBlockingInput, IsWaitedForOnlyWhereThePlatformDoes) {
    const auto limit = std::chrono::seconds(20);
    Child child(program(), Stream::nonBlockingPipe());
    if (kWaitsOnNonBlockingInput) {
        // It finds nothing there first, and waits; the answer comes after.
        ASSERT_TRUE(child.waitForOutput(text(kOpening + kCount), limit));
        ASSERT_TRUE(child.waitsOnEmptyInput(limit))
            << "the program never showed that it read its empty standard input and waits on it";
        expectRun(child.finish("0\n", limit), kOpening + kCount, kPrinted);
    } else {
        expectRun(child.finishWithInputOpen(limit), kOpening + kCount + "\n", kFailed);
    }
}

struct Unwritable {
    const char* name;
    std::string input;
    Stream out;
    // The program can see that the output fails: false where the platform
    // quietly puts /dev/null in place of a closed descriptor (Node).
    bool seen = true;
};

class UnwritableOutput : public testing::TestWithParam<Unwritable> {};

TEST_P(UnwritableOutput, GoesOnButFailsAtTheEnd) {
    const Unwritable& u = GetParam();
    const Outcome got = run(program(), u.input, Stream::pipe(), u.out);
    EXPECT_FALSE(got.timedOut);
    EXPECT_PRED_FORMAT2(sameBytes, got.err, u.seen ? text(kOutputFailed) : "");
    EXPECT_EQ(got.exitCode, u.seen ? kFailed : kPrinted);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, UnwritableOutput,
    testing::Values(Unwritable{"FullDisk", kWorkedIn, Stream::file("/dev/full")},
                    Unwritable{"FullDiskOnlyPrompts", "0\n", Stream::file("/dev/full")},
                    Unwritable{"Closed", kWorkedIn, Stream::closed(), kClosedOutputSeen}),
    ByName{});

TEST(UnwritableOutput, InputEndingStillSaysSo) {
    const Outcome got = run(program(), "1\n", Stream::pipe(), Stream::file("/dev/full"));
    EXPECT_PRED_FORMAT2(sameBytes, got.err, text(kInputEnded));
    EXPECT_EQ(got.exitCode, kFailed);
}

// The output fails only once the prompts have gone out, as on a disk that
// fills up while the results are written: a file that may grow no larger
// than the prompts, or than the prompts and the first result. The results
// that do not fit are told as a failed output.
struct FillingUp {
    const char* name;
    std::string fits;
};

class OutputThatFillsUp : public testing::TestWithParam<FillingUp> {};

TEST_P(OutputThatFillsUp, FailsTheRunOnceItIsFull) {
    const std::string prompts = kOpening + kCount + element(1) + element(2) + element(2);
    const std::string fits = text(prompts + GetParam().fits);
    const std::string file = temporaryFile();
    const Outcome got = run(program(), kWorkedIn, Stream::pipe(),
                            Stream::file(file, static_cast<off_t>(fits.size())));
    std::ifstream written(file, std::ios::binary);
    const std::string out{std::istreambuf_iterator<char>(written), {}};
    EXPECT_EQ(std::remove(file.c_str()), 0);
    EXPECT_FALSE(got.timedOut);
    EXPECT_PRED_FORMAT2(sameBytes, out, fits);
    EXPECT_PRED_FORMAT2(sameBytes, got.err, text(kOutputFailed));
    EXPECT_EQ(got.exitCode, kFailed);
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputThatFillsUp,
                         testing::Values(FillingUp{"BeforeTheResults", ""},
                                         FillingUp{"AmidTheResults", "42\n"}),
                         ByName{});

// The reader of standard output goes away while the program is answering a
// flood of refused lines that ends in an acceptable count. On POSIX the next
// write raises SIGPIPE, which ends the program. Windows has no SIGPIPE and
// Node ignores it: the writes fail, the dialogue goes to its end and the
// failure is told.
TEST(ReaderGoesAway, DuringAFloodOfRefusedAnswers) {
    std::string bytes;
    for (int i = 0; i < 1000000; ++i) {
        bytes += "abc\n";
    }
    const std::string flood = temporaryFile(bytes + "0\n");
    Child child(program(), Stream::file(flood));
    ASSERT_TRUE(child.waitForOutput(kCount + kCount, std::chrono::seconds(10)));
    child.stopReading();
    const Outcome got = child.finish("", std::chrono::seconds(20));
    EXPECT_EQ(std::remove(flood.c_str()), 0);
    EXPECT_FALSE(got.timedOut);
    EXPECT_EQ(got.signal, kSigpipe ? SIGPIPE : 0);
    EXPECT_EQ(got.exitCode, kSigpipe ? -1 : kFailed);
    EXPECT_PRED_FORMAT2(sameBytes, got.err, kSigpipe ? "" : text(kOutputFailed));
}

}  // namespace
