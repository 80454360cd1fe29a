// Whole-file reads and atomic whole-file replacement, for small text files
// (profile files) that must never be seen half-written.
//
// Paths are in the host's form (backslash-separated, ANSI, NUL-ended); the
// POSIX back-end turns each backslash into a slash before touching the file
// system. Nothing here throws; allocation failure is a failed read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class FileReadStatus {
  kRead,     // `*contents` holds every byte of the file
  kMissing,  // no such file (or no such folder): a write may create it
  kFailed,   // there is something at the path but it cannot be read as a file
};

// Files larger than this are not read (kFailed): no profile file comes near it.
constexpr size_t kFileStoreMaxBytes = 64u * 1024u * 1024u;

// What the file system says of a file without reading it: its size and its
// last-write time (in the system's own units: only compared for equality;
// some file systems keep it to 2 s, so equal times do not prove equal files).
struct FileStamp {
  uint64_t sizeBytes = 0;
  uint64_t lastWrite = 0;
};

// The file system's clock now, in the units of FileStamp::lastWrite (the
// system's wall clock, as the file system stamps writes with it), and how
// many of those units make a second. A stamp's last write is later than a
// reading of this clock when the file was written after it, give or take the
// file system's resolution (up to 2 s on FAT volumes).
uint64_t FileClockNow();
uint64_t FileClockTicksPerSecond();

// kRead with `*stamp` filled, kMissing when there is no such file, kFailed
// when the path names no regular file or cannot be examined.
FileReadStatus ReadFileStamp(const char* hostPath, FileStamp* stamp);

// One regular file directly in a folder, with its stamp.
struct FolderEntryStamp {
  std::string name;  // without folder
  FileStamp stamp;
};

// The regular files directly in `hostFolder` (with or without its closing
// backslash), with their stamps, sorted by name; subfolders are left out.
// False, `*entries` empty, when the folder cannot be listed.
bool ReadFolderStamps(const char* hostFolder, std::vector<FolderEntryStamp>* entries);

// Reads the whole file. `*contents` is empty unless kRead.
FileReadStatus ReadWholeFile(const char* hostPath, std::string* contents);

// Replaces the file with `size` bytes of `data`, or creates it. The bytes go
// into a temporary file in the same folder, which is flushed to disk and then
// renamed over the file, so readers see the old or the new file, never a part.
// False when the file cannot be written: the folder is missing or unwritable,
// the path names no regular file (e.g. a folder, or runs through a regular
// file), the existing file is read-only to this process or (Windows) held
// open by another program without sharing. Then the file is as it was and no
// temporary file is left. A symbolic link is written through to the file it
// names. An existing file keeps its permission bits, and its owner where this
// process may give it (POSIX), or its attributes (Windows: ReplaceFile, which
// also keeps security and creation time where the file system supports it).
bool ReplaceWholeFile(const char* hostPath, const char* data, size_t size);

// As ReplaceWholeFile, but only while the file is as the caller last read it:
// holding exactly `*expected`, or missing when `expected` is null. The file is
// compared once more after the new content is written and just before it
// takes the file's place, so a file the simulator rewrote meanwhile keeps the
// simulator's content (false, no temporary file left).
bool ReplaceWholeFileIfUnchanged(const char* hostPath, const char* data, size_t size,
                                 const std::string* expected);

}  // namespace platform
