// A program with a planted fault, built only with the sanitizers: scripts/test.sh --all runs it
// to prove that a finding of either sanitizer fails the run. "heap" reads freed memory,
// "overflow" overflows a signed integer.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const char* fault = argc > 1 ? argv[1] : "heap";
    volatile int big = argc > 2 ? std::atoi(argv[2]) : INT_MAX;
    if (std::strcmp(fault, "overflow") == 0) {
        const int sum = big + 1;
        std::printf("%d\n", sum);
    } else {
        char* freed = static_cast<char*>(std::malloc(8));
        std::free(freed);
        std::printf("%d\n", static_cast<volatile char*>(freed)[0]);
    }
    return 0;
}
