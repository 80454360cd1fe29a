// The systems container: owns the aircraft systems and the flight-save
// watcher, paces the systems by the host's simulation time, and ties their
// state to the user's saved flights.
//
// The state goes only into a flight file the simulator wrote: the current
// flight when the save watcher finds it written since the module last saw it
// (CTimerSave), the exit save when the simulator wrote it since the module
// last wrote or recorded it. A
// file is never created, and one holding nothing of the simulator's is not
// added to.
//
// Every load and save is one line in the module's log: where the state was
// restored from or written to, or why it was not (the user-interface flight,
// a path that does not fit in 259 characters, an unchanged, missing or
// foreign file, a write that failed). Frames without a change in the flight
// folder write nothing. Nothing thrown leaves the destructor: the
// exit save runs through the guarded broadcast and is guarded once more.
#pragma once

#include <string>

#include "zentasys/frame/CSimKey.h"
#include "zentasys/frame/CSimVars.h"
#include "zentasys/frame/CSystems.h"
#include "zentasys/frame/CTimerSave.h"

class CModuleData;

class CGlobal : public CSimKey, public CSimVars {
 public:
  CGlobal();
  ~CGlobal() override;

  // Ignores every event; registered only so the host has a receiver for life.
  bool OnKeyEvent(uint32_t eventId, uint32_t value) override;

  // Restores the systems from the current flight, unless it is the flight the
  // host's user interface generated.
  void LoadFromCurrentFlight();
  // One frame: stopped-frame detection, a pending save, the systems' Update.
  void Update();
  bool IsStopped() const { return stopped; }

  CSystems* systems;
  CTimerSave* saveWatcher;
  unsigned char* flightBlock;
  double elapsedNow;
  double elapsedPrev;
  bool haveElapsedPrev;
  bool stopped;
  std::string previousFlightName;
  std::string uiFlightName;

 private:
  // The five systems in broadcast order, each handed its configuration
  // section, the token table and the host link it reads (from `data`, which
  // may be null); null when the record cannot be allocated.
  CSystems* CreateSystems(CModuleData* data) noexcept;
  bool IsUiFlight(const char* path) const;
  // After a failed read of the current flight: whether the host gave a path
  // at all (it was then too long) or none.
  bool HostGaveFlightPath() const;
  void SaveIntoExitSave();
  // SaveAll into the flight at `path` as one replacement of the file; `why`
  // ends the log line.
  bool SaveSystemsInto(const char* path, const char* why);
  // A change the save watcher saw in the flight folder: saves into the
  // current flight when the simulator wrote it, logs why not otherwise.
  void HandleFolderChange();

  bool m_lastSaveFailed = false;  // the line of the next save that works says so
};

// The systems container, or null before ModuleInit and after ModuleDeinit.
CGlobal* Global();
