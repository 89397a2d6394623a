// What the program says, the bounds it keeps and its runs (tests/dialogue.json),
// for every test.
#pragma once

#include <string>

#include "dialogue_texts.hpp"

const std::string kOpening = kOpeningText;
const std::string kCount = kCountText;
const std::string kInputEnded = kInputEndedText;
const std::string kOutputFailed = kOutputFailedText;

// The exit statuses: the results printed; the input ended early, or the
// output failed.
constexpr int kPrinted = kStatusPrinted;
constexpr int kFailed = kStatusFailed;

// The prompt for element number `i`, counted from 1.
inline std::string element(int i) {
    std::string prompt = kElementText;
    return prompt.replace(prompt.find("%d"), 2, std::to_string(i));
}

// The dialogue that a person typing 2, 41, abc and -7 has, and the one with a
// single element that the manual feeds from a pipe.
const std::string kWorkedIn = kWorkedInText;
const std::string kWorkedOut = kWorkedOutText;
const std::string kOneElementIn = kOneElementInText;
const std::string kOneElementOut = kOneElementOutText;
