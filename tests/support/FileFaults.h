// Faults in the file system calls of this test process, for tests of what the
// file store does when a disk fills up or another program writes a file at
// the wrong moment. The test program defines write(2) and rename(2) itself;
// calls that are not aimed at the store's temporary files (".~zp…") go
// straight through to the C library. POSIX test programs only; not
// thread-safe (the modules run on one thread).
#pragma once

#include <functional>

namespace filefaults {

enum class Fault {
  kNone,
  kNoSpaceOnWrite,   // writing a temporary file fails with ENOSPC
  kNoSpaceOnRename,  // renaming a temporary file over its target fails with ENOSPC
};

// Arms `fault` for every call it applies to until Disarm.
void Arm(Fault fault);
// Runs `action` once, when the store first writes a temporary file: another
// program touching the target while ours is being written.
void DuringTemporaryWrite(std::function<void()> action);
void Disarm();
// How many calls a fault or an action was applied to since the last Arm.
int Hits();

}  // namespace filefaults
