#include "zentasys/frame/CGlobal.h"

#include <new>
#include <string>

#include "platform/FileStore.h"
#include "platform/Log.h"
#include "zentasys/frame/CModuleData.h"
#include "zentasys/frame/FlightPaths.h"
#include "zentasys/frame/HostFlightNames.h"
#include "zentasys/frame/HostServices.h"

namespace {
constexpr unsigned kPathLimit = kPathChars - 1;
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
  saveWatcher = new (std::nothrow) CTimerSave();
  systems = CreateSystems();
  Register();
}

CGlobal::~CGlobal() {
  // Nothing may leave a destructor: the host is unloading the module.
  try {
    SaveIntoExitSave();
  } catch (...) {
    platform::Log("exit save abandoned: it failed unexpectedly");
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

bool CGlobal::IsUiFlight(const char* path) const {
  return EqualsIgnoringCase(FileNamePart(path), uiFlightName.c_str());
}

bool CGlobal::HostGaveFlightPath() const {
  return flightBlock != nullptr && flightBlock[host::kFlightPathOffset] != '\0';
}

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
  std::string ignored;
  const bool exists = platform::ReadWholeFile(file, &ignored) != platform::FileReadStatus::kMissing;
  platform::Log("restoring the systems from %s%s", file, exists ? "" : " (no such file: every value stays as it is)");
  CProfileFile flight(file);
  LoadAll(&flight);
}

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
  SaveSystemsInto(file, "exit save");
}

void CGlobal::SaveSystemsInto(const char* path, const char* why) {
  CProfileFile flight(path);
  ProfileWriteBatch batch(&flight);
  SaveAll(&flight);
  if (batch.Commit()) {
    platform::Log("the systems' state saved into %s (%s)", path, why);
  } else {
    platform::Log("save failed: %s could not be written (%s)", path, why);
  }
}

void CGlobal::Update() {
  CModuleData* data = ModuleData();
  elapsedNow = data != nullptr ? data->simVars.TokenValue(host::ELAPSED_SECONDS) : 0.0;
  if (haveElapsedPrev && elapsedNow == elapsedPrev) {
    stopped = true;
  } else {
    const host::SimStateTable* simState = HostSimState();
    stopped = simState != nullptr && simState->get_sim_stopped != nullptr && simState->get_sim_stopped() != 0;
  }
  elapsedPrev = elapsedNow;
  haveElapsedPrev = true;

  if (saveWatcher != nullptr && saveWatcher->changed) {
    if (IsUiFlight(saveWatcher->path)) {
      platform::Log("save refused: %s is the flight the user interface generated", saveWatcher->path);
    } else {
      SaveSystemsInto(saveWatcher->path, "the user saved a flight");
    }
    saveWatcher->Acknowledge();
  }

  if (!stopped) UpdateAll();
}
