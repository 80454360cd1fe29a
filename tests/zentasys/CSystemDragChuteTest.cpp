/*
 * Checks that CSystemDragChute copies the DragChute named variable into the host's aircraft data
 * on Update and at no other call. Each test sets the variable through the host fixture, calls the
 * system directly and reads back what reached the host. The fixture goes up first, because
 * building the CSystemSaveLoad fills the g_namedVars handles that Update reads through, and it
 * comes down last.
 */
#include "zentasys/systems/CSystemDragChute.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "tests/support/HostFixture.h"
#include "tests/zentasys/TempFolder.h"
#include "zentasys/frame/ProfileFile.h"
#include "zentasys/frame/CNamedVar.h"
#include "zentasys/systems/CSystemSaveLoad.h"
#include "zentasys/systems/PanelVariables.h"

namespace {

class CSystemDragChuteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_host = std::make_unique<testhost::HostFixture>(ImportTable);
    m_handles = std::make_unique<CSystemSaveLoad>(nullptr);
  }
  void TearDown() override {
    m_handles.reset();
    m_host.reset();
  }

  double WrittenChute() const { return m_host->Host().DragChute(); }

  std::unique_ptr<testhost::HostFixture> m_host;
  std::unique_ptr<CSystemSaveLoad> m_handles;  // owns the named-variable handles
  CSystemDragChute m_chute;
};

TEST_F(CSystemDragChuteTest, CopiesTheDragChuteVariableUnchanged) {
  // Compared exactly, so a scale, a clamp or a detour through float would show: 1e300 overflows a
  // float, and the smallest denormal would become zero.
  const double values[] = {0.0, 1.0, -3.5, 0.123456789, 1e300, -std::numeric_limits<double>::denorm_min()};
  for (double value : values) {
    m_host->SetVar("DragChute", value);
    m_chute.Update();
    EXPECT_EQ(WrittenChute(), value);
  }
  ASSERT_FALSE(m_host->Asked().typedCalls.empty());
  EXPECT_EQ(m_host->Asked().typedCalls.back().units, testhost::HostFixture::Units("number"));
}

TEST_F(CSystemDragChuteTest, OnlyUpdateActs) {
  m_host->SetVar("DragChute", 2.0);
  TempFolder folder;
  const std::string flightText = "[Ralvi Zenta]\r\nDragChute=5.000000\r\n";
  folder.Write("f.flt", flightText);
  CProfileFile flight(folder.HostPath("f.flt").c_str());
  // Host, variable and flight hold 0, 2 and 5, so a copy in either direction changes one of the
  // checks below.
  m_chute.Start();
  m_chute.LoadState(&flight);
  m_chute.SaveState(&flight);
  EXPECT_EQ(WrittenChute(), 0.0);
  EXPECT_EQ(m_host->Var("DragChute"), 2.0);
  EXPECT_EQ(folder.Read("f.flt"), flightText);
}

TEST_F(CSystemDragChuteTest, AMissingHostPieceSkipsTheWrite) {
  std::vector<testhost::HostGap> cases(std::begin(testhost::kAircraftDataOutOfReach),
                                       std::end(testhost::kAircraftDataOutOfReach));
  cases.push_back({"no handle", [](testhost::HostFixture&) {
                     // Set to null as well as deleted, so that neither Update nor the teardown of
                     // the owner meets a dangling pointer.
                     delete g_namedVars[kDragChute];
                     g_namedVars[kDragChute] = nullptr;
                   }});
  for (const testhost::HostGap& c : cases) {
    // Each case needs a fresh host, or the previous gap would carry over.
    TearDown();
    SetUp();
    m_host->SetVar("DragChute", 5.0);
    c.apply(*m_host);
    m_chute.Update();
    EXPECT_EQ(WrittenChute(), 0.0) << c.what;
  }
}

}  // namespace
