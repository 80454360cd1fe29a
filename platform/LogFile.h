// The module's log file: in the simulator, every line of the module's log
// (platform/Log.h) also goes to a file a user can find, read and send after
// a bad flight, with no debug-output viewer running.
//
// Where it lies: beside the module's own file, named after it with the
// extension ".log" (C:\...\Aircraft\Zenta\panel\zentasys.gau writes
// zentasys.log in that panel folder). Each module writes its own file.
//
// Each open starts a new file and keeps the one before it as
// "<module>.previous.log" (replacing an older one): the simulator unloads and
// reloads gauges at every aircraft change, and a user restarts it after a
// crash, so the load that went wrong is always still there. When the
// previous file cannot be set aside, the new lines are appended to it
// instead of replacing it.
//
// Bounded: a file holds at most kLogFileBytes; the line that would pass the
// bound is replaced by one saying so, and later lines go to the debug output
// only. Lines are "YYYY-MM-DD hh:mm:ss.mmm text" (local time) with CR LF
// endings, each written by one call as it comes, so a crash loses none.
//
// A folder that cannot be written costs the file and nothing else: the lines
// still go to the debug output, and the first of them says why there is no
// file. On POSIX the host keeps the log (the operating-system table's
// writeLog), so these do nothing.
#pragma once

#include <cstddef>

namespace platform {

constexpr size_t kLogFileBytes = 1024 * 1024;

// At module init: opens the file (a no-op while it is open). True when the
// lines now also go to a file.
bool OpenLogFile();
// At module deinit: closes the file; the next OpenLogFile starts a new one.
void CloseLogFile();

}  // namespace platform
