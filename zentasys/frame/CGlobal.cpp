#include "zentasys/frame/CGlobal.h"

#include <new>

#include "zentasys/frame/CModuleData.h"
#include "zentasys/frame/FlightPaths.h"
#include "zentasys/frame/HostFlightNames.h"
#include "zentasys/frame/HostServices.h"

CGlobal::CGlobal()
    : systems(nullptr),
      saveWatcher(nullptr),
      flightBlock(new (std::nothrow) unsigned char[host::kFlightBlockBytes]),
      elapsedNow(0.0),
      elapsedPrev(0.0),
      haveElapsedPrev(false),
      stopped(false) {
  CModuleData* data = ModuleData();
  HostFlightNames names = LoadHostFlightNames(data != nullptr ? data->rootFolder : nullptr);
  uiFlightName = names.uiFlightName;
  previousFlightName = names.previousFlightName;
  saveWatcher = new (std::nothrow) CTimerSave();
  systems = CreateSystems();
  Register();
}

CGlobal::~CGlobal() {
  SaveIntoExitSave();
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

void CGlobal::LoadFromCurrentFlight() {
  char current[kPathChars];
  char file[kPathChars];
  if (!ReadCurrentFlight(flightBlock, current) || !AppendFlightExtension(current, file)) return;
  if (IsUiFlight(file)) return;
  CProfileFile flight(file);
  LoadAll(&flight);
}

void CGlobal::SaveIntoExitSave() {
  char folder[kPathChars];
  char file[kPathChars];
  if (!ReadCurrentFlightFolder(flightBlock, folder)) return;
  if (!JoinPath(folder, previousFlightName.c_str(), file)) return;
  CProfileFile flight(file);
  ProfileWriteBatch batch(&flight);
  SaveAll(&flight);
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
    if (!IsUiFlight(saveWatcher->path)) {
      CProfileFile flight(saveWatcher->path);
      ProfileWriteBatch batch(&flight);
      SaveAll(&flight);
      batch.Commit();
    }
    saveWatcher->Acknowledge();
  }

  if (!stopped) UpdateAll();
}
