#include "zentasys/frame/ProfileFile.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "platform/FileStore.h"
#include "platform/TextCodePage.h"
#include "zentasys/frame/IniReview.h"
#include "zentasys/frame/IniEdits.h"
#include "zentasys/frame/IniSection.h"
#include "zentasys/frame/IniText.h"

struct PendingEdit {
  std::string original;   // the file as the batch read it
  std::string text;       // with the edits applied so far, once `applied`
  ini::KeyEdits edits;    // collected, not yet in `text`
  bool applied = false;
  bool existed = false;   // it was there (else it was missing)
  bool readable = false;  // the file could be read (or did not exist) at the start
  bool changed = false;

  const std::string& Current() const { return applied ? text : original; }
  // Puts the collected edits into `text`, in one pass over it.
  void Apply() {
    if (edits.Empty()) return;
    std::string next;
    if (edits.Apply(Current(), &next) == ini::EditResult::kChanged) {
      text = std::move(next);
      applied = true;
      changed = true;
    }
    edits.Clear();
  }
};

struct ProfileReadState {
  platform::FileReadStatus status = platform::FileReadStatus::kFailed;
  std::string text;
  ini::Index index;
  // The one section indexed, when the session reads one: reads of others go
  // to disk. Its lines are numbered from lineOffset + 1.
  std::string section;
  uint32_t lineOffset = 0;
  bool stale = false;  // the file was written since: reads go to disk
  FindingsSink* findings = nullptr;
  std::vector<ProfileReadSession::Lookup> lookups;
};

namespace {

constexpr const char kNotFoundText[] = "Not found";

// The session whose text answers reads of `file` now, or null.
ProfileReadState* ActiveSession(const CProfileFile* file) {
  // An open batch takes precedence, so that reads see its uncommitted edits. Once stale, the copy
  // is not used for reads again: nothing clears the flag before the session ends.
  if (file == nullptr || file->reading == nullptr || file->pending != nullptr || file->reading->stale) return nullptr;
  return file->reading;
}

// The same, for a read of `section`: a session of one section answers only for it.
ProfileReadState* ActiveSession(const CProfileFile* file, const char* section) {
  ProfileReadState* state = ActiveSession(file);
  if (state == nullptr || state->section.empty()) return state;
  return ini::EqualsIgnoringAsciiCase(ini::TrimBlanks(section), state->section) ? state : nullptr;
}

void Remember(CProfileFile* file, const char* section, const char* key, const std::string_view* value) {
  ProfileReadState* state = ActiveSession(file, section);
  // Only a read file's lookups are reported on (ReportUnread, the restore's counts).
  if (state == nullptr || state->status != platform::FileReadStatus::kRead) return;
  // Built where it stays; a session reads some dozen keys.
  if (state->lookups.empty()) state->lookups.reserve(32);
  state->lookups.push_back(ProfileReadSession::Lookup{std::string(section), std::string(key), value != nullptr,
                                                      value != nullptr ? std::string(*value) : std::string()});
}

// A finding on the value just read, when a session with a sink reads the file.
void ReportValue(CProfileFile* file, FindingKind kind, const char* section, const char* key,
                 const std::string& message) {
  ProfileReadState* state = ActiveSession(file, section);
  if (state == nullptr || state->findings == nullptr) return;
  ReportProfileFinding(file, kind, section, key, message);
}

// A finding on a number value of which the reading took the leading part
// only, or one beyond its range.
void ReportNumberReadInPart(CProfileFile* file, const char* section, const char* key, bool whole) {
  ProfileReadState* state = ActiveSession(file);
  if (state == nullptr || state->findings == nullptr) return;
  NumberNote note;
  if (!DescribeNumberReadInPart(key, file->value, whole, &note)) return;
  ReportProfileFinding(file, FindingKind::kNumberReadInPart, section, key, std::move(note.message),
                       std::move(note.suggestion));
}

std::string Assignment(const char* key, const CProfileFile* file) {
  return std::string(key) + "=" + file->value;
}

// Six significant digits, for messages only: 0.25 gives "0.25", 1234567 gives "1.23457e+06".
std::string NumberText(double number) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", number);
  return text;
}

// Looks for a byte-order mark, FF FE or FE FF. The writers refuse such a file, because single-byte
// text put into it would garble it.
bool IsUtf16Text(const std::string& text) {
  return text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF'));
}

