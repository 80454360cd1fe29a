/*
 * Starts a real thread timer and counts its callbacks while the test pumps messages. The callback
 * gets no test object to write to, so it records into the global g_deliveries, which the test
 * resets before starting the timer.
 */
#include "platform/ThreadTimer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "windows/WinTestSupport.h"

namespace {

struct Deliveries {
  int count = 0;
  uint32_t message = 0;
  uintptr_t timerId = 0;
};
Deliveries g_deliveries;

void HOST_STDCALL countDelivery(void*, uint32_t message, uintptr_t timerId, uint32_t) {
  ++g_deliveries.count;
  g_deliveries.message = message;
  g_deliveries.timerId = timerId;
}

constexpr uint32_t kTimerMessage = 0x113;

TEST(ThreadTimerTest, CallbacksArriveThroughTheMessageLoopUntilKilled) {
  g_deliveries = {};
  const uintptr_t id = platform::StartThreadTimer(10, countDelivery);
  ASSERT_NE(id, 0u);

  // Timers are delivered by this thread's message loop, never behind its back.
  Sleep(50);
  EXPECT_EQ(g_deliveries.count, 0);
  wintest::PumpMessagesFor(3000, [] { return g_deliveries.count >= 3; });
  EXPECT_GE(g_deliveries.count, 3);
  EXPECT_EQ(g_deliveries.message, kTimerMessage);
  EXPECT_EQ(g_deliveries.timerId, id);

  EXPECT_TRUE(platform::KillThreadTimer(id));
  const int atKill = g_deliveries.count;
  wintest::PumpMessagesFor(200);
  EXPECT_EQ(g_deliveries.count, atKill);
  EXPECT_FALSE(platform::KillThreadTimer(id));  // already gone
}

TEST(ThreadTimerTest, TimerWithoutCallbackIsNotStarted) {
  EXPECT_EQ(platform::StartThreadTimer(10, nullptr), 0u);
}

}  // namespace
