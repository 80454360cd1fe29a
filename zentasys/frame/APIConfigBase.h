// Base of the configuration sections. Constructing a section appends it to
// the process-wide section list; destroying it takes it out again. Loading
// the configuration walks that list twice from its head: SetDefaults on every
// section, then Read on every section, so sections act in construction order.
#pragma once

#include <list>

class CProfileFile;

class APIConfigBase {
 public:
  APIConfigBase();
  APIConfigBase(const APIConfigBase&) = delete;
  APIConfigBase& operator=(const APIConfigBase&) = delete;

  // Stores the section's built-in values; leaves `enabled` as it is.
  virtual void SetDefaults() = 0;
  // Reads the section's keys from `file` (config.ini). A missing file or key
  // keeps the value SetDefaults stored; `file` may be null.
  virtual void Read(CProfileFile* file) = 0;

  bool enabled;  // true from construction; "Enable" of sections that have it

 protected:
  // Not virtual: sections are owned by their concrete type (the container).
  ~APIConfigBase();
};

// The live sections in construction order.
const std::list<APIConfigBase*>& ConfigSections();
