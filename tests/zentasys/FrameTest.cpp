// The module frame driven through its entry points against the stand-in host.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "simhost/ModuleCall.h"
#include "tests/support/HostFixture.h"
#include "tests/zentasys/TempFolder.h"
#include "zentasys/frame/CGlobal.h"
#include "zentasys/frame/CLogicBase.h"
#include "zentasys/frame/CModuleData.h"
#include "zentasys/frame/CNamedVar.h"
#include "zentasys/frame/CSimKey.h"
#include "zentasys/frame/ModuleEntry.h"
#include "zentasys/frame/ProfileFile.h"
#include "zentasys/frame/UnitsTable.h"

namespace {

// A system that writes down what reached it, into one shared journal.
std::vector<std::string> g_journal;

// Constructing one is enough to enroll it: the tests hand no system over, yet StartAll, UpdateAll,
// SaveAll and the module's init and frames reach it through the CLogicBase overrides. Entries have
// the form name.Call, followed by the file's path for Load and Save, so one journal shows the
// order across several systems.
class RecordingSystem : public CLogicBase {
 public:
  explicit RecordingSystem(std::string name) : m_name(std::move(name)) {}
  void Start() override { g_journal.push_back(m_name + ".Start"); }
  void Update() override { g_journal.push_back(m_name + ".Update"); }
  void LoadState(CProfileFile* f) override { g_journal.push_back(m_name + ".Load " + f->path); }
  void SaveState(CProfileFile* f) override { g_journal.push_back(m_name + ".Save " + f->path); }

 private:
  std::string m_name;
};

// Compares whole entries, so a Load or Save is counted only when its path matches too. Where no
// such entry may exist for any path, the tests search the journal for the prefix instead.
size_t Count(const std::string& entry) {
  size_t n = 0;
  for (const auto& e : g_journal) n += (e == entry) ? 1 : 0;
  return n;
}

// The tests call the module as the host does, through simhost::CallModule:
// in the 32-bit reduced-precision runs, at the host's x87 precision.
class FrameTest : public ::testing::Test {
 protected:
  // The flight is named without its extension, and the load test expects ".flt" to be added by the
  // module. The journal is a namespace variable that outlives each fixture object, so it has to be
  // emptied here.
  void SetUp() override {
    Host().SetCurrentFlight("C:\\Sim\\Flights\\My Flight");
    g_journal.clear();
  }
  // Runs also after tests that have already unloaded, which relies on a repeated ModuleDeinit
  // having nothing to undo. The systems local to a test body are destroyed by now, while m_host
  // still exists, because members go only after TearDown.
  void TearDown() override { simhost::CallModule([] { ModuleDeinit(); }); }
  // `elapsedSec` is the absolute simulation time and not a step: Frame(0.5) followed by Frame(1.0)
  // advances by half a second, and repeating a value gives a frame in which time stands still.
  void Frame(double elapsedSec) {
    Host().SetToken(host::ELAPSED_SECONDS, elapsedSec);
    simhost::CallModule([&] { LogicGaugeCallback(nullptr, host::kServicePreUpdate, 0); });
  }
  simhost::PanelHost& Host() { return m_host.Host(); }
  // Counts how often the host was asked whether the simulation is stopped. It tells a frame that
  // ended at the unchanged time from one that went on to ask.
  uint64_t StoppedQueries() { return Host().Count().simStoppedQueries; }
  const std::vector<int32_t>& LookedUp() { return m_host.Asked().lookedUpTokens; }

