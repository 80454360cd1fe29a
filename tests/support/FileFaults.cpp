/*
 * Defines write and rename for the whole program, so that calls on the store's temporary files can
 * fail or set off an action. Arm and DuringTemporaryWrite set globals that the two functions look
 * at on each call; what they do not fail goes on to the next definition, found with dlsym. Disarm
 * clears the fault and the action but keeps the hit count, so it can still be read afterwards.
 */
#include "support/FileFaults.h"

#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace filefaults {
namespace {

Fault g_fault = Fault::kNone;
std::function<void()> g_duringWrite;
int g_hits = 0;
bool g_inAction = false;

bool IsStoreTemporary(const char* path) { return path != nullptr && strstr(path, "/.~zp") != nullptr; }

bool FdIsStoreTemporary(int fd) {
  char link[64];
  char target[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  // readlink writes no terminating zero, so one byte is kept back for it.
  const ssize_t length = readlink(link, target, sizeof target - 1);
  if (length <= 0) return false;
  target[length] = '\0';
  return IsStoreTemporary(target);
}

template <typename Fn>
Fn Next(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

void Arm(Fault fault) {
  g_fault = fault;
  g_hits = 0;
}

void DuringTemporaryWrite(std::function<void()> action) {
  g_duringWrite = std::move(action);
  g_hits = 0;
}

void Disarm() {
  g_fault = Fault::kNone;
  g_duringWrite = nullptr;
}

int Hits() { return g_hits; }

}  // namespace filefaults

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  using namespace filefaults;
  static const auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
  if ((g_fault == Fault::kNoSpaceOnWrite || (g_duringWrite && !g_inAction)) && fd > 2 && FdIsStoreTemporary(fd)) {
    ++g_hits;
    if (g_fault == Fault::kNoSpaceOnWrite) {
      errno = ENOSPC;
      return -1;
    }
    g_inAction = true;
    // Taken out and cleared before it is called, so it runs once; a temporary file written from
    // inside it goes straight through.
    const std::function<void()> action = std::move(g_duringWrite);
    g_duringWrite = nullptr;
    action();
    g_inAction = false;
  }
  return real(fd, data, size);
}

extern "C" int rename(const char* from, const char* to) {
  using namespace filefaults;
  static const auto real = Next<int (*)(const char*, const char*)>("rename");
  if (g_fault == Fault::kNoSpaceOnRename && IsStoreTemporary(from)) {
    ++g_hits;
    errno = ENOSPC;
    return -1;
  }
  return real(from, to);
}
