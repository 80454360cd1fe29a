// An INI-format file on disk (config.ini, the user's flight files), with the
// Windows profile semantics the aircraft files rely on: sections in file
// order, section and key names matched without regard to ASCII case, the first
// match wins, values trimmed of surrounding blanks.
//
// Writes change only the line of the key written (or append the key or the
// section) and keep every other byte of the file; the file is replaced
// atomically, and a write that cannot be done leaves the file untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/FileStore.h"
#include "zentasys/frame/Findings.h"
#include "zentasys/frame/IniText.h"

// <windows.h> maps WriteProfileString onto its win.ini function; in a file
// that sees both headers, ours is meant (include <windows.h> first).
#ifdef WriteProfileString
#undef WriteProfileString
#endif

constexpr size_t kPathChars = 260;          // path buffers, terminator included
constexpr size_t kProfileValueChars = 2048;  // one value read or written

class CProfileFile {
 public:
  // A path longer than 259 characters is not used: the file is then unusable
  // and every read gives its default, every write does nothing.
  explicit CProfileFile(const char* path);

  bool IsUsable() const { return path[0] != '\0'; }

  char path[kPathChars];
  // `path` in UTF-16 from the ANSI code page (Windows-1252 on POSIX hosts);
  // empty when unusable; its last element is always 0.
  wchar_t widePath[kPathChars];
  char value[kProfileValueChars];

  // Set while a ProfileWriteBatch collects this file's writes.
  struct PendingEdit* pending = nullptr;
  // Set while a ProfileReadSession holds this file's text.
  struct ProfileReadState* reading = nullptr;
};

// Reads `file` once when it starts; every read of `file` while it lives looks
// the key up in that text instead of reading the file again, with the same
// rules (first section of a name, names without regard to ASCII case, values
// trimmed). A write into `file` meanwhile ends the session's use: later reads
// go to disk again and see it. Reads inside a write batch see the batch.
//
// With `findings`, the session reports at its start the lines the rules read
// otherwise than they look (ReviewIniText; a whole-file session only), the
// reads what they cannot use as written (a number or boolean that does not
// read as one, an empty number, a number read in part) with the key's line,
// and ReportUnread names the sections and keys nothing read.
//
// With `section`, only the first section of that name is indexed (the other
// sections' lines are not read, only their headers found): reads of it are
// answered from the text, reads of any other section go to disk as without a
// session, Index() holds that section alone (none when the file lacks it) and
// ReportUnread reports on it alone. For a reader of one section of a big file.
class ProfileReadSession {
 public:
  explicit ProfileReadSession(CProfileFile* file, FindingsSink* findings = nullptr, const char* section = nullptr);
  ~ProfileReadSession();
  ProfileReadSession(const ProfileReadSession&) = delete;
  ProfileReadSession& operator=(const ProfileReadSession&) = delete;

  // False when the session could not be made (memory ran out, or another
  // session reads the file): reads then go to disk one by one, as without it.
  bool Active() const { return m_file != nullptr; }
  // How reading the file went at the start (kFailed also when the file is
  // unusable or the session is not active).
  platform::FileReadStatus Status() const;
  // The file's sections and keys; null unless Status() is kRead.
  const ini::Index* Index() const;

  // Every key read through the session, in order, when the file was read
  // (a file that could not be read keeps none: nothing was found to report on).
  struct Lookup {
    std::string section;
    std::string key;
    bool found = false;
    std::string value;  // as read, when found
  };
  const std::vector<Lookup>& Lookups() const;

  // Reports a finding on `key` of `section` (its line when the file has it;
  // the section's line when key is null or missing).
  void Report(FindingKind kind, const char* section, const char* key, std::string message,
              std::string suggestion = std::string());
  // Reports repeated sections, sections no read asked for (with the nearest
  // asked-for name) and keys no read asked for in the sections read.
  void ReportUnread();

 private:
  CProfileFile* m_file;
};

