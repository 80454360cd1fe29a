#include "zentasys/frame/CGlobal.h"

#include <exception>
#include <new>
#include <string>
#include <utility>

#include "platform/FileStore.h"
#include "platform/Log.h"
#include "zentasys/frame/CModuleData.h"
#include "zentasys/frame/Findings.h"
#include "zentasys/frame/FlightStateSection.h"
#include "zentasys/frame/IniText.h"
#include "zentasys/frame/FlightPaths.h"
#include "zentasys/frame/HostFlightNames.h"
#include "zentasys/frame/HostServices.h"
#include "zentasys/autopilot/CSystemAutopilot.h"
#include "zentasys/sound/CSystemSounder.h"
#include "zentasys/systems/CSystemDragChute.h"
#include "zentasys/systems/CSystemFrontLeg.h"
#include "zentasys/systems/CSystemSaveLoad.h"

namespace {
constexpr unsigned kPathLimit = kPathChars - 1;

// One system, or null when it cannot be allocated or its constructor throws;
// either is one line in the module's log and the module runs without it.
template <typename System, typename... Inputs>
CLogicBase* Construct(const char* what, Inputs&&... inputs) noexcept {
  try {
    CLogicBase* system = new (std::nothrow) System(std::forward<Inputs>(inputs)...);
    if (system == nullptr) platform::Log("no memory for the %s system; the module runs without it", what);
    return system;
  } catch (const std::exception& e) {
    platform::Log("the %s system failed to construct (%s); the module runs without it", what, e.what());
  } catch (...) {
    platform::Log("the %s system failed to construct; the module runs without it", what);
  }
  return nullptr;
}
}  // namespace

CGlobal::CGlobal()
    : systems(nullptr),
      saveWatcher(nullptr),
      // Zeroed, so that a block the host never filled reads as "no path".
      flightBlock(new (std::nothrow) unsigned char[host::kFlightBlockBytes]()),
      elapsedNow(0.0),
      elapsedPrev(0.0),
      haveElapsedPrev(false),
      stopped(false) {
  CModuleData* data = ModuleData();
  HostFlightNames names = LoadHostFlightNames(data != nullptr ? data->rootFolder : nullptr);
  uiFlightName = names.uiFlightName;
  previousFlightName = names.previousFlightName;
  platform::Log("the host saves its user-interface flight as \"%s\" and its exit save as \"%s\"", uiFlightName.c_str(),
                previousFlightName.c_str());
  saveWatcher = new (std::nothrow) CTimerSave(previousFlightName.c_str());
  systems = CreateSystems(data);
  Register();
}

CSystems* CGlobal::CreateSystems(CModuleData* data) noexcept {
  CSystems* made = new (std::nothrow) CSystems{nullptr, nullptr, nullptr, nullptr, nullptr};
  if (made == nullptr) {
    platform::Log("no memory for the systems; the module runs without them");
    return nullptr;
  }
  // Without module data (no memory for it) the systems run on nothing:
  // no configuration, no token table, no folders.
  Configuration* configuration = data != nullptr ? &data->configuration : nullptr;
  APIConfigAutopilot* autopilotConfig = configuration != nullptr ? &configuration->autopilot : nullptr;
  CSimVars* tokens = data != nullptr ? &data->simVars : nullptr;
  // First: it creates the named-variable handles the other systems read.
  made->saveLoad = Construct<CSystemSaveLoad>("save-load", autopilotConfig);
  made->autopilot = Construct<CSystemAutopilot>("autopilot", autopilotConfig, tokens, *this, ZentasysLink());
  made->frontLeg = Construct<CSystemFrontLeg>("front leg");
  made->dragChute = Construct<CSystemDragChute>("drag chute");
  made->sounder = Construct<CSystemSounder>("sounder", configuration != nullptr ? &configuration->sound : nullptr,
                                            configuration != nullptr ? &configuration->common : nullptr, tokens,
                                            data != nullptr ? data->soundFolder : "");
  return made;
}

// The exit save comes first because it needs the flight block, the watcher and the systems, all of
// which are released below.
CGlobal::~CGlobal() {
  // Nothing may leave a destructor: the host is unloading the module.
  try {
    SaveIntoExitSave();
  } catch (...) {
    platform::Log("error: exit save abandoned: it failed unexpectedly");
  }
  Unregister();
  delete[] flightBlock;
  flightBlock = nullptr;
  delete saveWatcher;
  saveWatcher = nullptr;
  DestroySystems(systems);
  systems = nullptr;
}

bool CGlobal::OnKeyEvent(uint32_t, uint32_t) { return true; }

// Compares only the file name, without regard to case, so the folder does not matter.
bool CGlobal::IsUiFlight(const char* path) const {
  return EqualsIgnoringCase(FileNamePart(path), uiFlightName.c_str());
}

