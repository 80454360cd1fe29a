// The parts of zentasys that reach the operating system (folders, host
// strings, folder watch, thread timers), against simhost's table of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/SimulatorRegistry.h"
#include "platform/OsBinding.h"
#include "simhost/SimOs.h"
#include "simhost/Units.h"
#include "tests/support/HostFixture.h"
#include "tests/zentasys/TempFolder.h"
#include "zentasys/frame/CModuleData.h"
#include "zentasys/frame/CTimerMixin.h"
#include "zentasys/frame/CTimerSave.h"
#include "zentasys/frame/Folders.h"
#include "zentasys/frame/HostFlightNames.h"
#include "zentasys/frame/UnitsTable.h"

namespace {

// Each test gets its own fixture object and first calls Os(), so that the code under test finds a
// table bound when it reaches for the system. A later call starts again with an empty one, which
// the folder test uses for each of its rows.
class OsServicesTest : public ::testing::Test {
 protected:
  // Binds a fresh OS table that names `moduleFile` as this module.
  simhost::SimOs& Os(const std::string& moduleFile) { return m_host.FreshOs(moduleFile); }
  simhost::PanelHost& Host() { return m_host.Host(); }

  testhost::HostFixture m_host{ImportTable};
};

// With no registry value the root is the module's folder followed by three "..\" steps, which lead
// from Panel over X and Aircraft up to C:\Sim. The steps stay in the text; the path is not
// shortened.
TEST_F(OsServicesTest, FoldersComeFromTheSimulatorsRegistryValueOrFromAboveTheModule) {
  struct Row {
    const char* what;
    const char* exePath;  // null: no registry value
    const char* moduleFile;
    const char* root;
    const char* config;
    const char* sound;
  };
  // 243 characters, or 244 with the backslash added to the root. The config path would then take
  // 273 characters and the sound folder 262; both must come out empty while the root stays.
  const std::string longPath = "C:\\" + std::string(240, 's');
  const Row rows[] = {
      {"registry value", "C:\\Sim", "D:\\x\\zentasys.dll", "C:\\Sim\\", "C:\\Sim\\Ralvi\\Zenta\\Config\\config.ini",
       "C:\\Sim\\Ralvi\\Zenta\\Sound\\"},
      {"no registry value", nullptr, "C:\\Sim\\Aircraft\\X\\Panel\\zentasys.dll", "C:\\Sim\\Aircraft\\X\\Panel\\..\\..\\..\\",
       "C:\\Sim\\Aircraft\\X\\Panel\\..\\..\\..\\Ralvi\\Zenta\\Config\\config.ini",
       "C:\\Sim\\Aircraft\\X\\Panel\\..\\..\\..\\Ralvi\\Zenta\\Sound\\"},
      // A folder that would not fit its buffer is not used, rather than cut.
      {"over-long simulator folder", longPath.c_str(), "D:\\x\\zentasys.dll", "", "", ""},
      {"nothing known", nullptr, "", "", "", ""},
  };
  for (const Row& row : rows) {
    simhost::SimOs& os = Os(row.moduleFile);
    if (row.exePath != nullptr) os.SetRegistryString(host::kSimulatorRegistryKey, host::kSimulatorExePathValue, row.exePath);
    // Cleared for each row, so that the count of 908 below is what this row's DiscoverFolders
    // asked for and not a sum over the rows.
    m_host.Asked().initializedTokens.clear();
    CModuleData data;
    data.DiscoverFolders();
    const std::string root = data.rootFolder;
    if (row.exePath != nullptr && std::string(row.exePath) == longPath) {
      EXPECT_EQ(root, longPath + "\\") << row.what;  // the root itself still fits
    } else {
      EXPECT_EQ(root, row.root) << row.what;
    }
    // configPath is not a member of `data`, so a fresh CModuleData does not reset it. The rows
    // that expect it empty follow one that filled it, which shows that the old path does not stay.
    EXPECT_EQ(std::string(configPath), row.config) << row.what;
    EXPECT_EQ(std::string(data.soundFolder), row.sound) << row.what;
    EXPECT_EQ(m_host.Asked().initializedTokens.size(), 908u) << row.what;  // tokens bound whatever the folders
  }
}

// The two names come from different places, one from a library in the Modules folder and one from
// a library in the root, each under its own string number. The ".flt" is added to the loaded text:
// "Vorheriger Flug" becomes "Vorheriger Flug.flt".
TEST_F(OsServicesTest, HostFlightNamesComeFromTheHostLibrariesOrFallBack) {
  simhost::SimOs& os = Os("C:\\Sim\\Modules\\zentasys.dll");
  HostFlightNames fallback = LoadHostFlightNames("C:\\Sim\\");
  EXPECT_EQ(fallback.uiFlightName, "ui generated flight.flt");
  EXPECT_EQ(fallback.previousFlightName, "previous flight.flt");

  os.SetLibraryString("C:\\Sim\\Modules\\fsui.dll", 30000, "Vom Benutzer erstellter Flug");
  os.SetLibraryString("C:\\Sim\\language.dll", 8706, "Vorheriger Flug");
  os.SetLibraryString("C:\\Sim\\language.dll", 1, std::string(300, 'x'));
  HostFlightNames loaded = LoadHostFlightNames("C:\\Sim\\");
  EXPECT_EQ(loaded.uiFlightName, "Vom Benutzer erstellter Flug.flt");
  EXPECT_EQ(loaded.previousFlightName, "Vorheriger Flug.flt");
  // A host string longer than the buffer is cut at 159 characters.
  EXPECT_EQ(LoadHostString("C:\\Sim\\language.dll", 1, "f.flt"), std::string(159, 'x') + ".flt");
  // String 2 does not exist, so the fallback is returned as it stands, with no second ".flt"
  // added.
  EXPECT_EQ(LoadHostString("C:\\Sim\\language.dll", 2, "f.flt"), "f.flt");
  EXPECT_EQ(LoadHostFlightNames("").uiFlightName, "ui generated flight.flt");  // no folder, no library
}

// Keeps the channel of every tick in order of arrival, so a test can tell both which channels
// ticked and how often.
class ChannelRecorder : public CTimerMixin {
 public:
  void OnTimer(int32_t channel) override { ticks.push_back(channel); }
  std::vector<int32_t> ticks;
};

TEST_F(OsServicesTest, TimersTickOnTheirChannelAndARestartedChannelForgetsItsOldTimer) {
  simhost::SimOs& os = Os("zentasys.dll");
  {
    // The inner block ends the owner's life before the live timers are counted, and while the
    // system table is still bound.
    ChannelRecorder owner;
    ASSERT_TRUE(owner.StartTimer(0, 33));
    const uintptr_t first = owner.channels.at(0);
    // Reaches the 33 ms period exactly once, so one tick is due.
    os.AdvanceTo(33);
    EXPECT_EQ(owner.ticks, (std::vector<int32_t>{0}));
    ASSERT_TRUE(owner.StartTimer(0, 33));
    // A restart must hand out a new id, or a late call for the old timer could not be told from
    // one for the new. The count of one live timer shows that the old one was ended and not left
    // running.
    EXPECT_NE(owner.channels.at(0), first);
    EXPECT_EQ(os.LiveTimers(), 1u);
    // From here on only the direct calls to TimerProc can add ticks.
    owner.ticks.clear();
    TimerProc(nullptr, 0x113, first, 0);       // the old id reaches nothing
    TimerProc(nullptr, 0x113, 0xBAD, 0);       // nor does an id never handed out
    EXPECT_TRUE(owner.ticks.empty());
    TimerProc(nullptr, 0x113, owner.channels.at(0), 0);
    EXPECT_EQ(owner.ticks, (std::vector<int32_t>{0}));
  }
  EXPECT_EQ(os.LiveTimers(), 0u);  // destruction kills them all
  platform::BindOsTable(nullptr);
  ChannelRecorder orphan;
  EXPECT_FALSE(orphan.StartTimer(0, 33));  // no timer service: no timer, no entry
  EXPECT_TRUE(orphan.channels.empty());
}

// Raising event 36 is one poll of the watcher, which hooks that event when it is built. Current
// flights are named without ".flt"; the watcher adds it when it fills `path`.
TEST_F(OsServicesTest, TheSaveWatcherNotesANewFileInTheFlightFolderUntilItIsHandled) {
  Os("zentasys.dll");
  TempFolder folder;
  Host().SetCurrentFlight(folder.HostPath("Flight one"));
  // Built after the current flight is set, because that flight's folder is the one it starts to
  // watch.
  CTimerSave watcher;
  EXPECT_EQ(Host().EventHookNumbers(), (std::vector<int32_t>{36}));

  Host().RaiseEvent(36);
  EXPECT_FALSE(watcher.changed);
  EXPECT_STREQ(watcher.path, folder.HostPath("").c_str());  // the folder it watches, untouched by the poll

  // The new flight is current before its file appears, and at the next poll `path` names that
  // flight. It follows the current flight, not whichever file changed.
  Host().SetCurrentFlight(folder.HostPath("Flight two"));
  folder.Write("Flight two.flt", "[Main]\r\n");
  Host().RaiseEvent(36);
  EXPECT_TRUE(watcher.changed);
  EXPECT_EQ(std::string(watcher.path), folder.HostPath("Flight two") + ".flt");
  Host().RaiseEvent(36);  // no new change: the flag stays for its handler
  EXPECT_TRUE(watcher.changed);

  watcher.Acknowledge();
  // A poll after the acknowledgement finds nothing, so the earlier change was used up and is not
  // reported twice.
  Host().RaiseEvent(36);
  EXPECT_FALSE(watcher.changed);
  folder.Write("Flight two.flt", "[Main]\r\nTitle=again\r\n");  // written again in place
  Host().RaiseEvent(36);
  EXPECT_TRUE(watcher.changed);
  watcher.Acknowledge();
  folder.Write("other.txt", "x");
  Host().RaiseEvent(36);
  EXPECT_TRUE(watcher.changed);  // any change in the folder is worth a look; the record decides
}

TEST_F(OsServicesTest, TheSaveWatcherTellsASaveByTheSimulatorFromEverythingElse) {
  Os("zentasys.dll");
  TempFolder folder;
  const char kFlight[] = "[Main]\r\nTitle=Loaded\r\n";
  folder.Write("Loaded.flt", kFlight);
  Host().SetCurrentFlight(folder.HostPath("Loaded"));
  CTimerSave watcher("previous flight.flt");
  // One poll that hands back the flag and clears it, so that a step never sees the signal of the
  // step before. `path` still holds its name afterwards, which the verdict below relies on.
  auto poll = [&] {
    Host().RaiseEvent(36);
    const bool changed = watcher.changed;
    watcher.Acknowledge();
    return changed;
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    bool signalled;
    FlightSaveVerdict verdict;
  };
  // The steps share one watcher and one folder and build on each other, so their order matters.
  // The step that selects another flight polls once inside its action to use up the write of
  // Other.flt; only the selection is left for the outer poll, and that alone gives no signal.
  const Step steps[] = {
      {"another file in the folder", [&] { folder.Write("notes.txt", "x"); }, true, FlightSaveVerdict::kUnchanged},
      {"the flight written again in place, same size",
       [&] { folder.Write("Loaded.flt", "[Main]\r\nTitle=Resaved\r\n"); }, true, FlightSaveVerdict::kSave},
      {"after the module recorded its own write", [&] { watcher.RecordCurrentFlight(); }, false,
       FlightSaveVerdict::kUnchanged},
      {"saved under a new name", [&] {
         Host().SetCurrentFlight(folder.HostPath("New"));
         folder.Write("New.flt", kFlight);
       }, true, FlightSaveVerdict::kSave},
      {"another flight selected, folder quiet", [&] {
         folder.Write("Other.flt", kFlight);
         poll();
         Host().SetCurrentFlight(folder.HostPath("Other"));
       }, false, FlightSaveVerdict::kUnchanged},
      {"the current flight deleted", [&] { std::filesystem::remove(folder.Path("Other.flt")); }, true,
       FlightSaveVerdict::kMissing},
      {"a file holding only the module's section",
       [&] { folder.Write("Other.flt", "[Ralvi Zenta]\r\nAP_BankH=1.000000\r\n"); }, true,
       FlightSaveVerdict::kNoSimulatorSections},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    // Comes before the verdict because a poll that sees a change is what sets the path
    // CheckCurrentFlight works on.
    EXPECT_EQ(poll(), step.signalled);
    // The verdict is asked of the file the watcher last named.
    if (!step.signalled) std::strcpy(watcher.path, (Host().CurrentFlight() + ".flt").c_str());
    EXPECT_EQ(watcher.CheckCurrentFlight(), step.verdict);
  }
}

TEST_F(OsServicesTest, TheSaveWatcherFollowsTheCurrentFlightIntoAnotherFolder) {
  Os("zentasys.dll");
  TempFolder first;
  TempFolder second;
  // Written before the watcher turns to this folder, so it belongs to the starting state and must
  // not count as a change.
  second.Write("Away.flt", "[Main]\r\n");
  Host().SetCurrentFlight(first.HostPath("Home"));
  CTimerSave watcher("previous flight.flt");
  Host().SetCurrentFlight(second.HostPath("Away"));
  // The move to the new folder takes place in the poll, not when the flight is set.
  Host().RaiseEvent(36);
  EXPECT_STREQ(watcher.watchedFolder, second.HostPath("").c_str());
  EXPECT_FALSE(watcher.changed);  // a flight loaded from there, not saved
  first.Write("notes.txt", "x");
  Host().RaiseEvent(36);
  EXPECT_FALSE(watcher.changed);  // the old folder is no longer watched
  second.Write("Away.flt", "[Main]\r\nTitle=Saved\r\n");
  Host().RaiseEvent(36);
  EXPECT_TRUE(watcher.changed);
  EXPECT_EQ(watcher.CheckCurrentFlight(), FlightSaveVerdict::kSave);
}

// A 300-character name does not fit, yet the folder is still taken from it and watched. `path`
// then holds the folder alone, and once a short name is current, a save under it is noticed as
// usual.
TEST_F(OsServicesTest, TheSaveWatcherWatchesTheFolderOfAFlightNameTooLongToUse) {
  Os("zentasys.dll");
  TempFolder folder;
  Host().SetCurrentFlight(folder.HostPath(std::string(300, 'n')));
  CTimerSave watcher;
  EXPECT_STREQ(watcher.path, folder.HostPath("").c_str());
  Host().SetCurrentFlight(folder.HostPath("Short"));
  folder.Write("Short.flt", "[Main]\r\n");
  Host().RaiseEvent(36);
  EXPECT_TRUE(watcher.changed);
  EXPECT_EQ(std::string(watcher.path), folder.HostPath("Short") + ".flt");
}

TEST_F(OsServicesTest, AircraftVariablesAreFetchedInNumbersAndCached) {
  // The units table is global and an earlier test may have filled it. Without this reset the
  // lookup of "number" could be missing here and the count at the end would be 0.
  g_units.filled = false;
  Host().SetAircraftVar(24, 123.5);
  CSimVars vars;
  EXPECT_EQ(vars.FetchAircraftVar(24), 123.5);
  EXPECT_EQ(vars.aircraftVars[24], 123.5);
  // The host has no value for this id, so it answers 0. Both fetches reach the host, which makes
  // the two calls counted below.
  EXPECT_EQ(vars.FetchAircraftVar(5000), 0.0);  // outside the cache: answered, not stored
  const auto& calls = m_host.Asked().aircraftVarCalls;
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].id, 24);
  EXPECT_EQ(calls[0].units, simhost::UnitsId("number"));
  EXPECT_EQ(calls[0].index, 0);
  // The units id of "number" is looked up once, with the rest of the units table.
  const std::vector<std::string>& lookups = m_host.Asked().unitLookups;
  EXPECT_EQ(std::count(lookups.begin(), lookups.end(), "number"), 1);
}

}  // namespace
