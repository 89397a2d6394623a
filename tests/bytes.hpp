// Compares what a program wrote with what was expected, and where they
// differ, says so in a message of bounded size: both sizes, the offset of the
// first difference, and a short excerpt of each around it, so that a program
// that writes megabytes, or for ever, still fails with a readable message.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

// `s` from `from`, at most `length` bytes, as a C string literal would show
// them.
inline std::string excerpt(const std::string& s, std::size_t from, std::size_t length) {
    std::string shown = from > 0 ? "..." : "";
    shown += '"';
    for (std::size_t i = from; i < std::min(s.size(), from + length); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '"' || c == '\\') {
            shown += '\\';
            shown += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            constexpr char kHex[] = "0123456789abcdef";
            shown += "\\x";
            shown += kHex[c >> 4U];
            shown += kHex[c & 0xfU];
        } else {
            shown += static_cast<char>(c);
        }
    }
    shown += '"';
    if (from + length < s.size()) {
        shown += "...";
    }
    return shown;
}

// For EXPECT_PRED_FORMAT2(sameBytes, got, expected).
inline testing::AssertionResult sameBytes(const char* gotExpression, const char* expectedExpression,
                                          const std::string& got, const std::string& expected) {
    if (got == expected) {
        return testing::AssertionSuccess();
    }
    const auto mismatch = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
    const auto at = static_cast<std::size_t>(mismatch.first - got.begin());
    constexpr std::size_t kBefore = 80;
    constexpr std::size_t kShown = 240;
    const std::size_t from = at > kBefore ? at - kBefore : 0;
    return testing::AssertionFailure()
           << gotExpression << " is not " << expectedExpression << ": " << got.size()
           << " bytes where " << expected.size() << " were expected, the first difference at byte "
           << at << ".\n  got:      " << excerpt(got, from, kShown)
           << "\n  expected: " << excerpt(expected, from, kShown);
}
