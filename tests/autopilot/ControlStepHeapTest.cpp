// The autopilot's control step allocates nothing: a counting operator new
// around steps in every mode. The host's own bookkeeping is kept out of the
// count: no journal, and key events go to a stub in the host's slot (simhost
// copies its handler list for every event it delivers).
//
// The cost of one step, from this program (native, RelWithDebInfo):
//   valgrind --tool=callgrind --toggle-collect='CSystemAutopilot::ControlStep()' autopilot_heap_tests
// gives the instructions of the 603 steps it runs; less those of the host's
// named-variable service (simhost's GetNamedVariableTypedValue, inclusive)
// and of the event stub, divided by 603, it is the step's own cost.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "host/Tokens.h"
#include "tests/support/CountingAllocator.h"
#include "tests/zentasys/HostedZentasys.h"
#include "zentasys/autopilot/CSystemAutopilot.h"
#include "zentasys/frame/CGlobal.h"


namespace {

size_t g_events = 0;
void HOST_STDCALL CountEvent(uint32_t, uint32_t) { ++g_events; }

TEST(AutopilotControlStep, MakesNoHeapAllocationInAnyMode) {
  HostedZentasys module;
  module.host.SetRecording(false);
  module.host.ReserveKeyLog(1 << 16);
  testalloc::StartCounting();
  module.Load("start");
  ASSERT_GT(testalloc::StopCounting(), 0) << "the counter sees the module's creation";
  auto* ap = dynamic_cast<CSystemAutopilot*>(Global()->systems->autopilot);
  ASSERT_NE(ap, nullptr);
  module.host.SetToken(host::DISPLAY_UNITS, 2.0);
  module.host.SetToken(host::ALT_FROM_BAROMETRIC_PRESSURE, 2900.0);
  module.SetNumber("AP Alt hold", 3000.0);
  module.Frames(3);  // the first frame binds the tokens
  module.host.Panels().trigger_key_event = CountEvent;

  size_t stepEvents = 0;
  const double modes[][3] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}, {0, 0, 0}};
  for (const auto& m : modes) {
    module.SetNumber("AP bok on", m[0]);
    module.SetNumber("AP prod on", m[1]);
    module.SetNumber("AP KV", m[2]);
    for (int i = 0; i < 50; ++i) {
      module.host.SetToken(host::PLANE_BANK_DEGREES, 0.1 * i);
      module.host.SetToken(host::PLANE_PITCH_DEGREES, -0.05 * i);
      module.host.SetToken(host::VERTICAL_VELOCITY, 0.2 * i);
      module.Frame();
      const size_t before = g_events;
      testalloc::StartCounting();
      ap->ControlStep();
      const long allocations = testalloc::StopCounting();
      stepEvents += g_events - before;
      EXPECT_EQ(allocations, 0) << m[0] << m[1] << m[2] << " step " << i;
    }
  }
  // 50 steps of each mode: roll 3 x 50, elevator 4 x 50.
  EXPECT_EQ(stepEvents, 350u);
}

}  // namespace