  testhost::HostFixture m_host{ImportTable};
};

TEST_F(FrameTest, InitStartsThenLoadsTheCurrentFlightThenRunsOneFrame) {
  RecordingSystem probe("probe");
  simhost::CallModule([&] { ModuleInit(); });
  // An assert rather than an expectation, because the lines below index the journal and would read
  // past its end if init had recorded less.
  ASSERT_GE(g_journal.size(), 3u);
  EXPECT_EQ(g_journal[0], "probe.Start");
  EXPECT_EQ(g_journal[1], "probe.Load C:\\Sim\\Flights\\My Flight.flt");
  EXPECT_EQ(g_journal[2], "probe.Update");
}

TEST_F(FrameTest, TheUserInterfaceFlightIsNeverLoadedInAnyLetterCase) {
  RecordingSystem probe("probe");
  // Capitals and small letters are mixed on purpose, so a comparison that minds letter case would
  // let this flight through and record a Load.
  Host().SetCurrentFlight("C:\\Sim\\Flights\\UI Generated FLIGHT");
  simhost::CallModule([&] { ModuleInit(); });
  EXPECT_EQ(Count("probe.Start"), 1u);
  // Searches for the prefix in each entry, since a wrong load could carry any path.
  for (const auto& e : g_journal) EXPECT_EQ(e.find("probe.Load"), std::string::npos) << e;
}

TEST_F(FrameTest, AFrameWithUnchangedTimeSkipsUpdateAndDoesNotAskTheHost) {
  RecordingSystem probe("probe");
  Frame(0.0);  // nothing loaded yet: no module, no effect
  simhost::CallModule([&] { ModuleInit(); });  // first update counts as a change
  const uint64_t queriesAfterInit = StoppedQueries();
  // The single query comes from the frame that init itself runs. Time is 0.0 there, the same as a
  // fresh value would be, and the query shows that the first update does not depend on the time
  // differing.
  EXPECT_EQ(queriesAfterInit, 1u);
  g_journal.clear();
  Frame(0.0);  // same ELAPSED_SECONDS as at init
  EXPECT_EQ(Count("probe.Update"), 0u);
  EXPECT_EQ(StoppedQueries(), queriesAfterInit);
  // Time goes from 0.0 to 0.5, so the host is asked once more and, as it reports a running
  // simulation, Update follows.
  Frame(0.5);
  EXPECT_EQ(Count("probe.Update"), 1u);
  EXPECT_EQ(StoppedQueries(), queriesAfterInit + 1);
  Host().SetSimStopped(true);  // time moved but the host says stopped
  // From 0.5 to 1.0 the time did change, so only the host's answer can hold Update back. The count
  // stays at the one from Frame(0.5), and the answer is kept in the global state.
  Frame(1.0);
  EXPECT_EQ(Count("probe.Update"), 1u);
  EXPECT_TRUE(Global()->IsStopped());
}

TEST_F(FrameTest, OnlyThePreUpdateServiceRunsAFrame) {
  simhost::CallModule([&] { ModuleInit(); });
  // Token lookups serve as the sign of a frame: a frame looks up kTokenCount of them even when the
  // time has not moved, as the last call of this test shows. Counting Update calls would not do,
  // because unchanged time suppresses those anyway.
  const size_t lookups = LookedUp().size();
  // Runs from 0 to 15 and leaves out 6. kServicePreUpdate must not be in this list, or the lookup
  // count compared below would rise.
  for (int32_t service : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15}) {
    simhost::CallModule([&] { LogicGaugeCallback(nullptr, service, 0); });
  }
  EXPECT_EQ(LookedUp().size(), lookups);
  simhost::CallModule([&] { LogicGaugeCallback(nullptr, host::kServicePreUpdate, 0); });
  EXPECT_EQ(LookedUp().size(), lookups + host::kTokenCount);
}

TEST_F(FrameTest, EveryFrameLooksUpTheNineHundredEightTokensInAscendingOrder) {
  simhost::CallModule([&] { ModuleInit(); });
  // Drops the lookups of the frame inside ModuleInit, so that exactly one frame's worth remains to
  // be compared.
  m_host.Asked().lookedUpTokens.clear();
  Frame(1.0);
  const auto& ids = LookedUp();
  ASSERT_EQ(ids.size(), 908u);
  // Index i holds id i + 1, so the ids run from 1 to 908 and 0 is not among them. The assert stops
  // at the first mismatch instead of reporting every shifted id after it.
  for (size_t i = 0; i < ids.size(); ++i) ASSERT_EQ(ids[i], static_cast<int32_t>(i + 1));
  // This list was not cleared above, so it still holds the bindings made by ModuleInit. A size of
  // 908 therefore also shows that the later frame bound nothing again.
  const auto& bound = m_host.Asked().initializedTokens;
  ASSERT_EQ(bound.size(), 908u);
  EXPECT_EQ(bound.front(), 1);
  EXPECT_EQ(bound.back(), 908);
}

