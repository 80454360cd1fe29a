// The configuration container: the host name dictionaries and the sections
// of config.ini, loaded once at module init. Every section is a member:
// constructing the container constructs Common, Autopilot and Sound in that
// order, which is the order of the section list (APIConfigBase.h) and so of
// SetDefaults and Read. CGlobal hands each system the section it reads.
//
// Only the autopilot writes into it after loading: its nine tuning
// coefficients, copied from the panel's variables on every Update
// (CSystemAutopilot.h). Nothing re-reads config.ini while the module runs.
#pragma once

#include "zentasys/autopilot/APIConfigAutopilot.h"
#include "zentasys/frame/APIConfigBase.h"
#include "zentasys/frame/APIConfigCommon.h"
#include "zentasys/frame/Findings.h"
#include "zentasys/frame/ProfileFile.h"
#include "zentasys/sound/APIConfigSound.h"

class Configuration {
 public:
  Configuration() = default;
  // Frees config.ini's profile file, then the sections leave the section
  // list in reverse order.
  ~Configuration();
  Configuration(const Configuration&) = delete;
  Configuration& operator=(const Configuration&) = delete;

  APIConfigCommon common;
  APIConfigAutopilot autopilot;
  APIConfigSound sound;
  CProfileFile* file = nullptr;  // config.ini at configPath; made by the first load, null before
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
