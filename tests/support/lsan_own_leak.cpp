// Leaks a block allocated here and ends: a leak of the program's own, which the built-in
// suppressions must leave reported.
#include <cstdio>
#include <cstring>

namespace {

int* volatile held = nullptr;

[[gnu::noinline]] void leakOfOurOwn() {
    held = new int[64]{1};
    held = nullptr;
}

// Writes over the stack the leaking call used, so no copy of the pointer is left there.
[[gnu::noinline]] void clearStack() {
    volatile char buffer[4096];
    std::memset(const_cast<char*>(buffer), 0, sizeof buffer);
}

}  // namespace

int main() {
    leakOfOurOwn();
    clearStack();
    std::puts("leaked");
    return 0;
}
