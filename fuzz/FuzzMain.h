#pragma once
// The verdict on one input, shared by the harnesses (FuzzMain.cpp holds
// their common set-up).
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz_main {

// A feeder's complaint stops the run like a crash, keeping the input.
inline void Judge(const std::string& problem) {
    if (problem.empty()) return;
    std::fprintf(stderr, "fuzz: %s\n", problem.c_str());
    std::abort();
}

}  // namespace fuzz_main
