/*
 * Builds, fills and tears down the configuration sections that the rest of the module reads.
 * Registrations put factories into a table by slot; the constructor turns each filled slot into a
 * section, and the destructor hands each section back to its slot's factory. Loading then gives
 * the sections their defaults before any value is read, within one reading session of the profile
 * file, and logs what was found. The factory table and the live pointer are globals without a
 * lock.
 */
#include "zentasys/frame/Configuration.h"

#include <exception>
#include <new>
#include <string>

#include "platform/FileStore.h"
#include "platform/Log.h"
#include "zentasys/frame/Folders.h"

namespace {

Configuration* g_live = nullptr;

// Zero before any dynamic initialisation runs, so a registration may come
// first or last among the module's static objects.
ConfigSectionFactory g_factories[kConfigSectionSlotCount];

// Indexed by ConfigSectionSlot, so the names must stay in the enumeration's order, and a new slot
// needs a name here.
const char* const kSlotNames[kConfigSectionSlotCount] = {"Autopilot", "Sound"};

// A failure costs only this section: the exception stops here, and the null result leaves the slot
// empty.
APIConfigBase* Construct(size_t slot) {
  try {
    APIConfigBase* section = g_factories[slot].create();
    if (section == nullptr) platform::Log("no memory for configuration section %s; it is left out", kSlotNames[slot]);
    return section;
  } catch (const std::exception& e) {
    platform::Log("configuration section %s failed to construct (%s); it is left out", kSlotNames[slot], e.what());
  } catch (...) {
    platform::Log("configuration section %s failed to construct; it is left out", kSlotNames[slot]);
  }
  return nullptr;
}

// One line on what the configuration comes from.
void ReportConfigFile(const char* path, platform::FileReadStatus status) {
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

ConfigSectionRegistration::ConfigSectionRegistration(ConfigSectionSlot slot, ConfigSectionFactory factory) noexcept {
  if (slot >= kConfigSectionSlotCount || factory.create == nullptr || factory.destroy == nullptr) return;
  if (g_factories[slot].create != nullptr) return;
  g_factories[slot] = factory;
}

Configuration::Configuration() : file(nullptr), m_sections{} {
  for (size_t slot = 0; slot < kConfigSectionSlotCount; ++slot) {
    if (g_factories[slot].create != nullptr) m_sections[slot] = Construct(slot);
  }
  // Set last, so LiveConfiguration() never hands out a container whose sections are still being
  // built.
  g_live = this;
}

Configuration::~Configuration() {
  delete file;
  file = nullptr;
  // Testing before decrementing lets the unsigned index count down to 0 and stop: two slots are
  // visited as 1, then 0.
  for (size_t slot = kConfigSectionSlotCount; slot-- > 0;) {
    if (m_sections[slot] != nullptr) g_factories[slot].destroy(m_sections[slot]);
    m_sections[slot] = nullptr;
  }
  // A newer container may have taken over; it must stay the live one.
  if (g_live == this) g_live = nullptr;
}

APIConfigBase* Configuration::Section(ConfigSectionSlot slot) const {
  return slot < kConfigSectionSlotCount ? m_sections[slot] : nullptr;
}


void LoadConfiguration(Configuration& configuration, FindingsSink* findings) {
  if (configuration.file == nullptr) configuration.file = new (std::nothrow) CProfileFile(configPath);
  FindingTee collected(findings);
  platform::FileReadStatus status = platform::FileReadStatus::kFailed;
  {
    // config.ini is read once, whatever the number of keys.
    ProfileReadSession session(configuration.file, &collected);
    status = session.Status();
    for (APIConfigBase* section : ConfigSections()) section->SetDefaults();
    for (APIConfigBase* section : ConfigSections()) section->Read(configuration.file);
    // Has to follow every Read, and the session must still be open.
    session.ReportUnread();
  }
  if (configuration.file == nullptr) {
    platform::Log("no memory to open the configuration file; built-in defaults used");
  } else {
    ReportConfigFile(configuration.file->path, status);
  }
  // Sorted before logging because the log is cut at kFindingLogLines: the lines kept are then the
  // first by place.
  collected.list.SortByPlace();
  LogFindings(collected.list.findings);
}

Configuration* LiveConfiguration() { return g_live; }
