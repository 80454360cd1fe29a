// The configuration container: the host name dictionaries and the sections
// of config.ini, loaded once at module init and constant afterwards.
//
// While a container lives it is the module's configuration: other code
// reaches it through LiveConfiguration() (or ModuleData()->configuration).
#pragma once

#include "zentasys/frame/APIConfigAutopilot.h"
#include "zentasys/frame/APIConfigCommon.h"
#include "zentasys/frame/APIConfigSound.h"
#include "zentasys/frame/ProfileFile.h"

class Configuration {
 public:
  // Constructs the sections in the order Common, Autopilot, Sound and makes
  // this the live configuration.
  Configuration();
  // Frees config.ini's profile file; the sections leave the section list.
  ~Configuration();
  Configuration(const Configuration&) = delete;
  Configuration& operator=(const Configuration&) = delete;

  APIConfigCommon common;
  APIConfigAutopilot autopilot;
  APIConfigSound sound;
  CProfileFile* file;  // config.ini at configPath; made by the first load, null before
};

// Makes config.ini's profile file for configPath if `configuration` has none
// (null when that cannot be allocated: every section then keeps its
// defaults), then SetDefaults on every section in list order, then Read on
// every section in list order.
void LoadConfiguration(Configuration& configuration);

// The newest container still alive, or null.
Configuration* LiveConfiguration();
