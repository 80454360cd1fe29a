#include "zentasys/frame/CTimerSave.h"

#include <cstring>
#include <new>

#include "host/HostTables.h"
#include "platform/Log.h"
#include "zentasys/frame/FlightPaths.h"

const char* DescribeVerdict(FlightSaveVerdict verdict) {
  switch (verdict) {
    case FlightSaveVerdict::kSave:
      return "written by the simulator since the module last saw it";
    case FlightSaveVerdict::kUnchanged:
      return "unchanged since the module last saw it";
    case FlightSaveVerdict::kMissing:
      return "no readable flight file there";
    case FlightSaveVerdict::kNoSimulatorSections:
      return "the file holds no section of the simulator's";
    case FlightSaveVerdict::kNoRecord:
      return "the module never saw that folder, so the file may be an earlier session's";
    case FlightSaveVerdict::kPathUnusable:
      return "no current flight, or its path does not fit";
  }
  return "";
}

CTimerSave::CTimerSave(const char* exitFlightName)
    : flightBlock(new (std::nothrow) unsigned char[host::kFlightBlockBytes]),
      notification(nullptr),
      lastWait(platform::kWaitTimedOut),
      changed(false),
      m_exitFlightName(exitFlightName != nullptr ? exitFlightName : "") {
  path[0] = watchedFolder[0] = '\0';
  char file[kPathChars];
  char folder[kPathChars];
  if (ReadCurrent(file, folder)) flightRecord = TakeFlightFileRecord(file);
  if (ReadCurrentFlightFolder(flightBlock, folder)) WatchFolder(folder);
  std::strcpy(path, watchedFolder);  // until a change names the flight file
  Start(host::kSaveWatchPollEvent);
}

CTimerSave::~CTimerSave() {
  Withdraw();
  delete[] flightBlock;
  platform::CloseFolderWatch(notification);
}

bool CTimerSave::ReadCurrent(char (&file)[kPathChars], char (&folder)[kPathChars]) {
  char current[kPathChars];
  file[0] = folder[0] = '\0';
  // A flight whose file name would not fit is neither read nor written.
  if (!ReadCurrentFlight(flightBlock, current) || !AppendFlightExtension(current, file)) return false;
  FolderOf(file, folder);
  return true;
}

bool CTimerSave::ExitFlightIn(const char* folder, char (&out)[kPathChars]) const {
  out[0] = '\0';
  return folder[0] != '\0' && !m_exitFlightName.empty() && JoinPath(folder, m_exitFlightName.c_str(), out);
}

void CTimerSave::WatchFolder(const char* folder) {
  platform::CloseFolderWatch(notification);
  notification = nullptr;
  std::strcpy(watchedFolder, folder);
  if (folder[0] != '\0') notification = platform::OpenFolderWatch(folder);
  if (notification != nullptr) {
    platform::Log("watching %s for saved flights", folder);
  } else {
    platform::Log("no folder watch (no current flight folder, or it cannot be watched): saved flights go unseen");
  }
  char exitPath[kPathChars];
  exitRecord = ExitFlightIn(folder, exitPath) ? TakeFlightFileRecord(exitPath) : FlightFileRecord{};
}

void CTimerSave::OnTick() {
  char file[kPathChars];
  char folder[kPathChars];
  const bool known = ReadCurrent(file, folder);
  if (!known) ReadCurrentFlightFolder(flightBlock, folder);

  // The current flight moved to another folder: watch that one. Its flight
  // counts as loaded, not saved; a save made in the same moment into a folder
  // not yet watched is not seen.
  if (folder[0] != '\0' && std::strcmp(folder, watchedFolder) != 0) {
    WatchFolder(folder);
    if (known) flightRecord = TakeFlightFileRecord(file);
    return;
  }

  lastWait = platform::WaitFolderWatch(notification, 0);
  const bool signalled = lastWait == platform::kWaitSignalled;
  // Another flight became current while the folder was quiet: it was
  // selected, not written. (A save under a new name signals the folder in
  // the same poll; its record then stays the old flight's, so it differs.)
  if (known && !signalled && std::strcmp(file, flightRecord.path) != 0) flightRecord = TakeFlightFileRecord(file);
  if (!signalled) return;
  platform::RearmFolderWatch(notification);
  std::memcpy(path, file, sizeof(path));
  changed = true;
}

void CTimerSave::Acknowledge() { changed = false; }

FlightSaveVerdict CTimerSave::CheckCurrentFlight() const {
  if (path[0] == '\0') return FlightSaveVerdict::kPathUnusable;
  const FlightFileRecord now = TakeFlightFileRecord(path);
  if (!now.exists) return FlightSaveVerdict::kMissing;
  if (SameFlightFile(flightRecord, now)) return FlightSaveVerdict::kUnchanged;
  if (!now.simulatorSections) return FlightSaveVerdict::kNoSimulatorSections;
  return FlightSaveVerdict::kSave;
}

void CTimerSave::RecordCurrentFlight() {
  char file[kPathChars];
  char folder[kPathChars];
  if (ReadCurrent(file, folder)) flightRecord = TakeFlightFileRecord(file);
}

FlightSaveVerdict CTimerSave::CheckExitFlight(char (&exitPath)[kPathChars]) {
  char folder[kPathChars];
  if (!ReadCurrentFlightFolder(flightBlock, folder) || !ExitFlightIn(folder, exitPath)) {
    return FlightSaveVerdict::kPathUnusable;
  }
  if (!exitRecord.taken || std::strcmp(exitRecord.path, exitPath) != 0) return FlightSaveVerdict::kNoRecord;
  const FlightFileRecord now = TakeFlightFileRecord(exitPath);
  if (!now.exists) return FlightSaveVerdict::kMissing;
  if (SameFlightFile(exitRecord, now)) return FlightSaveVerdict::kUnchanged;
  if (!now.simulatorSections) return FlightSaveVerdict::kNoSimulatorSections;
  return FlightSaveVerdict::kSave;
}