TEST_F(FrameTest, TokensAreNeitherLookedUpBeforeBindingNorReadFromTheWrongRecord) {
  // Used on its own without ModuleInit, so that refreshing before binding can be tried at all; in
  // that state RefreshTokens must ask the host for nothing.
  CSimVars vars;
  vars.RefreshTokens();
  EXPECT_TRUE(LookedUp().empty());
  // Three neighbouring ids get different values, so reading one record too low or too high would
  // give 3.0 or 5.0 where 4.0 is expected.
  Host().SetToken(603, 3.0);
  Host().SetToken(604, 4.0);
  Host().SetToken(605, 5.0);
  vars.InitTokens();
  vars.InitTokens();  // a second call binds nothing again
  EXPECT_EQ(m_host.Asked().initializedTokens.size(), 908u);
  vars.RefreshTokens();
  EXPECT_EQ(vars.TokenValue(604), 4.0);
  // 0 and 909 lie just outside the valid range of 1 to 908 and are answered with 0.0 instead of
  // reading beyond the records.
  EXPECT_EQ(vars.TokenValue(0), 0.0);
  EXPECT_EQ(vars.TokenValue(909), 0.0);
}

TEST_F(FrameTest, SystemsUpdateInConstructionOrder) {
  RecordingSystem a("a"), b("b"), c("c");
  UpdateAll();
  EXPECT_EQ(g_journal, (std::vector<std::string>{"a.Update", "b.Update", "c.Update"}));
  {
    // Lives only in this inner block. It joins at the end of the order when constructed, and its
    // destruction takes it out again, which is why SaveAll below reaches a, b and c alone.
    RecordingSystem d("d");
    g_journal.clear();
    StartAll();
    EXPECT_EQ(g_journal, (std::vector<std::string>{"a.Start", "b.Start", "c.Start", "d.Start"}));
  }
  g_journal.clear();
  CProfileFile flight("x.flt");
  SaveAll(&flight);
  EXPECT_EQ(g_journal, (std::vector<std::string>{"a.Save x.flt", "b.Save x.flt", "c.Save x.flt"}));
}

TEST_F(FrameTest, ASecondInitCreatesNothingAndRunsOneMoreFrame) {
  RecordingSystem probe("probe");
  simhost::CallModule([&] { ModuleInit(); });
  CGlobal* global = Global();
  CModuleData* data = ModuleData();
  // Registrations and lookups are noted after the first init, so the comparisons below see only
  // what the second init adds: no registration and one frame of kTokenCount lookups.
  const uint64_t registrations = m_host.Asked().keyHandlerRegistrations;
  const size_t lookups = LookedUp().size();
  simhost::CallModule([&] { ModuleInit(); });
  EXPECT_EQ(Global(), global);
  EXPECT_EQ(ModuleData(), data);
  EXPECT_EQ(Count("probe.Start"), 1u);
  EXPECT_EQ(m_host.Asked().keyHandlerRegistrations, registrations);
  EXPECT_EQ(LookedUp().size(), lookups + host::kTokenCount);
}

// Holds a [Main] section, which is foreign to the module. The next tests set it against a file
// that has nothing but the module's own section and is not accepted as an exit save.
const char kSimulatorFlight[] = "[Main]\r\nTitle=Exit\r\n";

