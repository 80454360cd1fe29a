/*
 * Passes sound events to the host's traceSound function; when the host has none, TraceSound does
 * nothing, so calling it without asking SoundTraceWanted first is harmless.
 */
#include "platform/SoundTrace.h"

#include "platform/posix/BoundOsTable.h"

namespace platform {

bool SoundTraceWanted() { return OsFunction(&host::OsTable::traceSound) != nullptr; }

void TraceSound(uint32_t action, const char* section, const char* wave, int32_t levelCb, const char* variables,
                const char* stopped) {
  auto trace = OsFunction(&host::OsTable::traceSound);
  if (trace != nullptr) trace(OsContext(), action, section, wave, levelCb, variables, stopped);
}

}  // namespace platform