// The file's text, or false when it cannot be used for reading (missing
// files read as "no keys", which is what the callers' defaults are for).
bool LoadText(const CProfileFile* file, std::string* text) {
  if (file == nullptr || !file->IsUsable()) return false;
  if (file->pending != nullptr) {
    if (!file->pending->readable) return false;
    file->pending->Apply();
    *text = file->pending->Current();
  } else if (platform::ReadWholeFile(file->path, text) != platform::FileReadStatus::kRead) {
    return false;
  }
  ini::ToAnsiText(text);
  return true;
}

// The file's text on disk for an edit, counting a missing file as empty;
// `existed` (when given) tells which it was. (A batch's writes edit the
// batch's own text.)
bool LoadTextForEdit(const CProfileFile* file, std::string* text, bool* existed = nullptr) {
  switch (platform::ReadWholeFile(file->path, text)) {
    case platform::FileReadStatus::kRead:
      if (existed != nullptr) *existed = true;
      return true;
    case platform::FileReadStatus::kMissing:
      if (existed != nullptr) *existed = false;
      return true;
    // Kept apart from a missing file: treating an unreadable file as empty would replace its whole
    // content with the one key being written.
    case platform::FileReadStatus::kFailed:
      break;
  }
  return false;
}

// `text`, cut to the buffer, into file->value.
void SetValue(CProfileFile* file, std::string_view text) {
  const size_t length = text.size() < sizeof file->value - 1 ? text.size() : sizeof file->value - 1;
  // memmove, because `text` may lie inside file->value itself, as when a caller passes part of an
  // earlier result as the default.
  std::memmove(file->value, text.data(), length);
  file->value[length] = '\0';
}

// Looks the key up and copies its value, cut to the buffer, into file->value.
// False, with file->value untouched, when the key is not there.
bool ReadValue(CProfileFile* file, const char* section, const char* key) {
  if (section == nullptr || key == nullptr) return false;
  std::string_view value;
  std::string text;
  if (ProfileReadState* state = ActiveSession(file, section)) {
    const ini::Index::Key* found = state->status == platform::FileReadStatus::kRead ? state->index.Find(section, key)
                                                                                     : nullptr;
    Remember(file, section, key, found != nullptr ? &found->value : nullptr);
    if (found == nullptr) return false;
    value = found->value;
  } else {
    if (!LoadText(file, &text)) return false;
    if (!ini::FindValue(text, section, key, &value)) return false;
  }
  SetValue(file, value);
  return true;
}

void CopyToValue(CProfileFile* file, const char* text) {
  if (text == file->value) return;
  // strnlen stops at the buffer's capacity, so a long text is not scanned to its end.
  SetValue(file, std::string_view(text, strnlen(text, sizeof file->value - 1)));
}

// file->value may hold a NUL from the file; like the Windows functions, the
// value then ends there.
std::string_view ValueText(const CProfileFile* file) { return std::string_view(file->value); }

}  // namespace

// A null or too long path leaves `path` empty. The length check keeps room for the terminator,
// which the copy of length + 1 bytes includes.
CProfileFile::CProfileFile(const char* filePath) {
  std::memset(path, 0, sizeof path);
  std::memset(widePath, 0, sizeof widePath);
  value[0] = '\0';
  if (filePath == nullptr) return;
  const size_t length = strnlen(filePath, kPathChars);
  if (length >= kPathChars) return;  // a cut path would name another file
  std::memcpy(path, filePath, length + 1);
  platform::AnsiToWide(path, widePath, kPathChars);
  // Ends the wide path whatever the conversion wrote.
  widePath[kPathChars - 1] = L'\0';
}

bool WriteProfileString(CProfileFile* file, const char* section, const char* key, const char* text) {
  if (file == nullptr || !file->IsUsable() || section == nullptr || key == nullptr || text == nullptr) {
    return false;
  }
  try {
    // A batch collects its writes and puts them into the text in one pass
    // when it is read or committed: a save writes many keys, and a flight may
    // be megabytes long.
    if (PendingEdit* batch = file->pending) {
      if (!batch->readable || IsUtf16Text(batch->Current())) return false;
      return batch->edits.Set(section, key, text) != ini::EditResult::kRefused;
    }
    std::string current;
    std::string changed;
    if (!LoadTextForEdit(file, &current) || IsUtf16Text(current)) return false;
    const ini::EditResult result = ini::SetValue(current, section, key, text, &changed);
    if (result != ini::EditResult::kChanged) return result == ini::EditResult::kUnchanged;
    if (file->reading != nullptr) file->reading->stale = true;
    return platform::ReplaceWholeFile(file->path, changed.data(), changed.size());
  } catch (...) {
    return false;
  }
}

