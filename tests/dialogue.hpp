// What the program says and the bounds it keeps, written once for every test.
#pragma once

#include <string>

// The bounds of the count and of each element, both inclusive.
constexpr int kMaxCount = 100;
constexpr int kLowest = -99999;
constexpr int kHighest = 99999;

const std::string kOpening = "Fuggvennyel tomb elemeinek novelese!\n";
const std::string kCount = "Add meg N erteket! :";
const std::string kInputEnded = "Hiba: a bemenet veget ert.\n";
const std::string kOutputFailed = "Hiba: a kimenet irasa nem sikerult.\n";

// The prompt for element number `i`, counted from 1.
inline std::string element(int i) {
    return "Add meg a(z) " + std::to_string(i) + ". elem erteket! :";
}

// The dialogue that a person typing 2, 41, abc and -7 has.
const std::string kWorkedIn = "2\n41\nabc\n-7\n";
const std::string kWorkedOut =
    kOpening + kCount + element(1) + element(2) + element(2) + "42\n-6\n";
