/*
 * Tracks every live configuration section in a list built on first use, so sections constructed
 * during static initialisation find it ready.
 */
#include "zentasys/frame/APIConfigBase.h"

namespace {
std::list<APIConfigBase*>& Sections() {
  static std::list<APIConfigBase*> sections;
  return sections;
}
}  // namespace

APIConfigBase::APIConfigBase() : enabled(true) { Sections().push_back(this); }

APIConfigBase::~APIConfigBase() { Sections().remove(this); }

const std::list<APIConfigBase*>& ConfigSections() { return Sections(); }
