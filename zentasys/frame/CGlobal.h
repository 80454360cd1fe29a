// The systems container: owns the aircraft systems and the flight-save
// watcher, paces the systems by the host's simulation time, and ties their
// state to the user's saved flights.
#pragma once

#include <string>

#include "zentasys/frame/CSimKey.h"
#include "zentasys/frame/CSimVars.h"
#include "zentasys/frame/CSystems.h"
#include "zentasys/frame/CTimerSave.h"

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
  bool IsUiFlight(const char* path) const;
  void SaveIntoExitSave();
};

// The systems container, or null before ModuleInit and after ModuleDeinit.
CGlobal* Global();