// Lets callers tell a path that does not fit from no path at all, since both make the read of the
// current flight fail.
bool CGlobal::HostGaveFlightPath() const {
  return flightBlock != nullptr && flightBlock[host::kFlightPathOffset] != '\0';
}

namespace {
// Says how much of the flight's section of ours was restored.
void ReportRestore(const ProfileReadSession& session, const char* file);

// Anything thrown while the finding is built or logged ends here, so a lost message does not stop
// the restore.
void LogRestoreFinding(FindingKind kind, const char* file, std::string message) {
  try {
    Finding finding;
    finding.kind = kind;
    finding.file = file;
    finding.message = std::move(message);
    LogFindings({finding});
  } catch (...) {
  }
}
}  // namespace

void CGlobal::LoadFromCurrentFlight() {
  char current[kPathChars];
  char file[kPathChars];
  if (!ReadCurrentFlight(flightBlock, current) || !AppendFlightExtension(current, file)) {
    if (HostGaveFlightPath()) {
      platform::Log("nothing restored: the current flight's path with \".flt\" does not fit in %u characters",
                    kPathLimit);
    } else {
      platform::Log("nothing restored: the host names no current flight");
    }
    return;
  }
  if (IsUiFlight(file)) {
    platform::Log("nothing restored: %s is the flight the user interface generated", file);
    return;
  }
  CProfileFile flight(file);
  // The flight is read once, however many keys the systems restore, and only
  // the module's own section of it is indexed.
  ProfileReadSession session(&flight, nullptr, kFlightStateSection);
  // Without a session (no memory for it) the keys are read one by one as before.
  platform::FileStamp stamp;
  const platform::FileReadStatus status =
      session.Active() ? session.Status() : platform::ReadFileStamp(file, &stamp) == platform::FileReadStatus::kMissing
                                                ? platform::FileReadStatus::kMissing
                                                : platform::FileReadStatus::kRead;
  switch (status) {
    case platform::FileReadStatus::kMissing:
      platform::Log("restoring the systems from %s (no such file: every value stays as it is)", file);
      break;
    case platform::FileReadStatus::kFailed:
      LogRestoreFinding(FindingKind::kRestoreFailed, file, "nothing restored: the flight cannot be read; every value "
                                                           "stays as it is");
      return;
    case platform::FileReadStatus::kRead:
      platform::Log("restoring the systems from %s", file);
      break;
  }
  LoadAll(&flight);
  if (session.Status() == platform::FileReadStatus::kRead) ReportRestore(session, file);
}

namespace {

// Judges the lookups the session recorded, so it must run after LoadAll, and only when the file
// was read. With 23 keys asked for, 2 absent and 1 holding "abc", the log says 20 of 23 and two
// findings follow, one for each kind.
void ReportRestore(const ProfileReadSession& session, const char* file) {
  if (session.Index()->FindSection(kFlightStateSection) == nullptr) {
    LogRestoreFinding(FindingKind::kRestoreNoSection, file,
                      std::string("the flight holds no section [") + kFlightStateSection +
                          "]: nothing restored, every value stays as it is");
    return;
  }
  size_t asked = 0;
  size_t restored = 0;
  std::string missing;
  std::string notNumbers;
  size_t missingCount = 0;
  size_t notNumberCount = 0;
  // A name list longer than this is cut: the counts say the rest.
  constexpr size_t kListChars = 300;
  for (const ProfileReadSession::Lookup& lookup : session.Lookups()) {
    // Keys looked up in other sections stay out of the counts.
    if (!ini::EqualsIgnoringAsciiCase(lookup.section, kFlightStateSection)) continue;
    ++asked;
    const bool number = lookup.found && (ini::StartsWithNumber(lookup.value) ||
                                         ini::EqualsIgnoringAsciiCase(lookup.value, "true") ||
                                         ini::EqualsIgnoringAsciiCase(lookup.value, "false"));
    if (number) {
      ++restored;
      continue;
    }
    std::string& list = lookup.found ? notNumbers : missing;
    ++(lookup.found ? notNumberCount : missingCount);
    // The limit is tested before adding, so a list of 299 characters still takes one more name
    // whole and may end past 300.
    if (list.size() < kListChars) list += (list.empty() ? "" : ", ") + lookup.key;
  }
  platform::Log("restored %u of the %u saved keys from %s", static_cast<unsigned>(restored),
                static_cast<unsigned>(asked), file);
  if (missingCount != 0) {
    LogRestoreFinding(FindingKind::kRestoreIncomplete, file,
                      std::to_string(missingCount) + " saved keys missing, their values stay as they are: " +
                          missing + (missing.size() >= kListChars ? ", ..." : ""));
  }
  if (notNumberCount != 0) {
    LogRestoreFinding(FindingKind::kRestoreIncomplete, file,
                      std::to_string(notNumberCount) +
                          " saved keys are not numbers, their values stay as they are or read 0: " + notNumbers +
                          (notNumbers.size() >= kListChars ? ", ..." : ""));
  }
}

}  // namespace