// Uses file->value as scratch space, so the number's text replaces the last value read, even when
// the write fails.
bool WriteProfileInt(CProfileFile* file, const char* section, const char* key, int32_t number) {
  if (file == nullptr) return false;
  std::snprintf(file->value, 512, "%d", static_cast<int>(number));
  return WriteProfileString(file, section, key, file->value);
}

double ReadProfileDouble(CProfileFile* file, const char* section, const char* key, double defaultValue) {
  if (file == nullptr) return defaultValue;
  try {
    if (!ReadValue(file, section, key)) {
      CopyToValue(file, kNotFoundText);
      return defaultValue;
    }
    if (ini::EqualsIgnoringAsciiCase(ValueText(file), kNotFoundText)) return defaultValue;
    const double number = ini::ParseLeadingDouble(ValueText(file));
    if (!ini::StartsWithNumber(ValueText(file))) {
      ReportValue(file, FindingKind::kValueNotParsed, section, key,
                  file->value[0] == '\0' ? std::string(key) + " is empty; " + NumberText(number) + " is used"
                                         : Assignment(key, file) + " is not a number; " + NumberText(number) +
                                               " is used");
    } else {
      ReportNumberReadInPart(file, section, key, false);
    }
    return number;
  } catch (...) {
    return defaultValue;
  }
}

// Accepts only the words true and false, in any case; "1" or "yes" gives the default. Lights=yes
// with default true reports "Lights=yes is neither true nor false; true is used".
bool ReadProfileBool(CProfileFile* file, const char* section, const char* key, bool defaultValue) {
  if (file == nullptr) return defaultValue;
  try {
    if (!ReadValue(file, section, key)) {
      file->value[0] = '\0';
      return defaultValue;
    }
    if (ini::EqualsIgnoringAsciiCase(ValueText(file), "true")) return true;
    if (ini::EqualsIgnoringAsciiCase(ValueText(file), "false")) return false;
    ReportValue(file, FindingKind::kValueNotParsed, section, key,
                Assignment(key, file) + " is neither true nor false; " + (defaultValue ? "true" : "false") +
                    " is used");
    return defaultValue;
  } catch (...) {
    return defaultValue;
  }
}

int32_t ReadProfileInt(CProfileFile* file, const char* section, const char* key, int32_t defaultValue) {
  if (file == nullptr) return defaultValue;
  try {
    if (!ReadValue(file, section, key)) {
      file->value[0] = '\0';
      return defaultValue;
    }
    if (file->value[0] == '\0') {
      ReportValue(file, FindingKind::kEmptyValue, section, key,
                  std::string(key) + " is empty; " + std::to_string(defaultValue) + " is used");
      return defaultValue;
    }
    const int32_t number = ini::ParseLeadingInt(ValueText(file));
    if (!ini::StartsWithNumber(ValueText(file))) {
      ReportValue(file, FindingKind::kValueNotParsed, section, key,
                  Assignment(key, file) + " is not a whole number; " + std::to_string(number) + " is used");
    } else {
      ReportNumberReadInPart(file, section, key, true);
    }
    return number;
  } catch (...) {
    return defaultValue;
  }
}

// On success the result points at file->value, which the next read or WriteProfileInt on this file
// overwrites, so copy it to keep it. Otherwise the caller's own default comes back uncut, or ""
// for null, while file->value gets a copy cut to the buffer.
const char* ReadProfileString(CProfileFile* file, const char* section, const char* key,
                              const char* defaultValue) {
  const char* fallback = defaultValue != nullptr ? defaultValue : "";
  if (file == nullptr) return fallback;
  try {
    if (ReadValue(file, section, key)) return file->value;
  } catch (...) {
  }
  CopyToValue(file, fallback);
  return fallback;
}

