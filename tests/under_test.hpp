// The program that the suite runs, and the facts of its platform.
#pragma once

#include <string>
#include <vector>

#include "platform.hpp"

// The launcher that starts it, if any (such as Wine or qemu-user), then the
// program itself: the one that TOMBNOVELES_UNDER_TEST names where it is set,
// else the one that the build made (under_test.cpp.in).
const std::vector<std::string>& underTest();
