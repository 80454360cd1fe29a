// The sound engine's trace for a host that follows the cockpit sound (the
// stand-in host's traceSound, host/OsTable.h). The simulator takes none:
// on Windows, and where the host's table is too old to hold the field,
// SoundTraceWanted answers false and TraceSound does nothing.
#pragma once

#include <cstdint>

namespace platform {

// Whether the host takes the trace; asked before building what is traced.
bool SoundTraceWanted();

// One trigger of the definition `section` (host::SoundTraceAction); `stopped`
// the waves of its stop list it stopped, joined by ';'.
void TraceSound(uint32_t action, const char* section, const char* wave, int32_t levelCb, const char* variables,
                const char* stopped);

}  // namespace platform
