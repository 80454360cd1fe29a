/*
 * Keeps one process-wide list of living systems and runs each life-cycle step over it. The base
 * constructor adds an entry and the destructor removes it, so callers of the broadcasts pass no
 * list. Broadcast does the walking and hands a caught exception to Report.
 */
#include "zentasys/frame/CLogicBase.h"

#include <exception>
#include <list>

#include "platform/Log.h"

namespace {

const char kUnnamed[] = "unnamed system";

// The name lives beside the pointer rather than in the object, so that a
// system is still nothing but its table of virtual operations.
struct Enrolled {
  CLogicBase* system;
  const char* name;
  bool updateFailureReported;
};

std::list<Enrolled>& Systems() {
  static std::list<Enrolled> systems;
  return systems;
}

enum class Reporting { kEveryTime, kFirstTimeOnly };

// Only Update failures set the flag, so a system that failed in Start still gets its first Update
// failure logged.
void Report(Enrolled& entry, const char* step, Reporting reporting, const char* what) {
  if (reporting == Reporting::kFirstTimeOnly) {
    if (entry.updateFailureReported) return;
    entry.updateFailureReported = true;
  }
  platform::Log("%s failed in %s (%s); the other systems went on%s", entry.name, step, what,
                reporting == Reporting::kFirstTimeOnly ? "; later failures of this step are not reported" : "");
}

template <typename Step>
void Broadcast(const char* stepName, Reporting reporting, Step step) noexcept {
  // A step may construct another system: list iterators stay valid, and the newcomer at the end
  // gets this step too. It must not destroy its own system, because the loop still stands on that
  // entry.
  for (Enrolled& entry : Systems()) {
    try {
      step(entry.system);
    } catch (const std::exception& e) {
      Report(entry, stepName, reporting, e.what());
    } catch (...) {
      Report(entry, stepName, reporting, "an exception of unknown type");
    }
  }
}

}  // namespace

// Enrols before the derived constructor has run, so no broadcast may start until construction
// ends. If that constructor throws, the base destructor takes the entry out again.
CLogicBase::CLogicBase(const char* name) {
  Systems().push_back(Enrolled{this, name != nullptr ? name : kUnnamed, false});
}

CLogicBase::~CLogicBase() {
  Systems().remove_if([this](const Enrolled& e) { return e.system == this; });
}

const char* SystemName(const CLogicBase* system) {
  for (const Enrolled& e : Systems()) {
    if (e.system == system) return e.name;
  }
  return kUnnamed;
}

void StartAll() noexcept {
  Broadcast("Start", Reporting::kEveryTime, [](CLogicBase* s) { s->Start(); });
}
void UpdateAll() noexcept {
  Broadcast("Update", Reporting::kFirstTimeOnly, [](CLogicBase* s) { s->Update(); });
}
void LoadAll(CProfileFile* flight) noexcept {
  Broadcast("LoadState", Reporting::kEveryTime, [flight](CLogicBase* s) { s->LoadState(flight); });
}
void SaveAll(CProfileFile* flight) noexcept {
  Broadcast("SaveState", Reporting::kEveryTime, [flight](CLogicBase* s) { s->SaveState(flight); });
}