// Reports through the session reading `file`, when it has a findings sink.
void ReportProfileFinding(CProfileFile* file, FindingKind kind, const char* section, const char* key,
                          std::string message, std::string suggestion = std::string());

// Collects every write into `file` made while it lives and puts them on disk
// as one replacement of the file when it ends: a save of many keys lands
// whole or not at all, and the folder sees one change, not one per key.
// The writes are put into the text together, in one pass over it (ini::KeyEdits),
// with the same result as one by one (ini::KeyEdits says where a text of mixed
// line endings may differ). Reads of `file` meanwhile see the
// collected writes (a read puts those collected so far into the text). A write
// in a batch returns false only for what a write refuses whatever the text
// (a name or value that could not be read back, a file that could not be read
// or starts with a UTF-16 mark); true means collected.
class ProfileWriteBatch {
 public:
  explicit ProfileWriteBatch(CProfileFile* file);
  ~ProfileWriteBatch();
  ProfileWriteBatch(const ProfileWriteBatch&) = delete;
  ProfileWriteBatch& operator=(const ProfileWriteBatch&) = delete;

  // Writes what was collected (nothing when nothing changed); false, with the
  // file as it is, when the file could not be read at the start, was written
  // by someone else since (their content is not thrown away), or cannot be
  // replaced now. Later writes go straight to disk again.
  bool Commit();

 private:
  CProfileFile* m_file;
};

// Each operation reads or writes one key of one section. Reads give the
// default when the file, the section or the key is missing.
//
// The INI rules (line endings, comments, repeated sections, quotes) are those
// of ini::FindValue and ini::SetValue in IniText.h; a file saved as UTF-16 or
// as UTF-8 with its mark is read converted to the ANSI code page
// (ini::ToAnsiText), as GetPrivateProfileStringA reads it. Values are read as the
// Windows profile functions return them into a 2048-byte buffer: trimmed,
// a surrounding pair of quotes removed, cut to 2047 characters.
//
// Writes put `key=value` into the first section of the name, creating the
// file or the section when missing; a file whose lines end in CRLF gets CRLF,
// a new file CRLF. False, with the file untouched, when the file is unusable,
// cannot be read or replaced, starts with a UTF-16 byte-order mark (text of
// ours would corrupt it), or when a name or the text could not be read back
// as written (an empty name, a line break, a key starting with ';' or '[' or
// holding '='). Writing the value a key already holds leaves the file as it is.
//
// ReadProfileDouble: a value of "Not found" in any ASCII case gives the
// default; otherwise its leading decimal number, 0 when it has none ("12abc"
// is 12), independent of the C locale; out-of-range magnitudes saturate.
// ReadProfileBool: "true" or "false" in any ASCII case, anything else the default.
// ReadProfileInt: the default when the key is missing or its value is empty;
// otherwise the leading decimal integer after optional blanks and sign, 0 when
// there are no digits (as GetPrivateProfileInt), saturated at the int32 limits.
// WriteProfileInt writes `number` with "%d" through file->value.
bool WriteProfileString(CProfileFile* file, const char* section, const char* key, const char* text);
bool WriteProfileInt(CProfileFile* file, const char* section, const char* key, int32_t number);
double ReadProfileDouble(CProfileFile* file, const char* section, const char* key, double defaultValue);
bool ReadProfileBool(CProfileFile* file, const char* section, const char* key, bool defaultValue);
int32_t ReadProfileInt(CProfileFile* file, const char* section, const char* key, int32_t defaultValue);
// The trimmed value (at most 2047 characters) in file->value, or `defaultValue`.
const char* ReadProfileString(CProfileFile* file, const char* section, const char* key,
                              const char* defaultValue);
// Whether the key is written in the file (its value may be empty).
bool ProfileHasKey(CProfileFile* file, const char* section, const char* key);
// Names of the file's sections in file order, a repeated name as often as it
// stands there, empty names left out. Empty when the file cannot be read.
std::vector<std::string> ReadProfileSectionNames(CProfileFile* file);
