// Counts the heap allocations a test program makes while counting is on, and
// makes chosen allocations fail. A program that links CountingAllocator.cpp
// has its global operator new and delete replaced (malloc and free
// underneath); link it into its own program, as it changes them for
// everything in it, modules the program loads included.
#pragma once

namespace testalloc {

// Starts counting from zero.
void StartCounting();
// Stops counting and gives the number of allocations since StartCounting.
long StopCounting();

// Asked, while set, of every allocation with the address it was called from
// and whether it was a nothrow one; true makes it fail (null from a nothrow
// new, std::bad_alloc from the others). Null stops failing.
using FailureRule = bool (*)(const void* caller, bool nothrow);
void SetFailureRule(FailureRule rule);

}  // namespace testalloc
