// Counts the heap allocations a test program makes while counting is on. A
// program that links CountingAllocator.cpp has its global operator new and
// delete replaced (malloc and free underneath); link it into its own program,
// as it changes them for everything in it.
#pragma once

namespace testalloc {

// Starts counting from zero.
void StartCounting();
// Stops counting and gives the number of allocations since StartCounting.
long StopCounting();

}  // namespace testalloc
