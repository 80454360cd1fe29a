#include "platform/SoundTrace.h"

namespace platform {

// The simulator has no sound trace.
bool SoundTraceWanted() { return false; }

void TraceSound(uint32_t, const char*, const char*, int32_t, const char*, const char*) {}

}  // namespace platform
