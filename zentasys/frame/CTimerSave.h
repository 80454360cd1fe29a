// Watches the folder of the current flight and tells when the simulator wrote
// the current flight's file, so that the systems' state can be stored into it.
//
// The watch sees file names change and files written (in place or replaced
// through a new file) in the folder of the current flight, and follows the
// current flight when it moves to another folder. A signalled watch is only a
// hint: whether the current flight was saved is decided by comparing its file
// with the record the watcher keeps of it (size, last-write time, content
// hash). That record is taken when the flight is loaded, when the current
// flight changes without the folder changing at the same moment (a flight
// selected, not saved), when the current flight moves to another folder, and
// after each of the module's own writes.
//
// A flight that becomes current in a folder that was not watched has no
// listing to compare with; the file system's clock, read at every poll, is
// the evidence instead: a flight whose last write is later than the previous
// poll by more than the file system's resolution (2 s for a stamp in whole
// seconds, 0.1 s for one with a fraction) was saved there and is saved into;
// one written before it by more than that was loaded; in between nothing is
// written, and the log says why. So a change of another file writes
// nothing, a flight loaded and never saved is never rewritten, and the
// module's own write is recognised by the record.
//
// The exit save ("previous flight") is recorded likewise, when the watcher
// starts, whenever the folder changes, and after each of the module's own
// writes into it (the current flight may be the exit save, resumed and saved
// over under its name): the module writes into it at unload only when the
// simulator wrote it since.
//
// A write that fails (a full disk) leaves the records as the module read the
// file before writing: the failed try and its temporary file are no change
// of the simulator's, and the next try waits for the simulator's next save.
//
// The poll runs on the host's save-watch event and never waits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/FileStore.h"

#include "platform/FolderWatch.h"
#include "zentasys/frame/CTimer.h"
#include "zentasys/frame/FlightFileRecord.h"
#include "zentasys/frame/ProfileFile.h"

// Why the state may or may not be stored into a flight file.
enum class FlightSaveVerdict {
  kSave,                  // written by the simulator since the record: store into it
  kUnchanged,             // as the module last saw it: the change was elsewhere
  kMissing,               // no such file: nothing is created
  kNoSimulatorSections,   // holds nothing of the simulator's: not a flight to add to
  kNoRecord,              // the module never saw this file's folder: it may be an earlier session's
  kPathUnusable,          // no current flight, or a path that does not fit
};

// A phrase for the module's log ("unchanged since the module last saw it", ...).
const char* DescribeVerdict(FlightSaveVerdict verdict);

class CTimerSave : public CTimer {
 public:
  // `exitFlightName` is the file name of the simulator's exit save.
  explicit CTimerSave(const char* exitFlightName = "");
  ~CTimerSave() override;

  void OnTick() override;
  // Clears the change flag once the change is handled.
  void Acknowledge();

  // Whether the current flight's file was written since the module saw it;
  // `seen` (optional) receives the file as this check read it.
  FlightSaveVerdict CheckCurrentFlight(FlightFileRecord* seen = nullptr) const;
  // Records the current flight's file as it is now (after a load or a write).
  void RecordCurrentFlight();
  // After the module's own write into the current flight: records it, and
  // the folder as the write left it.
  void RecordOwnWrite();
  // After a write into the current flight that failed: the flight as `seen`
  // before the write is the record again, so only the simulator's next write
  // of it counts as a change.
  void RecordFailedWrite(const FlightFileRecord& seen);
  // True while nothing in the watched folder changed since the module's own
  // last write: the change being handled is that write's.
  bool OwnWriteOnly() const;
  // Whether the exit save in the current flight's folder was written by the
  // simulator since the module recorded it; its path in `exitPath`.
  FlightSaveVerdict CheckExitFlight(char (&exitPath)[kPathChars]);

  unsigned char* flightBlock;
  platform::FolderWatch notification;
  uint32_t lastWait;
  char path[kPathChars];  // the folder watched; after a change: the current flight file, with extension
  bool changed;           // cleared by whoever handles the change

  char watchedFolder[kPathChars];  // the folder the notification is on
  FlightFileRecord flightRecord;   // the current flight's file as last seen
  FlightFileRecord exitRecord;     // the exit save in watchedFolder as last seen

 private:
  // The current flight's file (with extension) and folder; false when the
  // host gives none that fits.
  bool ReadCurrent(char (&file)[kPathChars], char (&folder)[kPathChars]);
  void WatchFolder(const char* folder);
  bool ExitFlightIn(const char* folder, char (&out)[kPathChars]) const;
  // The stamps of the watched folder's files now; false when it cannot be listed.
  bool ListFolder(std::vector<platform::FolderEntryStamp>* entries) const;
  // Whether `file` (a path in the watched folder) differs from its stamp in
  // the previous poll's listing, or was not there; true when unknown.
  bool WrittenSincePreviousPoll(const char* file) const;
  // The module wrote, or tried to write, `record`'s file: the exit save's
  // record follows when that file is the exit save.
  void RenewExitRecord(const FlightFileRecord& record);
  void RecordFolderAfterOwnWrite();
  // How the last write of `file` stands to `clock` (a reading of the file
  // system's clock); `secondsAfter` how far after it (negative: before).
  enum class WrittenSince { kAfter, kBefore, kTooClose };
  static WrittenSince WrittenSinceClock(const char* file, uint64_t clock, double* secondsAfter);

  std::string m_exitFlightName;
  std::vector<platform::FolderEntryStamp> m_folderStamps;  // as of the previous poll
  bool m_haveFolderStamps = false;
  std::vector<platform::FolderEntryStamp> m_ownWriteStamps;  // right after the module's last write
  bool m_haveOwnWriteStamps = false;
  uint64_t m_previousPollClock = 0;  // the file system's clock at the previous poll (or the start)
};
