/*
 * Fills the configuration's sections from config.ini within a single read session and gathers the
 * findings in a local list as well as the caller's sink. The log gets its lines only after the
 * session has closed: first where the values came from, then the findings sorted by place.
 */
#include "zentasys/frame/Configuration.h"

#include <new>
#include <string>

#include "platform/FileStore.h"
#include "platform/Log.h"
#include "zentasys/frame/Folders.h"

namespace {

// One line on what the configuration comes from.
void ReportConfigFile(const char* path, platform::FileReadStatus status) {
  // Tested before the status, because the messages further down print the path.
  if (path == nullptr || path[0] == '\0') {
    platform::Log("no configuration file (its folder is unknown or its path too long); built-in defaults used");
    return;
  }
  switch (status) {
    case platform::FileReadStatus::kRead:
      platform::Log("configuration read from %s", path);
      return;
    case platform::FileReadStatus::kMissing:
      platform::Log("no configuration file at %s; built-in defaults used", path);
      return;
    case platform::FileReadStatus::kFailed:
      break;
  }
  platform::Log("configuration file %s cannot be read; built-in defaults used", path);
}

}  // namespace

Configuration::~Configuration() {
  delete file;
  file = nullptr;
}

void LoadConfiguration(Configuration& configuration, FindingsSink* findings) {
  // A repeated load reuses the existing file object.
  if (configuration.file == nullptr) configuration.file = new (std::nothrow) CProfileFile(configPath);
  FindingTee collected(findings);
  platform::FileReadStatus status = platform::FileReadStatus::kFailed;
  {
    // config.ini is read once, whatever the number of keys.
    ProfileReadSession session(configuration.file, &collected);
    // Copied out because the session ends with this block and the report below still needs it.
    status = session.Status();
    // A separate pass, so a key that is absent keeps its default whatever Read does.
    for (APIConfigBase* section : ConfigSections()) section->SetDefaults();
    for (APIConfigBase* section : ConfigSections()) section->Read(configuration.file);
    session.ReportUnread();
  }
  if (configuration.file == nullptr) {
    platform::Log("no memory to open the configuration file; built-in defaults used");
  } else {
    ReportConfigFile(configuration.file->path, status);
  }
  collected.list.SortByPlace();
  LogFindings(collected.list.findings);
}

