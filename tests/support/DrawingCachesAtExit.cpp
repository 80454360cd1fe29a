// Linked into every native test program: any of them may draw, through a
// module or simhost's core, and the leak check at exit must see only what was
// really lost. The handler is registered while statics are made: after the
// sanitizer's exit check (registered at its start-up, so run after ours) and
// before any test runs, so what the tests made, their function-local statics
// included, is gone before the caches are. A namespace-scope static may be
// destroyed after them: keep Cairo objects out of such statics.
#include <cstdlib>

#include "platform/DrawingCaches.h"

namespace {

const bool kReleasedAtExit = std::atexit(platform::ReleaseDrawingCaches) == 0;

}  // namespace