// The path joined in file serves the messages; the write itself goes to exitPath, which comes from
// the watcher.
void CGlobal::SaveIntoExitSave() {
  char folder[kPathChars];
  char file[kPathChars];
  if (!ReadCurrentFlightFolder(flightBlock, folder)) {
    if (HostGaveFlightPath()) {
      platform::Log("exit save refused: the current flight's folder does not fit in %u characters", kPathLimit);
    } else {
      platform::Log("exit save skipped: the host names no current flight");
    }
    return;
  }
  if (!JoinPath(folder, previousFlightName.c_str(), file)) {
    platform::Log("exit save refused: %s followed by \"%s\" does not fit in %u characters", folder,
                  previousFlightName.c_str(), kPathLimit);
    return;
  }
  // Only an exit save the simulator wrote in this session is ours to add to:
  // an older one, or none, is left as it is.
  char exitPath[kPathChars];
  // Without a watcher nothing shows that the simulator wrote the exit save in this session, so the
  // verdict is that of no record and nothing is written.
  const FlightSaveVerdict verdict =
      saveWatcher != nullptr ? saveWatcher->CheckExitFlight(exitPath) : FlightSaveVerdict::kNoRecord;
  if (verdict != FlightSaveVerdict::kSave) {
    platform::Log("exit save not written into %s: %s", file, DescribeVerdict(verdict));
    return;
  }
  SaveSystemsInto(exitPath, "exit save");
}

bool CGlobal::SaveSystemsInto(const char* path, const char* why) {
  CProfileFile flight(path);
  ProfileWriteBatch batch(&flight);
  SaveAll(&flight);
  if (batch.Commit()) {
    platform::Log("the systems' state saved into %s (%s%s)", path, why,
                  m_lastSaveFailed ? "; the previous save had failed" : "");
    m_lastSaveFailed = false;
    return true;
  }
  m_lastSaveFailed = true;
  platform::Log("error: save failed: %s could not be written, or changed while it was written; it stays as it was (%s)",
                path, why);
  return false;
}

void CGlobal::HandleFolderChange() {
  const char* path = saveWatcher->path;
  if (path[0] != '\0' && IsUiFlight(path)) {
    platform::Log("save refused: %s is the flight the user interface generated", path);
    return;
  }
  FlightFileRecord seen;
  const FlightSaveVerdict verdict = saveWatcher->CheckCurrentFlight(&seen);
  if (verdict == FlightSaveVerdict::kSave) {
    // A failed write waits for the simulator's next save of the flight: its
    // own temporary file and the flight as it was are no reason to try again.
    if (SaveSystemsInto(path, "the simulator saved this flight")) {
      saveWatcher->RecordOwnWrite();
    } else {
      saveWatcher->RecordFailedWrite(seen);
    }
    return;
  }
  // The module's own write signals the folder too: nothing to say about it.
  if (verdict == FlightSaveVerdict::kUnchanged && saveWatcher->OwnWriteOnly()) return;
  platform::Log("flight folder changed; nothing saved into %s: %s", path[0] != '\0' ? path : "the current flight",
                DescribeVerdict(verdict));
  // Remember a missing or foreign file as it is, so that the simulator's next
  // write of it reads as a change.
  if (verdict == FlightSaveVerdict::kMissing || verdict == FlightSaveVerdict::kNoSimulatorSections) {
    saveWatcher->RecordCurrentFlight();
  }
}

void CGlobal::Update() {
  CModuleData* data = ModuleData();
  elapsedNow = data != nullptr ? data->simVars.TokenValue(host::ELAPSED_SECONDS) : 0.0;
  // Simulation time that did not move means stopped: 12.5 followed by 12.5 settles it without
  // asking the host. The first call has no earlier time, so the host's own flag decides. Without
  // module data the time reads 0.0, and a second such frame in a row counts as stopped.
  if (haveElapsedPrev && elapsedNow == elapsedPrev) {
    stopped = true;
  } else {
    const host::SimStateTable* simState = HostSimState();
    stopped = simState != nullptr && simState->get_sim_stopped != nullptr && simState->get_sim_stopped() != 0;
  }
  elapsedPrev = elapsedNow;
  haveElapsedPrev = true;

  // Handled ahead of the stopped test, so a flight saved while the simulator is paused still gets
  // the systems' state.
  if (saveWatcher != nullptr && saveWatcher->changed) {
    HandleFolderChange();
    saveWatcher->Acknowledge();
  }

  if (!stopped) UpdateAll();
}