TEST_F(FrameTest, UnloadSavesIntoTheExitSaveTheSimulatorWroteBeforeAnySystemGoes) {
  TempFolder flights;
  Host().SetCurrentFlight(flights.HostPath("My Flight"));
  RecordingSystem probe("probe");
  simhost::CallModule([&] { ModuleInit(); });
  // Has to come after ModuleInit: a file that was already there at init and stays untouched is not
  // saved into, as the next test shows.
  flights.Write("previous flight.flt", kSimulatorFlight);  // the simulator's exit save of this session
  // Removes the entries of init, so the size of 1 below means that unloading caused one Save and
  // no further Start, Load or Update.
  g_journal.clear();
  simhost::CallModule([&] { ModuleDeinit(); });
  ASSERT_EQ(g_journal.size(), 1u);
  // The save does not go to the current flight's own file but to "previous flight.flt" in the same
  // folder.
  EXPECT_EQ(g_journal[0], "probe.Save " + flights.HostPath("previous flight.flt"));
  EXPECT_EQ(Global(), nullptr);
  EXPECT_EQ(ModuleData(), nullptr);
  EXPECT_EQ(Host().KeyHandlerCount(), 0u);
}

TEST_F(FrameTest, AnExitSaveNotWrittenInThisSessionIsLeftAlone) {
  // Each case sets the state of the exit save at two moments, because the outcome depends on what
  // changed between init and unload and not just on what the file holds at the end.
  struct Case {
    const char* what;
    const char* atInit;  // the exit save when the module starts (null: none)
    const char* atExit;  // written by the simulator before unload (null: nothing written)
  };
  const char kOnlyOurs[] = "[Ralvi Zenta]\r\nAP_BankH=1.000000\r\n";
  const Case cases[] = {
      {"none at all", nullptr, nullptr},
      {"an earlier session's, untouched", kSimulatorFlight, nullptr},  // e.g. after an aircraft change
      {"one holding only the module's section", nullptr, kOnlyOurs},
  };
  // Each round has its own folder and system and ends with ModuleDeinit, so the next ModuleInit
  // starts from nothing and finds no file of an earlier case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder flights;
    Host().SetCurrentFlight(flights.HostPath("My Flight"));
    if (c.atInit != nullptr) flights.Write("previous flight.flt", c.atInit);
    RecordingSystem probe("probe");
    simhost::CallModule([&] { ModuleInit(); });
    if (c.atExit != nullptr) flights.Write("previous flight.flt", c.atExit);
    g_journal.clear();
    simhost::CallModule([&] { ModuleDeinit(); });
    EXPECT_TRUE(g_journal.empty());
    // The file must keep what was written last: the exit text if there is one, else the one from
    // init. Null means nobody wrote it, and then the module must not have created it either.
    const char* expected = c.atExit != nullptr ? c.atExit : c.atInit;
    EXPECT_EQ(std::filesystem::exists(flights.Path("previous flight.flt")), expected != nullptr);
    if (expected != nullptr) {
      EXPECT_EQ(flights.Read("previous flight.flt"), expected);
    }
  }
}

// The full path and the folder are judged separately. The first flight has 256 characters, and
// with ".flt" that makes 260, leaving no room for the terminating NUL, so it is not loaded, yet
// its folder is short enough for the exit save.
TEST_F(FrameTest, AFlightPathThatWouldNotFitIsNeitherLoadedNorSaved) {
  TempFolder flights;
  const std::string folder = flights.HostPath("");  // ends with a backslash
  // Keeps the unsigned subtraction from 256 below from wrapping. It also leaves room for the exit
  // save: at most 199 characters plus the 19 of "previous flight.flt" make 218.
  ASSERT_LT(folder.size(), 200u);
  RecordingSystem probe("probe");
  // 256 characters: fits the host's block, but not with ".flt" in 260.
  Host().SetCurrentFlight(folder + std::string(256 - folder.size(), 'f'));
  simhost::CallModule([&] { ModuleInit(); });
  flights.Write("previous flight.flt", kSimulatorFlight);
  simhost::CallModule([&] { ModuleDeinit(); });
  for (const auto& e : g_journal) EXPECT_EQ(e.find("probe.Load"), std::string::npos) << e;
  EXPECT_EQ(Count("probe.Save " + folder + "previous flight.flt"), 1u);  // its folder still takes the exit save
  // An exit save whose folder plus name would not fit is skipped too.
  g_journal.clear();
  // The folder with its last backslash has 3 + 250 + 1 = 254 characters, and 19 more for the exit
  // save's name make 273, beyond 260. The flight itself has 255 and would still fit with its
  // extension.
  Host().SetCurrentFlight("C:\\" + std::string(250, 'd') + "\\f");
  simhost::CallModule([&] { ModuleInit(); });
  simhost::CallModule([&] { ModuleDeinit(); });
  EXPECT_EQ(Count("probe.Start"), 1u);
  for (const auto& e : g_journal) EXPECT_EQ(e.find("probe.Save"), std::string::npos) << e;
  // A flight name too long for any buffer still leaves its folder usable.
  g_journal.clear();
  Host().SetCurrentFlight(folder + std::string(300, 'n'));
  simhost::CallModule([&] { ModuleInit(); });
  // The folder already holds the exit save of the first round when this init runs. The additional
  // line makes the content differ, so the file counts as written in this session.
  flights.Write("previous flight.flt", std::string(kSimulatorFlight) + "Changed=1\r\n");
  simhost::CallModule([&] { ModuleDeinit(); });
  for (const auto& e : g_journal) EXPECT_EQ(e.find("probe.Load"), std::string::npos) << e;
  EXPECT_EQ(Count("probe.Save " + folder + "previous flight.flt"), 1u);
}

