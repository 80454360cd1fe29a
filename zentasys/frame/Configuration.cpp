#include "zentasys/frame/Configuration.h"

#include <new>

#include "zentasys/frame/Folders.h"

namespace {
Configuration* g_live = nullptr;
}  // namespace

Configuration::Configuration() : file(nullptr) { g_live = this; }

Configuration::~Configuration() {
  delete file;
  file = nullptr;
  if (g_live == this) g_live = nullptr;
}

void LoadConfiguration(Configuration& configuration) {
  if (configuration.file == nullptr) configuration.file = new (std::nothrow) CProfileFile(configPath);
  for (APIConfigBase* section : ConfigSections()) section->SetDefaults();
  for (APIConfigBase* section : ConfigSections()) section->Read(configuration.file);
}

Configuration* LiveConfiguration() { return g_live; }
