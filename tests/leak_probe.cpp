// A program that leaks, on purpose: LeakSanitizer must report it, which shows
// that the sanitizer build's leak detection is on (LeakSanitizerReports).

namespace {
// Through a volatile pointer, so that the compiler cannot drop the allocation.
int* volatile kept = nullptr;
}  // namespace

int main() {
    kept = new int[100];  // NOLINT(cppcoreguidelines-owning-memory)
    kept = nullptr;
    return 0;
}
