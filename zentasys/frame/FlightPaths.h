// The host's current flight and the file names derived from it. Every
// buffer holds 260 characters with its terminator; a path that would not fit
// is refused (false), never cut, so nothing is read from or written to a
// truncated path.
#pragma once

#include <cstddef>

#include "zentasys/frame/ProfileFile.h"

extern const char kFlightExtension[];  // "flt"

// Asks get_current_flight into `block` (kFlightBlockBytes) and copies the
// path it holds at byte 4 (no extension) into `out`. False, with `out` empty,
// when the host has no such service, gives no path, or a path too long.
bool ReadCurrentFlight(unsigned char* block, char (&out)[kPathChars]);

// Asks get_current_flight into `block` (kFlightBlockBytes) and copies the
// folder of the path it holds, up to and including its last backslash, into
// `out` (empty when the path names no folder). Only the folder has to fit: a
// flight name too long to use still has a usable folder. False, with `out`
// empty, when the host gives no path or the folder would not fit.
bool ReadCurrentFlightFolder(unsigned char* block, char (&out)[kPathChars]);

// `pathNoExt` + "." + "flt".
bool AppendFlightExtension(const char* pathNoExt, char (&out)[kPathChars]);

// `path` cut after its last backslash (empty when it has none).
void FolderOf(const char* path, char (&out)[kPathChars]);

// `a` followed by `b`.
bool JoinPath(const char* a, const char* b, char (&out)[kPathChars]);

// The part of `path` after its last backslash.
const char* FileNamePart(const char* path);

// Equality without regard to ASCII letter case.
bool EqualsIgnoringCase(const char* a, const char* b);
