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
  m_previousPollClock = platform::FileClockNow();
  Start(host::kSaveWatchPollEvent);
}

CTimerSave::~CTimerSave() {
  // The base destructor would unhook too late: OnTick uses the block freed next.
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

// Moves the watch and takes new baselines. The exit flight is recorded as it is now, so a file
// left from earlier counts as unchanged until it is written again. The own-write listing described
// the old folder and is dropped. `folder` must not be watchedFolder itself, as strcpy needs
// separate buffers.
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
  m_haveFolderStamps = ListFolder(&m_folderStamps);
  m_haveOwnWriteStamps = false;
}

bool CTimerSave::ListFolder(std::vector<platform::FolderEntryStamp>* entries) const {
  return watchedFolder[0] != '\0' && platform::ReadFolderStamps(watchedFolder, entries);
}

// Compares the file with the listing taken at the last signalled change or when the watch began.
// Doubt answers true, which leaves the decision to CheckCurrentFlight. A file listed with 4000
// bytes gives false if size and time are still the same, true if it now has 4100.
bool CTimerSave::WrittenSincePreviousPoll(const char* file) const {
  if (!m_haveFolderStamps) return true;
  platform::FileStamp now;
  if (platform::ReadFileStamp(file, &now) != platform::FileReadStatus::kRead) return true;
  const char* name = FileNamePart(file);
  for (const platform::FolderEntryStamp& entry : m_folderStamps) {
    if (EqualsIgnoringCase(entry.name.c_str(), name)) {
      return entry.stamp.sizeBytes != now.sizeBytes || entry.stamp.lastWrite != now.lastWrite;
    }
  }
  return true;  // not there at the previous poll: saved under a new name
}

CTimerSave::WrittenSince CTimerSave::WrittenSinceClock(const char* file, uint64_t clock, double* secondsAfter) {
  *secondsAfter = 0.0;
  platform::FileStamp stamp;
  if (clock == 0 || platform::ReadFileStamp(file, &stamp) != platform::FileReadStatus::kRead) {
    return WrittenSince::kBefore;  // no clock, or no file: nothing to save into
  }
  const uint64_t perSecond = platform::FileClockTicksPerSecond();
  *secondsAfter =
      (static_cast<double>(stamp.lastWrite) - static_cast<double>(clock)) / static_cast<double>(perSecond);
  // A stamp in whole seconds may come from a volume that keeps write times to
  // 2 s (FAT) or 1 s; one with a fraction of a second from a volume that keeps
  // them finely, stamped from a system clock that moves in steps of 10-16 ms.
  const bool wholeSeconds = perSecond != 0 && stamp.lastWrite % perSecond == 0;
  const double resolutionSec = wholeSeconds ? 2.0 : 0.1;
  if (*secondsAfter > resolutionSec) return WrittenSince::kAfter;
  if (*secondsAfter < -resolutionSec) return WrittenSince::kBefore;
  return WrittenSince::kTooClose;
}

void CTimerSave::OnTick() {
  const uint64_t pollClock = platform::FileClockNow();
  const uint64_t previousPollClock = m_previousPollClock;
  m_previousPollClock = pollClock;
  char file[kPathChars];
  char folder[kPathChars];
  const bool known = ReadCurrent(file, folder);
  if (!known) ReadCurrentFlightFolder(flightBlock, folder);

  // The current flight moved to another folder: watch that one. Its flight
  // was saved there when its file was written since the previous poll (then
  // the old flight's record stays, which differs from it), loaded otherwise.
  if (folder[0] != '\0' && std::strcmp(folder, watchedFolder) != 0) {
    WatchFolder(folder);
    if (!known) return;
    double secondsAfter = 0.0;
    const WrittenSince since = WrittenSinceClock(file, previousPollClock, &secondsAfter);
    if (since == WrittenSince::kAfter) {
      std::memcpy(path, file, sizeof(path));
      changed = true;
      return;
    }
    if (since == WrittenSince::kTooClose) {
      platform::Log("nothing saved into %s: it became current in another folder and was last written %.3f s from the "
                    "previous look, too close to tell a save from a load",
                    file, secondsAfter);
    }
    flightRecord = TakeFlightFileRecord(file);
    return;
  }

  lastWait = platform::WaitFolderWatch(notification, 0);
  const bool signalled = lastWait == platform::kWaitSignalled;
  // Another flight became current: it was selected, not written, unless its
  // own file changed since the previous poll (a save under a new name, or
  // over an existing flight). A written one keeps the old flight's record, so
  // it differs and is saved into.
  if (known && std::strcmp(file, flightRecord.path) != 0 && (!signalled || !WrittenSincePreviousPoll(file))) {
    flightRecord = TakeFlightFileRecord(file);
  }
  if (!signalled) return;
  platform::RearmFolderWatch(notification);
  m_haveFolderStamps = ListFolder(&m_folderStamps);
  std::memcpy(path, file, sizeof(path));
  changed = true;
}

void CTimerSave::Acknowledge() { changed = false; }

void CTimerSave::RecordOwnWrite() {
  RecordCurrentFlight();
  RenewExitRecord(flightRecord);
  RecordFolderAfterOwnWrite();
}

void CTimerSave::RecordFailedWrite(const FlightFileRecord& seen) {
  flightRecord = seen;
  RenewExitRecord(seen);
  RecordFolderAfterOwnWrite();
}

void CTimerSave::RenewExitRecord(const FlightFileRecord& record) {
  if (!record.taken || !exitRecord.taken || !EqualsIgnoringCase(record.path, exitRecord.path)) return;
  char exitPath[kPathChars];
  std::memcpy(exitPath, exitRecord.path, sizeof(exitPath));
  exitRecord = record;
  std::memcpy(exitRecord.path, exitPath, sizeof(exitPath));  // as CheckExitFlight spells it
}

void CTimerSave::RecordFolderAfterOwnWrite() { m_haveOwnWriteStamps = ListFolder(&m_ownWriteStamps); }

// Entries are compared position by position, so an added, removed or rewritten file gives false,
// and so does a folder that cannot be listed.
bool CTimerSave::OwnWriteOnly() const {
  if (!m_haveOwnWriteStamps) return false;
  std::vector<platform::FolderEntryStamp> now;
  if (!ListFolder(&now) || now.size() != m_ownWriteStamps.size()) return false;
  for (size_t i = 0; i < now.size(); ++i) {
    const platform::FolderEntryStamp& a = now[i];
    const platform::FolderEntryStamp& b = m_ownWriteStamps[i];
    if (a.name != b.name || a.stamp.sizeBytes != b.stamp.sizeBytes || a.stamp.lastWrite != b.stamp.lastWrite) {
      return false;
    }
  }
  return true;
}

FlightSaveVerdict CTimerSave::CheckCurrentFlight(FlightFileRecord* seen) const {
  if (path[0] == '\0') return FlightSaveVerdict::kPathUnusable;
  const FlightFileRecord now = TakeFlightFileRecord(path);
  if (seen != nullptr) *seen = now;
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

// Asks the host for the folder anew but accepts only the exit file WatchFolder recorded: if the
// flight moved to another folder since the last poll, the paths differ and the answer is
// kNoRecord. After kPathUnusable `exitPath` may not have been filled.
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
