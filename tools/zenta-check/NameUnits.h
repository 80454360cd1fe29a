// What the host defines of the names the manual's tables list: the unit and
// range of a token or aircraft variable, the value of a key event, and where
// that is written down. Only names whose unit a source gives (or that the
// example aircraft, the modules or the tests use) have an entry; the tables
// say "not given" for the rest.
#pragma once

#include <string>

struct NameUnit {
  const char* kind;  // "tokens", "aircraft-vars", "key-events"
  const char* name;
  const char* unit;    // for a key event: its value
  const char* range;   // "" when no source gives one
  const char* source;  // where the unit is written down
  const char* usedBy;  // the example aircraft, a module, the stand-in host, a test scenario; "" for none
};

// The entry of `name` of that kind, or null.
const NameUnit* FindNameUnit(const std::string& kind, const std::string& name);
// Every entry, in the order listed; `count` set to how many.
const NameUnit* NameUnits(size_t* count);

// An aircraft variable as an XML gauge names it: "XML_PLANE_ALTITUDE" is
// "(A:PLANE ALTITUDE)" (the name without "XML_", underscores as blanks).
std::string XmlSpelling(const std::string& name);
