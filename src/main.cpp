// tombnoveles: asks how many numbers there are and then each number, and
// prints every number increased by one, one per line.
//
// Every answer is one line of standard input. An answer that is not an
// acceptable integer is met by asking the same question again, silently.
// Exit status: 0 when the results have been printed; 1 when standard input
// ends (or cannot be read) before an acceptable answer, or when a write to
// standard output failed. Both failures are told on standard error.

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

// Writes the prompt `szoveg` and reads lines until one holds an integer
// within min...max (both inclusive), and returns it. The only answer that
// gives zero is the line "0" itself, so that an empty line or a word is not
// taken for zero. The prompt is taken by value, as the routine's own copy;
// every caller builds it as a temporary, which then is the parameter itself,
// so nothing is copied.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
int egeszetBeolvas(std::string szoveg, int min, int max) {
    std::string str;
    while (true) {
        // No flush here: standard input is tied to standard output, so the
        // prompt is flushed before the read waits.
        std::cout << szoveg;
        if (!std::getline(std::cin, str)) {
            std::cout << std::endl;
            std::cerr << "Hiba: a bemenet veget ert." << std::endl;
            std::exit(EXIT_FAILURE);
        }
#ifndef _WIN32
        // A CR directly before the LF is part of the line end. Windows' text
        // mode has dropped it already, so there one more must not go.
        if (!std::cin.eof() && !str.empty() && str.back() == '\r') {
            str.pop_back();
        }
#endif
        // atoi's grammar, but a number beyond the int range saturates instead
        // of being undefined, so that the bounds refuse it.
        const long hosszu = std::strtol(str.c_str(), nullptr, 10);
        const int egesz = static_cast<int>(std::clamp<long>(hosszu, INT_MIN, INT_MAX));
        if (egesz < min || egesz > max) {
            continue;
        }
        if (egesz == 0 && str != "0") {
            continue;
        }
        return egesz;
    }
}

// Fills X[0]...X[N-1], asking for each element by its position from 1.
void tombotBeolvas(const int N, int X[]) {
    std::stringstream szoveg;
    for (int i = 0; i < N; ++i) {
        szoveg.str("");
        szoveg << "Add meg a(z) " << i + 1 << ". elem erteket! :";
        X[i] = egeszetBeolvas(szoveg.str(), -99999, 99999);
    }
}

// Increases every element by one, then prints them, one per line.
void tombErtekeinekNoveleseEsKiiras(const int N, int X[]) {
    for (int i = 0; i < N; ++i) {
        ++X[i];
    }
    for (int i = 0; i < N; ++i) {
        std::cout << X[i] << std::endl;
    }
}

int main() {
    // With libstdc++ (Linux, Windows) the standard streams then buffer on
    // their own instead of going through C stdio a character at a time,
    // which makes a long answer line several times faster to read; libc++
    // (macOS, the web build) reads through C stdio all the same. Nothing
    // that is read or written changes.
    std::ios_base::sync_with_stdio(false);

    const int MaxN = 100;
    int X[MaxN];

    std::cout << "Fuggvennyel tomb elemeinek novelese!" << std::endl;
    const int N = egeszetBeolvas("Add meg N erteket! :", 0, MaxN);
    tombotBeolvas(N, X);
    tombErtekeinekNoveleseEsKiiras(N, X);

    if (!std::cout.flush()) {
        std::cerr << "Hiba: a kimenet irasa nem sikerult." << std::endl;
        return EXIT_FAILURE;
    }
    return 0;
}
