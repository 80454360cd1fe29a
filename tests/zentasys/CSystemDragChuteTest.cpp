#include "zentasys/systems/CSystemDragChute.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include <limits>

#include "tests/zentasys/FakeHost.h"
#include "zentasys/frame/CNamedVar.h"
#include "zentasys/systems/CSystemSaveLoad.h"
#include "zentasys/systems/PanelVariables.h"

namespace {

class CSystemDragChuteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fakehost::Reset();
    fakehost::Install();
    m_handles = new CSystemSaveLoad();
  }
  void TearDown() override {
    delete m_handles;
    fakehost::Uninstall();
  }

  double WrittenChute() const {
    return fakehost::ReadDouble(fakehost::Fake().aircraftBlock.data(), host::kAircraftDragChuteDouble);
  }

  CSystemSaveLoad* m_handles = nullptr;  // owns the named-variable handles
  CSystemDragChute m_chute;
};

TEST_F(CSystemDragChuteTest, CopiesTheDragChuteVariableUnchanged) {
  const double values[] = {0.0, 1.0, -3.5, 0.123456789, 1e300, -std::numeric_limits<double>::denorm_min()};
  for (double value : values) {
    fakehost::SetNamedValue("DragChute", value);
    m_chute.Update();
    EXPECT_EQ(WrittenChute(), value);
  }
  EXPECT_EQ(fakehost::Fake().typedCalls.back().units, fakehost::UnitsId("number"));
}

TEST_F(CSystemDragChuteTest, OnlyUpdateActs) {
  fakehost::SetNamedValue("DragChute", 2.0);
  m_chute.Start();
  m_chute.LoadState(nullptr);
  m_chute.SaveState(nullptr);
  EXPECT_EQ(WrittenChute(), 0.0);
}

TEST_F(CSystemDragChuteTest, AMissingHostPieceSkipsTheWrite) {
  std::vector<fakehost::HostBreak> cases(std::begin(fakehost::kAircraftDataOutOfReach),
                                          std::end(fakehost::kAircraftDataOutOfReach));
  cases.push_back({"no handle", [] {
                     delete g_namedVars[kDragChute];
                     g_namedVars[kDragChute] = nullptr;
                   }});
  for (const fakehost::HostBreak& c : cases) {
    TearDown();
    SetUp();
    fakehost::SetNamedValue("DragChute", 5.0);
    c.apply();
    m_chute.Update();
    EXPECT_EQ(WrittenChute(), 0.0) << c.what;
  }
}

}  // namespace
