// The parts of zentasys that reach the operating system (folders, host
// strings, folder watch, thread timers), against simhost's table of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/SimulatorRegistry.h"
#include "platform/OsBinding.h"
#include "simhost/SimOs.h"
#include "tests/zentasys/FakeHost.h"
#include "tests/zentasys/TempFolder.h"
#include "zentasys/frame/CModuleData.h"
#include "zentasys/frame/CTimerMixin.h"
#include "zentasys/frame/CTimerSave.h"
#include "zentasys/frame/Folders.h"
#include "zentasys/frame/HostFlightNames.h"

namespace {

class OsServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fakehost::Reset();
    fakehost::Install();
  }
  void TearDown() override {
    platform::BindOsTable(nullptr);
    fakehost::Uninstall();
  }
  // Binds a fresh OS table that names `moduleFile` as this module.
  simhost::SimOs& Os(const std::string& moduleFile) {
    m_os = std::make_unique<simhost::SimOs>();
    platform::BindOsTable(m_os->TableFor(moduleFile));
    return *m_os;
  }

  std::unique_ptr<simhost::SimOs> m_os;
};

TEST_F(OsServicesTest, FoldersComeFromTheSimulatorsRegistryValueOrFromAboveTheModule) {
  struct Row {
    const char* what;
    const char* exePath;  // null: no registry value
    const char* moduleFile;
    const char* root;
    const char* config;
    const char* sound;
  };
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
    fakehost::Fake().initializedTokenIds.clear();
    CModuleData data;
    data.DiscoverFolders();
    const std::string root = data.rootFolder;
    if (row.exePath != nullptr && std::string(row.exePath) == longPath) {
      EXPECT_EQ(root, longPath + "\\") << row.what;  // the root itself still fits
    } else {
      EXPECT_EQ(root, row.root) << row.what;
    }
    EXPECT_EQ(std::string(configPath), row.config) << row.what;
    EXPECT_EQ(std::string(data.soundFolder), row.sound) << row.what;
    EXPECT_EQ(fakehost::Fake().initializedTokenIds.size(), 908u) << row.what;  // tokens bound whatever the folders
  }
}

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
  EXPECT_EQ(LoadHostString("C:\\Sim\\language.dll", 2, "f.flt"), "f.flt");
  EXPECT_EQ(LoadHostFlightNames("").uiFlightName, "ui generated flight.flt");  // no folder, no library
}

class ChannelRecorder : public CTimerMixin {
 public:
  void OnTimer(int32_t channel) override { ticks.push_back(channel); }
  std::vector<int32_t> ticks;
};

TEST_F(OsServicesTest, TimersTickOnTheirChannelAndARestartedChannelForgetsItsOldTimer) {
  simhost::SimOs& os = Os("zentasys.dll");
  {
    ChannelRecorder owner;
    ASSERT_TRUE(owner.StartTimer(0, 33));
    const uintptr_t first = owner.channels.at(0);
    os.AdvanceTo(33);
    EXPECT_EQ(owner.ticks, (std::vector<int32_t>{0}));
    ASSERT_TRUE(owner.StartTimer(0, 33));
    EXPECT_NE(owner.channels.at(0), first);
    EXPECT_EQ(os.LiveTimers(), 1u);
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

TEST_F(OsServicesTest, TheSaveWatcherNotesANewFileInTheFlightFolderUntilItIsHandled) {
  Os("zentasys.dll");
  TempFolder folder;
  fakehost::Fake().currentFlightPath = folder.HostPath("Flight one");
  CTimerSave watcher;
  ASSERT_EQ(fakehost::Fake().eventHooks.size(), 1u);
  EXPECT_EQ(fakehost::Fake().eventHooks[0].eventNumber, 36);

  fakehost::FireEventHook(36);
  EXPECT_FALSE(watcher.changed);
  EXPECT_STREQ(watcher.path, folder.HostPath("").c_str());  // the folder it watches, untouched by the poll

  fakehost::Fake().currentFlightPath = folder.HostPath("Flight two");
  folder.Write("Flight two.flt", "[Main]\r\n");
  fakehost::FireEventHook(36);
  EXPECT_TRUE(watcher.changed);
  EXPECT_EQ(std::string(watcher.path), folder.HostPath("Flight two") + ".flt");
  fakehost::FireEventHook(36);  // no new change: the flag stays for its handler
  EXPECT_TRUE(watcher.changed);

  watcher.Acknowledge();
  fakehost::FireEventHook(36);
  EXPECT_FALSE(watcher.changed);
  folder.Write("other.txt", "x");
  fakehost::FireEventHook(36);
  EXPECT_TRUE(watcher.changed);  // any name change in the folder counts
}

TEST_F(OsServicesTest, TheSaveWatcherWatchesTheFolderOfAFlightNameTooLongToUse) {
  Os("zentasys.dll");
  TempFolder folder;
  fakehost::Fake().currentFlightPath = folder.HostPath(std::string(300, 'n'));
  CTimerSave watcher;
  EXPECT_STREQ(watcher.path, folder.HostPath("").c_str());
  fakehost::Fake().currentFlightPath = folder.HostPath("Short");
  folder.Write("Short.flt", "[Main]\r\n");
  fakehost::FireEventHook(36);
  EXPECT_TRUE(watcher.changed);
  EXPECT_EQ(std::string(watcher.path), folder.HostPath("Short") + ".flt");
}

TEST_F(OsServicesTest, AircraftVariablesAreFetchedInNumbersAndCached) {
  fakehost::Fake().aircraftVarValues.assign(30, 0.0);
  fakehost::Fake().aircraftVarValues[24] = 123.5;
  CSimVars vars;
  EXPECT_EQ(vars.FetchAircraftVar(24), 123.5);
  EXPECT_EQ(vars.aircraftVars[24], 123.5);
  EXPECT_EQ(vars.FetchAircraftVar(5000), 0.0);  // outside the cache: answered, not stored
  ASSERT_EQ(fakehost::Fake().aircraftVarCalls.size(), 2u);
  EXPECT_EQ(fakehost::Fake().aircraftVarCalls[0].units, fakehost::UnitsId("number"));
  EXPECT_EQ(fakehost::Fake().aircraftVarCalls[0].index, 0);
  EXPECT_EQ(fakehost::Fake().unitLookups, (std::vector<std::string>{"number", "number"}));
}

}  // namespace
