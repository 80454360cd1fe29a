// Linked into every native test program: any of them may draw, through a
// module or simhost's core, and the leak check at exit must see only what was
// really lost. The handler is registered while statics are made, after the
// sanitizer's own exit check (registered at its start-up, so run last) and
// before any test's statics (destroyed before it runs).
#include <cstdlib>

#include "platform/DrawingCaches.h"

namespace {

const bool kReleasedAtExit = std::atexit(platform::ReleaseDrawingCaches) == 0;

}  // namespace
