// The configuration container: the host name dictionaries and the sections
// of config.ini, loaded once at module init and constant afterwards.
//
// While a container lives it is the module's configuration: other code
// reaches it through LiveConfiguration() (or ModuleData()->configuration).
//
// The frame owns the dictionaries (APIConfigCommon); every other section
// belongs to the subsystem that reads it and joins the container with one
// namespace-scope registration in the file that defines it:
//
//   const ConfigSectionRegistration kJoin(kSoundSectionSlot, SectionFactoryOf<APIConfigSound>());
//
// and an accessor of its own that casts the slot back (AutopilotConfig(),
// SoundConfig()). As with the systems (CSystems.h), the slot fixes the order
// whatever the order of static initialisation, and programs link every
// object of the module so that no registration is dropped. A slot nobody
// registered, or whose section could not be allocated, stays null.
#pragma once

#include <cstddef>
#include <new>

#include "zentasys/frame/APIConfigBase.h"
#include "zentasys/frame/APIConfigCommon.h"
#include "zentasys/frame/Findings.h"
#include "zentasys/frame/ProfileFile.h"

// The sections after Common, in construction (and reading) order.
enum ConfigSectionSlot : size_t { kAutopilotSectionSlot, kSoundSectionSlot, kConfigSectionSlotCount };

// Makes and destroys one section. Sections have no virtual destructor, so
// the one who knows the concrete type destroys it.
struct ConfigSectionFactory {
  APIConfigBase* (*create)();  // null when it cannot be allocated
  void (*destroy)(APIConfigBase* section);
};

template <typename Section>
constexpr ConfigSectionFactory SectionFactoryOf() {
  return ConfigSectionFactory{[]() -> APIConfigBase* { return new (std::nothrow) Section(); },
                              [](APIConfigBase* section) { delete static_cast<Section*>(section); }};
}

// Puts `factory` into `slot`. One registration per slot: a later one for a
// slot already taken, an out-of-range slot or an incomplete factory is ignored.
class ConfigSectionRegistration {
 public:
  ConfigSectionRegistration(ConfigSectionSlot slot, ConfigSectionFactory factory) noexcept;
};

class Configuration {
 public:
  // Constructs Common, then every registered section in slot order (so the
  // section list reads Common, Autopilot, Sound), and makes this the live
  // configuration. A section whose constructor throws or cannot be allocated
  // is left out and reported in the module's log.
  Configuration();
  // Frees config.ini's profile file, then destroys the sections in reverse
  // order; they leave the section list.
  ~Configuration();
  Configuration(const Configuration&) = delete;
  Configuration& operator=(const Configuration&) = delete;

  // The section in `slot`, or null.
  APIConfigBase* Section(ConfigSectionSlot slot) const;

  APIConfigCommon common;
  CProfileFile* file;  // config.ini at configPath; made by the first load, null before

 private:
  APIConfigBase* m_sections[kConfigSectionSlotCount];
};

// Makes config.ini's profile file for configPath if `configuration` has none
// (null when that cannot be allocated: every section then keeps its
// defaults), then SetDefaults on every section in list order, then Read on
// every section in list order. Reports in the module's log whether the file
// was read or is missing (defaults used). The file is read once; what the
// sections cannot use (values that do not parse, empty values, values out of
// range, unknown or repeated sections and keys) goes to `findings` when given
// and, at most kFindingLogLines lines of it, into the module's log.
void LoadConfiguration(Configuration& configuration, FindingsSink* findings = nullptr);

// The newest container still alive, or null.
Configuration* LiveConfiguration();
