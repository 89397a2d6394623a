// What the program says (tests/dialogue.txt) and the bounds it keeps, for
// every test.
#pragma once

#include <string>

#include "dialogue_texts.hpp"

// The bounds of the count and of each element, both inclusive.
constexpr int kMaxCount = 100;
constexpr int kLowest = -99999;
constexpr int kHighest = 99999;

const std::string kOpening = kOpeningText;
const std::string kCount = kCountText;
const std::string kInputEnded = kInputEndedText;
const std::string kOutputFailed = kOutputFailedText;

// The prompt for element number `i`, counted from 1.
inline std::string element(int i) {
    std::string prompt = kElementText;
    return prompt.replace(prompt.find("%d"), 2, std::to_string(i));
}

// The dialogue that a person typing 2, 41, abc and -7 has.
const std::string kWorkedIn = kWorkedInText;
const std::string kWorkedOut = kWorkedOutText;
