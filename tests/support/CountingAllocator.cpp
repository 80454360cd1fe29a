/*
 * Replaces global operator new and delete with malloc and free, so that a test can count
 * allocations and make chosen ones fail. The operators here end in Allocate, which counts first
 * and then asks the rule; the throwing forms turn its null into std::bad_alloc. The count and the
 * rule are plain globals without a lock.
 */
#include "tests/support/CountingAllocator.h"

#include <cstdlib>
#include <new>

namespace {
bool g_counting = false;
long g_allocations = 0;
testalloc::FailureRule g_rule = nullptr;

// Null when the rule fails this allocation.
void* Allocate(std::size_t size, const void* caller, bool nothrow) noexcept {
  if (g_counting) ++g_allocations;
  // A refused allocation has already been counted. The rule must not use new itself, as that would
  // come back here and ask it again.
  if (g_rule != nullptr && g_rule(caller, nothrow)) return nullptr;
  // malloc(0) may give null, which would pass for a failure, so size 0 asks for 1 byte.
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size, const void* caller) {
  void* p = Allocate(size, caller, false);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
}  // namespace

namespace testalloc {

void StartCounting() {
  g_allocations = 0;
  g_counting = true;
}

long StopCounting() {
  g_counting = false;
  return g_allocations;
}

void SetFailureRule(FailureRule rule) { g_rule = rule; }

}  // namespace testalloc

// The address is taken here, not in Allocate, so that the rule sees the code that called new.
void* operator new(std::size_t size) { return AllocateOrThrow(size, __builtin_return_address(0)); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, __builtin_return_address(0)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, __builtin_return_address(0), true);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, __builtin_return_address(0), true);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The deletes a new-expression calls when a constructor throws after a
// nothrow new; without them a sanitizer's own would free our malloc.
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
