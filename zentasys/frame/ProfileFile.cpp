#include "zentasys/frame/ProfileFile.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

#include "platform/FileStore.h"
#include "platform/TextCodePage.h"
#include "zentasys/frame/IniText.h"

struct PendingEdit {
  std::string text;
  std::string original;   // the file as the batch read it
  bool existed = false;   // it was there (else it was missing)
  bool readable = false;  // the file could be read (or did not exist) at the start
  bool changed = false;
};

namespace {

constexpr const char kNotFoundText[] = "Not found";

bool IsUtf16Text(const std::string& text) {
  return text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF'));
}

// The file's text, or false when it cannot be used for reading (missing
// files read as "no keys", which is what the callers' defaults are for).
bool LoadText(const CProfileFile* file, std::string* text) {
  if (file == nullptr || !file->IsUsable()) return false;
  if (file->pending != nullptr) {
    if (!file->pending->readable) return false;
    *text = file->pending->text;
    return true;
  }
  return platform::ReadWholeFile(file->path, text) == platform::FileReadStatus::kRead;
}

// The file's current text for an edit, counting a missing file as empty;
// `existed` (when given) tells which it was.
bool LoadTextForEdit(const CProfileFile* file, std::string* text, bool* existed = nullptr) {
  if (file->pending != nullptr) {
    *text = file->pending->text;
    if (existed != nullptr) *existed = file->pending->existed;
    return file->pending->readable;
  }
  switch (platform::ReadWholeFile(file->path, text)) {
    case platform::FileReadStatus::kRead:
      if (existed != nullptr) *existed = true;
      return true;
    case platform::FileReadStatus::kMissing:
      if (existed != nullptr) *existed = false;
      return true;
    case platform::FileReadStatus::kFailed:
      break;
  }
  return false;
}

// Looks the key up and copies its value, cut to the buffer, into file->value.
// False, with file->value untouched, when the key is not there.
bool ReadValue(CProfileFile* file, const char* section, const char* key) {
  if (section == nullptr || key == nullptr) return false;
  std::string text;
  if (!LoadText(file, &text)) return false;
  std::string_view value;
  if (!ini::FindValue(text, section, key, &value)) return false;
  const size_t length = value.size() < kProfileValueChars - 1 ? value.size() : kProfileValueChars - 1;
  std::memcpy(file->value, value.data(), length);
  file->value[length] = '\0';
  return true;
}

void CopyToValue(CProfileFile* file, const char* text) {
  if (text == file->value) return;
  std::snprintf(file->value, sizeof file->value, "%s", text);
}

// file->value may hold a NUL from the file; like the Windows functions, the
// value then ends there.
std::string_view ValueText(const CProfileFile* file) { return std::string_view(file->value); }

}  // namespace

CProfileFile::CProfileFile(const char* filePath) {
  std::memset(path, 0, sizeof path);
  std::memset(widePath, 0, sizeof widePath);
  value[0] = '\0';
  if (filePath == nullptr) return;
  const size_t length = strnlen(filePath, kPathChars);
  if (length >= kPathChars) return;  // a cut path would name another file
  std::memcpy(path, filePath, length + 1);
  platform::AnsiToWide(path, widePath, kPathChars);
  widePath[kPathChars - 1] = L'\0';
}

bool WriteProfileString(CProfileFile* file, const char* section, const char* key, const char* text) {
  if (file == nullptr || !file->IsUsable() || section == nullptr || key == nullptr || text == nullptr) {
    return false;
  }
  try {
    std::string current;
    if (!LoadTextForEdit(file, &current)) return false;
    if (IsUtf16Text(current)) return false;
    std::string changed;
    switch (ini::SetValue(current, section, key, text, &changed)) {
      case ini::EditResult::kUnchanged:
        return true;
      case ini::EditResult::kRefused:
        return false;
      case ini::EditResult::kChanged:
        break;
    }
    if (file->pending != nullptr) {
      file->pending->text.swap(changed);
      file->pending->changed = true;
      return true;
    }
    return platform::ReplaceWholeFile(file->path, changed.data(), changed.size());
  } catch (...) {
    return false;
  }
}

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
    return ini::ParseLeadingDouble(ValueText(file));
  } catch (...) {
    return defaultValue;
  }
}

bool ReadProfileBool(CProfileFile* file, const char* section, const char* key, bool defaultValue) {
  if (file == nullptr) return defaultValue;
  try {
    if (!ReadValue(file, section, key)) {
      file->value[0] = '\0';
      return defaultValue;
    }
    if (ini::EqualsIgnoringAsciiCase(ValueText(file), "true")) return true;
    if (ini::EqualsIgnoringAsciiCase(ValueText(file), "false")) return false;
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
    if (file->value[0] == '\0') return defaultValue;
    return ini::ParseLeadingInt(ValueText(file));
  } catch (...) {
    return defaultValue;
  }
}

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

std::vector<std::string> ReadProfileSectionNames(CProfileFile* file) {
  try {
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
    edit->readable = LoadTextForEdit(file, &edit->text, &edit->existed);
    if (edit->readable) edit->original = edit->text;
  } catch (...) {
    edit->readable = false;
  }
  file->pending = edit;
  m_file = file;
}

ProfileWriteBatch::~ProfileWriteBatch() { Commit(); }

bool ProfileWriteBatch::Commit() {
  if (m_file == nullptr) return true;
  PendingEdit* edit = m_file->pending;
  m_file->pending = nullptr;
  // Someone else may have written the file since the batch read it:
  // replacing it then would throw their content away, so the batch is dropped.
  const bool ok = edit->readable &&
                  (!edit->changed ||
                   platform::ReplaceWholeFileIfUnchanged(m_file->path, edit->text.data(), edit->text.size(),
                                                         edit->existed ? &edit->original : nullptr));
  delete edit;
  m_file = nullptr;
  return ok;
}
