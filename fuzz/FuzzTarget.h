// The entry point every fuzz target defines: libFuzzer calls it with each
// input it makes, ReplayMain.cpp with each file it is given.
#pragma once

#include <cstddef>
#include <cstdint>

// Runs the target on one input; returns 0 (the value libFuzzer expects).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
