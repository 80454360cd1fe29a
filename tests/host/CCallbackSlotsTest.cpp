// The host's C++ interfaces in binary slot order: each method's vtable slot,
// read back from the compiler's member-function pointer (Itanium C++ ABI, as
// GCC uses on every target here: a virtual method's pointer holds 1 + its
// byte offset in the vtable), against the slot the host calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "host/CCallbacks.h"

namespace {

template <typename Method>
long SlotOf(Method method) {
  static_assert(sizeof(Method) == 2 * sizeof(void*), "an Itanium member-function pointer");
  uintptr_t words[2];
  std::memcpy(words, &method, sizeof(words));
  if ((words[0] & 1) == 0) return -1;  // not virtual
  return static_cast<long>((words[0] - 1) / sizeof(void*));
}

TEST(CCallbackSlotsTest, PanelAircraftAndGaugeCallbacks) {
  using host::IPanelCCallback;
  EXPECT_EQ(SlotOf(&IPanelCCallback::AddRef), 0);
  EXPECT_EQ(SlotOf(&IPanelCCallback::Release), 1);
  EXPECT_EQ(SlotOf(&IPanelCCallback::QueryInterface), 2);
  EXPECT_EQ(SlotOf(&IPanelCCallback::GetVersion), 3);
  EXPECT_EQ(SlotOf(&IPanelCCallback::CreateAircraftCCallback), 4);
  EXPECT_EQ(SlotOf(&IPanelCCallback::ConvertStringToProperty), 5);
  EXPECT_EQ(SlotOf(&IPanelCCallback::ConvertPropertyToString), 6);
  EXPECT_EQ(SlotOf(&IPanelCCallback::GetPropertyUnits), 7);
  using host::IAircraftCCallback;
  EXPECT_EQ(SlotOf(&IAircraftCCallback::CreateGaugeCCallback), 3);
  EXPECT_EQ(SlotOf(&IAircraftCCallback::Update), 4);
  using host::IGaugeCCallback;
  EXPECT_EQ(SlotOf(&IGaugeCCallback::Update), 3);
  EXPECT_EQ(SlotOf(&IGaugeCCallback::GetPropertyValueString), 4);
  EXPECT_EQ(SlotOf(&IGaugeCCallback::GetPropertyValueDouble), 5);
  EXPECT_EQ(SlotOf(&IGaugeCCallback::SetPropertyValueString), 6);
  EXPECT_EQ(SlotOf(&IGaugeCCallback::SetPropertyValueDouble), 7);
  EXPECT_EQ(SlotOf(&IGaugeCCallback::CreateGaugeCDrawable), 8);
}

TEST(CCallbackSlotsTest, DrawableAndItsParameterObjects) {
  using host::IGaugeCDrawable;
  EXPECT_EQ(SlotOf(&IGaugeCDrawable::GetFlags), 2);
  EXPECT_EQ(SlotOf(&IGaugeCDrawable::Update), 3);
  EXPECT_EQ(SlotOf(&IGaugeCDrawable::Show), 4);
  EXPECT_EQ(SlotOf(&IGaugeCDrawable::Draw), 5);
  EXPECT_EQ(SlotOf(&IGaugeCDrawable::SetupDraw), 6);
  EXPECT_EQ(SlotOf(&IGaugeCDrawable::GetDraw), 7);
  using Draw = host::IGaugeCDrawableDrawParameters;
  EXPECT_EQ(SlotOf(&Draw::GetParameterBool), 0);
  EXPECT_EQ(SlotOf(&Draw::GetParameterInt), 1);
  EXPECT_EQ(SlotOf(&Draw::GetParameterDouble), 2);
  EXPECT_EQ(SlotOf(&Draw::GetParameterString), 3);
  EXPECT_EQ(SlotOf(&Draw::GetXScale), 4);
  EXPECT_EQ(SlotOf(&Draw::GetYScale), 5);
  using Create = host::IGaugeCDrawableCreateParameters;
  EXPECT_EQ(SlotOf(&Create::GetParameterString), 3);
  EXPECT_EQ(SlotOf(&Create::SetupParameter), 4);
}

TEST(CCallbackSlotsTest, TrafficInterface) {
  using host::ITrafficInfo;
  EXPECT_EQ(SlotOf(&ITrafficInfo::QueryInterface), 2);
  EXPECT_EQ(SlotOf(&ITrafficInfo::GetVariableId), 8);
  EXPECT_EQ(SlotOf(&ITrafficInfo::GetUnitId), 9);
  EXPECT_EQ(SlotOf(&ITrafficInfo::GetObjectsInRadius), 10);
  EXPECT_EQ(SlotOf(&ITrafficInfo::GetNumber), 12);
  EXPECT_EQ(SlotOf(&ITrafficInfo::GetString), 13);
  EXPECT_EQ(SlotOf(&ITrafficInfo::IsPositionsOnly), 15);
  EXPECT_EQ(SlotOf(&ITrafficInfo::GetObjectIdentifier), 16);
}

}  // namespace