TEST_F(FrameTest, AModuleWithoutHostTablesRunsAndUnloadsQuietly) {
  RecordingSystem probe("probe");
  // Comes before ModuleInit, so init, frame and unload all run without the host's tables. With no
  // current flight to be had, nothing is loaded.
  m_host.Uninstall();
  simhost::CallModule([&] { ModuleInit(); });
  simhost::CallModule([&] { LogicGaugeCallback(nullptr, host::kServicePreUpdate, 0); });
  simhost::CallModule([&] { ModuleDeinit(); });
  EXPECT_EQ(Count("probe.Start"), 1u);
  EXPECT_EQ(Count("probe.Update"), 1u);  // no sim-state table: not stopped; time never changes after
  for (const auto& e : g_journal) EXPECT_EQ(e.find("probe.Load"), std::string::npos) << e;
}

// Folds event and value into one number, so a single list shows both what arrived and how often.
// The constant true is what DispatchKeyEvent hands back when the receiver was reached.
class Receiver : public CSimKey {
 public:
  bool OnKeyEvent(uint32_t eventId, uint32_t value) override {
    events.push_back(eventId + value);
    return true;
  }
  std::vector<uint32_t> events;
};

TEST_F(FrameTest, KeyEventsArriveOnlyBetweenRegisterAndDestruction) {
  std::vector<uint32_t> seen;
  {
    Receiver receiver;
    Host().SendKeyEvent(0x10001, 0);
    receiver.Register();
    receiver.Register();  // registering again keeps one registration
    EXPECT_EQ(Host().KeyHandlerCount(), 1u);
    Host().SendKeyEvent(0x10002, 1);
    EXPECT_TRUE(DispatchKeyEvent(0x10003, 0, &receiver));
    // Copied because the receiver and its list end with this block, while the check follows after
    // the destruction.
    seen = receiver.events;
  }
  EXPECT_EQ(Host().KeyHandlerCount(), 0u);
  // The first entry is 0x10002 + 1 from the host, the second 0x10003 + 0 from the direct dispatch.
  // 0x10001 is absent because it was sent before Register.
  EXPECT_EQ(seen, (std::vector<uint32_t>{0x10003, 0x10003}));
  Receiver unregistered;
  // The object is alive but was never registered, so being a valid Receiver is not enough: false
  // comes back and its handler is not run.
  EXPECT_FALSE(DispatchKeyEvent(0x10004, 0, &unregistered));
  EXPECT_FALSE(DispatchKeyEvent(0x10004, 0, nullptr));
  EXPECT_TRUE(unregistered.events.empty());
}