bool ProfileHasKey(CProfileFile* file, const char* section, const char* key) {
  if (file == nullptr || section == nullptr || key == nullptr) return false;
  try {
    if (ProfileReadState* state = ActiveSession(file, section)) {
      return state->status == platform::FileReadStatus::kRead && state->index.Find(section, key) != nullptr;
    }
    std::string text;
    return LoadText(file, &text) && ini::FindValue(text, section, key, nullptr);
  } catch (...) {
    return false;
  }
}

std::vector<std::string> ReadProfileSectionNames(CProfileFile* file) {
  try {
    ProfileReadState* state = ActiveSession(file);
    if (state != nullptr && state->section.empty()) {
      std::vector<std::string> names;
      for (const ini::Index::Section& section : state->index.Sections()) names.emplace_back(section.name);
      return names;
    }
    std::string text;
    if (!LoadText(file, &text)) return {};
    std::vector<std::string> names;
    for (std::string_view name : ini::SectionNames(text)) names.emplace_back(name);
    return names;
  } catch (...) {
    return {};
  }
}

ProfileWriteBatch::ProfileWriteBatch(CProfileFile* file) : m_file(nullptr) {
  if (file == nullptr || !file->IsUsable() || file->pending != nullptr) return;
  PendingEdit* edit = new (std::nothrow) PendingEdit;
  if (edit == nullptr) return;  // writes then go straight to disk, one by one
  try {
    edit->readable = LoadTextForEdit(file, &edit->original, &edit->existed);
  } catch (...) {
    edit->readable = false;
  }
  file->pending = edit;
  m_file = file;
}

// Drops the result; call Commit directly to learn whether the write succeeded.
ProfileWriteBatch::~ProfileWriteBatch() { Commit(); }

bool ProfileWriteBatch::Commit() {
  if (m_file == nullptr) return true;
  PendingEdit* edit = m_file->pending;
  try {
    edit->Apply();
  } catch (...) {
    edit->readable = false;  // no memory for the new text: nothing is written
  }
  m_file->pending = nullptr;
  if (edit->changed && m_file->reading != nullptr) m_file->reading->stale = true;
  // Someone else may have written the file since the batch read it:
  // replacing it then would throw their content away, so the batch is dropped.
  const bool ok = edit->readable &&
                  (!edit->changed ||
                   platform::ReplaceWholeFileIfUnchanged(m_file->path, edit->Current().data(), edit->Current().size(),
                                                         edit->existed ? &edit->original : nullptr));
  delete edit;
  m_file = nullptr;
  return ok;
}

ProfileReadSession::ProfileReadSession(CProfileFile* file, FindingsSink* findings, const char* section)
    : m_file(nullptr) {
  if (file == nullptr || file->reading != nullptr) return;
  ProfileReadState* state = new (std::nothrow) ProfileReadState;
  if (state == nullptr) return;  // reads then go to disk, one by one
  state->findings = findings;
  try {
    if (file->IsUsable()) state->status = platform::ReadWholeFile(file->path, &state->text);
    if (section != nullptr) {
      // A name no section can have would answer for every section: nothing read.
      state->section = std::string(ini::TrimBlanks(section));
      if (state->section.empty()) {
        delete state;
        return;
      }
    }
    if (state->status == platform::FileReadStatus::kRead) {
      std::vector<ini::LostCharacters> lost;
      ini::ToAnsiText(&state->text, findings != nullptr ? &lost : nullptr);
      if (section == nullptr) {
        state->index = ini::Index(state->text);
        if (findings != nullptr) {
          ReviewIniText(state->text, state->index, state->index.RepeatedKeys(), lost, file->path, findings);
        }
      } else {
        ini::SectionHeader header;
        size_t end = 0;
        if (ini::FindSection(state->text, state->section, &header, &end)) {
          const std::string_view text(state->text);
          state->index = ini::Index(text.substr(header.begin, end - header.begin));
          if (findings != nullptr) state->lineOffset = ini::CountLinesBefore(text, header.begin);
        }
      }
    }
  } catch (...) {
    delete state;
    return;
  }
  file->reading = state;
  m_file = file;
}

// Ends the life of what Index() and Lookups() handed out.
ProfileReadSession::~ProfileReadSession() {
  if (m_file == nullptr) return;
  delete m_file->reading;
  m_file->reading = nullptr;
}

platform::FileReadStatus ProfileReadSession::Status() const {
  return m_file != nullptr ? m_file->reading->status : platform::FileReadStatus::kFailed;
}