TEST_F(FrameTest, AHandlerCalledForAReceiverThatIsGoneOrAfterDeinitDoesNothing) {
  // Held by pointers so that the middle one of three registrations can be destroyed while its
  // neighbours stay, which would expose a removal that disturbs the rest of the list.
  auto first = std::make_unique<Receiver>();
  auto gone = std::make_unique<Receiver>();
  auto last = std::make_unique<Receiver>();
  for (Receiver* r : {first.get(), gone.get(), last.get()}) r->Register();
  void* const stale = gone.get();
  gone.reset();
  // A host that kept the withdrawn registration calls it anyway: the object
  // is not read (AddressSanitizer would see it), the others still hear.
  KeyEventDispatcher(0x10005, 0, stale);
  Host().SendKeyEvent(0x10006, 0);
  // Exactly one entry each: the call for the stale address reached neither of the two, and the
  // event sent afterwards reached both.
  EXPECT_EQ(first->events, (std::vector<uint32_t>{0x10006}));
  EXPECT_EQ(last->events, (std::vector<uint32_t>{0x10006}));
  EXPECT_FALSE(DispatchKeyEvent(0x10007, 0, stale));

  // The module's own receivers after its deinit.
  simhost::CallModule([&] { ModuleInit(); });
  void* const global = Global();
  ASSERT_NE(global, nullptr);
  // ModuleInit registers the global object itself for key events, so a dispatch to it succeeds
  // until ModuleDeinit. Only the address is kept in `global`, and after the deinit it must be
  // compared without being followed.
  EXPECT_TRUE(DispatchKeyEvent(0x10008, 0, global));
  simhost::CallModule([&] { ModuleDeinit(); });
  EXPECT_FALSE(DispatchKeyEvent(0x10008, 0, global));
  KeyEventDispatcher(0x10008, 0, global);
  simhost::CallModule([&] { ModuleDeinit(); });  // twice: nothing left to undo
  EXPECT_FALSE(DispatchKeyEvent(0x10008, 0, global));
}

TEST_F(FrameTest, ANamedVariableRegisteredElsewhereIsReusedAndUnitsAreLookedUpOnce) {
  // The unit table is a global that an earlier test may have filled. Resetting the flag forces the
  // lookups to happen here, where the fixture records them.
  g_units.filled = false;
  const int32_t existing = m_host.SetVar("KS8 Mode Selector", 2.0);
  CNamedVar shared("KS8 Mode Selector", false);
  EXPECT_EQ(shared.id, existing);
  // The first variable was found by name on the host, so constructing it registered nothing. Only
  // the unknown "AP_BankH" leads to a registration.
  EXPECT_TRUE(m_host.Asked().registeredNames.empty());
  CNamedVar fresh("AP_BankH", false);
  EXPECT_NE(fresh.id, -1);
  EXPECT_EQ(m_host.Asked().registeredNames, (std::vector<std::string>{"AP_BankH"}));
  // Two variables have been constructed, yet the ten unit names appear once, so the second
  // construction used the table already filled.
  EXPECT_EQ(m_host.Asked().unitLookups,
            (std::vector<std::string>{"bool", "number", "degree", "radian", "feet per second", "kilometer per hour",
                                      "kilometer", "meters per second", "meters", "percent"}));
  EXPECT_EQ(g_units.degree, testhost::HostFixture::Units("degree"));
  EXPECT_EQ(shared.Get(g_units.number), 2.0);
}

TEST_F(FrameTest, ANamedVariableTheHostRefusesKeepsIdMinusOneAndStillAnswers) {
  // Replaces the host's registration for this fixture by one that fails for every name. "X" is not
  // known to the host either, so the variable ends up without an id.
  Host().Panels().register_named_variable = [](const char*) HOST_STDCALL -> int32_t { return -1; };
  CNamedVar refused("X", true);
  EXPECT_EQ(refused.id, -1);
  refused.Set(3.0, 2);
  // The 3.0 just set is not remembered on the module's side: without an id, Set has no effect and
  // Get answers 0.0.
  EXPECT_EQ(refused.Get(2), 0.0);
  const std::string longName(600, 'n');
  CNamedVar cut(longName.c_str(), false);
  // 600 characters are cut to 511, and the result is still terminated, since std::string reads it
  // up to the NUL.
  EXPECT_EQ(std::string(cut.name).size(), 511u);
}

}  // namespace