const ini::Index* ProfileReadSession::Index() const {
  return Status() == platform::FileReadStatus::kRead ? &m_file->reading->index : nullptr;
}

const std::vector<ProfileReadSession::Lookup>& ProfileReadSession::Lookups() const {
  // Gives a detached session something lasting to return a reference to.
  static const std::vector<Lookup> kNone;
  return m_file != nullptr ? m_file->reading->lookups : kNone;
}

void ProfileReadSession::Report(FindingKind kind, const char* section, const char* key, std::string message,
                                std::string suggestion) {
  if (m_file != nullptr) ReportProfileFinding(m_file, kind, section, key, std::move(message), std::move(suggestion));
}

void ProfileReadSession::ReportUnread() {
  const ini::Index* index = Index();
  if (index == nullptr || m_file->reading->findings == nullptr) return;
  try {
    std::vector<std::string_view> sectionsRead;
    for (const Lookup& lookup : Lookups()) {
      if (std::find_if(sectionsRead.begin(), sectionsRead.end(), [&lookup](std::string_view name) {
            return ini::EqualsIgnoringAsciiCase(name, lookup.section);
          }) == sectionsRead.end()) {
        sectionsRead.push_back(lookup.section);
      }
    }
    for (const ini::Index::Section& section : index->Sections()) {
      const std::string name(section.name);
      Finding finding;
      finding.file = m_file->path;
      finding.line = section.line + m_file->reading->lineOffset;
      finding.section = name;
      const bool known = std::find_if(sectionsRead.begin(), sectionsRead.end(), [&section](std::string_view read) {
                           return ini::EqualsIgnoringAsciiCase(read, section.name);
                         }) != sectionsRead.end();
      if (section.repeated) {
        finding.kind = FindingKind::kDuplicateSection;
        finding.message = "a section [" + name + "] stands above; this one's keys are never read";
        m_file->reading->findings->Report(std::move(finding));
        continue;
      }
      if (!known) {
        finding.kind = FindingKind::kUnknownSection;
        finding.message = "section [" + name + "] is not one the module reads; its keys are never read";
        finding.suggestion = NearestName(section.name, sectionsRead);
        m_file->reading->findings->Report(std::move(finding));
        continue;
      }
      std::vector<std::string_view> keysRead;
      for (const Lookup& lookup : Lookups()) {
        if (ini::EqualsIgnoringAsciiCase(lookup.section, section.name)) keysRead.push_back(lookup.key);
      }
      for (size_t k = section.firstKey; k < section.firstKey + section.keyCount; ++k) {
        const ini::Index::Key& key = index->Keys()[k];
        const bool read = std::find_if(keysRead.begin(), keysRead.end(), [&key](std::string_view r) {
                            return ini::EqualsIgnoringAsciiCase(r, key.name);
                          }) != keysRead.end();
        if (read) continue;
        Finding unknown;
        unknown.kind = FindingKind::kUnknownKey;
        unknown.file = m_file->path;
        unknown.line = key.line + m_file->reading->lineOffset;
        unknown.section = name;
        unknown.key = std::string(key.name);
        unknown.value = std::string(key.value);
        unknown.message = "key " + unknown.key + " is not one of [" + name + "]; it is never read";
        unknown.suggestion = NearestName(key.name, keysRead);
        m_file->reading->findings->Report(std::move(unknown));
      }
    }
  } catch (...) {
  }
}

void ReportProfileFinding(CProfileFile* file, FindingKind kind, const char* section, const char* key,
                          std::string message, std::string suggestion) {
  if (file == nullptr || file->reading == nullptr || file->reading->findings == nullptr) return;
  ProfileReadState* state = file->reading;
  try {
    Finding finding;
    finding.kind = kind;
    finding.file = file->path;
    finding.section = section != nullptr ? section : "";
    finding.key = key != nullptr ? key : "";
    if (state->status == platform::FileReadStatus::kRead) {
      if (const ini::Index::Key* found = key != nullptr ? state->index.Find(finding.section, key) : nullptr) {
        finding.line = found->line + state->lineOffset;
        finding.value = std::string(found->value);
      } else if (const ini::Index::Section* place = state->index.FindSection(finding.section)) {
        finding.line = place->line + state->lineOffset;
      }
    }
    finding.message = std::move(message);
    finding.suggestion = std::move(suggestion);
    state->findings->Report(std::move(finding));
  } catch (...) {
  }
}
