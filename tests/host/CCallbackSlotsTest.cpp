// The host's C++ interfaces in binary slot order: each method's vtable slot,
// read back from the compiler's member-function pointer (Itanium C++ ABI, as
// GCC uses on every target here: a virtual method's pointer holds 1 + its
// byte offset in the vtable), against the slot the host calls. In the 32-bit
// build, methods of each shape the host calls are also called through their
// raw slots as thiscall functions, as the host's own compiler calls them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>

#include "host/CCallbacks.h"
#include "host/HostCall.h"

namespace {

// Copies the member pointer's raw words and turns the first into a vtable index. Slot 5 is held as
// 21 with 4-byte pointers, (21 - 1) / 4, and as 41 with 8-byte ones, (41 - 1) / 8, so the same
// expected numbers serve both builds.
template <typename Method>
long SlotOf(Method method) {
  // Guards the copy below: a compiler that uses a one-word member pointer would have it read past
  // the end of `method`.
  static_assert(sizeof(Method) == 2 * sizeof(void*), "an Itanium member-function pointer");
  uintptr_t words[2];
  std::memcpy(words, &method, sizeof(words));
  // A plain function's address is even under this ABI, so a set low bit marks a virtual method. -1
  // matches no expected slot, so a method that loses its `virtual` fails its check.
  if ((words[0] & 1) == 0) return -1;  // not virtual
  return static_cast<long>((words[0] - 1) / sizeof(void*));
}

// A slot follows from declaration order, so adding, removing or swapping a virtual method in one
// of these interfaces shifts the ones after it and fails here before a host call can land in the
// wrong method.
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
  // Checks for this interface and the gauge one begin at slot 3; slots 0 to 2 are not looked at
  // here.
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
  // The parameter objects start straight with their getters: slot 0 is GetParameterBool, with no
  // AddRef or Release ahead of it.
  EXPECT_EQ(SlotOf(&Draw::GetParameterBool), 0);
  EXPECT_EQ(SlotOf(&Draw::GetParameterInt), 1);
  EXPECT_EQ(SlotOf(&Draw::GetParameterDouble), 2);
  EXPECT_EQ(SlotOf(&Draw::GetParameterString), 3);
  EXPECT_EQ(SlotOf(&Draw::GetXScale), 4);
  EXPECT_EQ(SlotOf(&Draw::GetYScale), 5);
  using Create = host::IGaugeCDrawableCreateParameters;
  // Draw and create parameters both have GetParameterString at 3 but part at 4, GetXScale in one
  // and SetupParameter in the other, so one cannot stand in for the other.
  EXPECT_EQ(SlotOf(&Create::GetParameterString), 3);
  EXPECT_EQ(SlotOf(&Create::SetupParameter), 4);
}

TEST(CCallbackSlotsTest, TrafficInterface) {
  using host::ITrafficInfo;
  EXPECT_EQ(SlotOf(&ITrafficInfo::QueryInterface), 2);
  EXPECT_EQ(SlotOf(&ITrafficInfo::GetPropertyUnits), 7);  // the panel callback's slots come first
  EXPECT_EQ(SlotOf(&ITrafficInfo::GetVariableId), 8);
  EXPECT_EQ(SlotOf(&ITrafficInfo::GetUnitId), 9);
  EXPECT_EQ(SlotOf(&ITrafficInfo::GetObjectsInRadius), 10);
  EXPECT_EQ(SlotOf(&ITrafficInfo::GetObjectsNearPoint), 11);
  EXPECT_EQ(SlotOf(&ITrafficInfo::GetNumber), 12);
  EXPECT_EQ(SlotOf(&ITrafficInfo::GetString), 13);
  EXPECT_EQ(SlotOf(&ITrafficInfo::GetDatabaseInfo), 14);
  EXPECT_EQ(SlotOf(&ITrafficInfo::IsMultiplayerActive), 15);
  EXPECT_EQ(SlotOf(&ITrafficInfo::GetPlayerName), 16);
  // Slots 12-15 answer a 32-bit BOOL (EAX), not a one-byte bool (AL).
  static_assert(sizeof(decltype(std::declval<ITrafficInfo&>().GetNumber(0, 0, 0, nullptr, 0))) == 4);
  // A bool result defines only AL and leaves the rest of EAX unspecified, so a caller testing the
  // whole register could take false for true. decltype does not evaluate the call, so no object is
  // needed.
  static_assert(sizeof(decltype(std::declval<ITrafficInfo&>().GetString(0, 0, nullptr, 0, 0))) == 4);
  static_assert(sizeof(decltype(std::declval<ITrafficInfo&>().GetDatabaseInfo(0, nullptr, 0, nullptr))) == 4);
  static_assert(sizeof(decltype(std::declval<ITrafficInfo&>().IsMultiplayerActive())) == 4);
}

#if HOST_IS_WIN32_X86
// Calls slot `slot` of `object`'s vtable as the host does: a thiscall
// function taking the object in ECX and the arguments on the stack.
template <typename R, typename... A>
R CallSlot(const void* object, int slot, A... args) {
  using Method = R(__attribute__((thiscall)) *)(const void*, A...);
  // The vtable pointer is the first word of the object given. With several bases, each base part
  // has its own, so the caller must pass the pointer of the interface whose slots it means; a
  // const void* is not adjusted on the way.
  void* const* vtable = *static_cast<void* const* const*>(object);
  // Callers spell out A... because a thiscall callee pops its own stack arguments: a type of
  // another size than the method's parameter would shift the later arguments and leave the stack
  // unbalanced.
  return reinterpret_cast<Method>(vtable[slot])(object, args...);
}

// Records what each method received.
class Recorder : public host::IGaugeCDrawable, public host::IGaugeCDrawableDrawParameters {
 public:
  uint32_t HOST_THISCALL AddRef() override {
    // Storing `this` as the interface pointer lets the test compare it with the pointer it called
    // through, which shows that the object arrived in the right register.
    seenDrawable = static_cast<const host::IGaugeCDrawable*>(this);
    return 7;
  }
  uint32_t HOST_THISCALL Release() override { return 0; }
  uint32_t HOST_THISCALL GetFlags() override { return 0; }
  void HOST_THISCALL Update() override {}
  void HOST_THISCALL Show(bool show) override { shown = show; }
  // The pointers are stored and not followed, so the test can pass the addresses of plain ints as
  // the device context and image.
  bool HOST_THISCALL Draw(const host::IGaugeCDrawableDrawParameters* parameters, host::PIXPOINT size, void* dc,
                          void* image) override {
    seenDrawable = static_cast<const host::IGaugeCDrawable*>(this);
    drawParameters = parameters;
    drawSize = size;
    drawDc = dc;
    drawImage = image;
    return true;
  }
  bool HOST_THISCALL SetupDraw(host::PIXPOINT, void*, void*) override { return false; }
  bool HOST_THISCALL GetDraw(host::IGaugeCDrawableDrawParameters*) override { return false; }
  bool HOST_THISCALL GetParameterBool(int32_t, bool*) const override { return false; }
  bool HOST_THISCALL GetParameterInt(int32_t, int32_t*) const override { return false; }
  bool HOST_THISCALL GetParameterDouble(int32_t id, double* value) const override {
    // IGaugeCDrawableDrawParameters is the second base, so its part lies at another address than
    // the Recorder. The call enters with that address, `this` has to be moved back to the whole
    // object, and the cast here must give the entry address again.
    seenParameters = static_cast<const host::IGaugeCDrawableDrawParameters*>(this);
    *value = id * 0.5;
    return true;
  }
  bool HOST_THISCALL GetParameterString(int32_t, const char**) const override { return false; }
  double HOST_THISCALL GetXScale() const override {
    seenParameters = static_cast<const host::IGaugeCDrawableDrawParameters*>(this);
    return 1.25;
  }
  double HOST_THISCALL GetYScale() const override { return 0.0; }

  const void* seenDrawable = nullptr;
  // Mutable because the const getters write it.
  mutable const void* seenParameters = nullptr;
  bool shown = false;
  const void* drawParameters = nullptr;
  host::PIXPOINT drawSize{};
  void* drawDc = nullptr;
  void* drawImage = nullptr;
};

TEST(CCallbackSlotsTest, HostCallsThroughTheRawSlotsReachTheMethodsWithTheirArguments) {
  Recorder recorder;
  // Two views of one object with different addresses and different vtables: slot 4 is Show through
  // `drawable` and GetXScale through `parameters`.
  const host::IGaugeCDrawable* drawable = &recorder;
  const host::IGaugeCDrawableDrawParameters* parameters = &recorder;
  int dc = 0, image = 0;

  EXPECT_EQ((CallSlot<uint32_t>(drawable, 0)), 7u);
  EXPECT_EQ(recorder.seenDrawable, drawable);
  CallSlot<void, bool>(drawable, 4, true);
  EXPECT_TRUE(recorder.shown);
  // A structure by value between pointers: Draw(parameters, {w, h}, dc, image).
  EXPECT_TRUE((CallSlot<bool, const void*, host::PIXPOINT, void*, void*>(drawable, 5, parameters,
                                                                          host::PIXPOINT{256, 128}, &dc, &image)));
  EXPECT_EQ(recorder.drawParameters, parameters);
  // Width and height differ, so swapped members would show. Had the structure been passed in
  // another form, such as by hidden pointer, dc and image would also arrive shifted.
  EXPECT_EQ(recorder.drawSize.x, 256);
  EXPECT_EQ(recorder.drawSize.y, 128);
  EXPECT_EQ(recorder.drawDc, &dc);
  EXPECT_EQ(recorder.drawImage, &image);

  // Const methods of the second base, through its own vtable; a double back in ST(0).
  double value = 0.0;
  // Id 9 comes back as 9 * 0.5 = 4.5, which shows that both the id and the output pointer arrived.
  EXPECT_TRUE((CallSlot<bool, int32_t, double*>(parameters, 2, 9, &value)));
  EXPECT_EQ(value, 4.5);
  EXPECT_EQ(recorder.seenParameters, parameters);
  // Cleared so that the next check needs a fresh write by GetXScale and cannot pass on the address
  // GetParameterDouble left.
  recorder.seenParameters = nullptr;
  EXPECT_EQ((CallSlot<double>(parameters, 4)), 1.25);
  EXPECT_EQ(recorder.seenParameters, parameters);
}

// A traffic source as the host's own is called: a double among the stack
// arguments, and BOOLs whose every bit reaches the caller in EAX.
class TrafficRecorder final : public host::ITrafficInfo {
 public:
  uint32_t HOST_THISCALL AddRef() override { return 1; }
  uint32_t HOST_THISCALL Release() override { return 1; }
  void* HOST_THISCALL QueryInterface(const char*) override { return this; }
  uint32_t HOST_THISCALL GetVersion() override { return 0; }
  host::IAircraftCCallback* HOST_THISCALL CreateAircraftCCallback(uint32_t) override { return nullptr; }
  bool HOST_THISCALL ConvertStringToProperty(const char*, int32_t*) override { return false; }
  bool HOST_THISCALL ConvertPropertyToString(int32_t, const char**) override { return false; }
  bool HOST_THISCALL GetPropertyUnits(int32_t, int32_t*) override { return false; }
  int32_t HOST_THISCALL GetVariableId(const char*) override { return 0; }
  int32_t HOST_THISCALL GetUnitId(const char*) override { return 0; }
  // Hands `maximum` back as the first id. The double before it fills two stack words, so a wrong
  // width there would show up in ids[0]. One element is written whatever the maximum, so `ids`
  // needs room for at least one.
  uint32_t HOST_THISCALL GetObjectsInRadius(double radiusM, uint32_t maximum, uint32_t* ids) override {
    seenRadius = radiusM;
    ids[0] = maximum;
    return 1;
  }
  uint32_t HOST_THISCALL GetObjectsNearPoint(double, double, double, double, uint32_t, uint32_t*) override { return 0; }
  host::HostBool HOST_THISCALL GetNumber(uint32_t objectId, int32_t, int32_t, double* value, int32_t index) override {
    *value = objectId + index * 0.5;
    // The low byte is zero, so a caller or a return type that kept only AL would see false.
    return 0x100;
  }
  host::HostBool HOST_THISCALL GetString(uint32_t, int32_t, char*, uint32_t, int32_t) override { return 0; }
  host::HostBool HOST_THISCALL GetDatabaseInfo(uint32_t, char*, uint32_t, uint32_t*) override { return 0; }
  // The low 16 bits are zero, so this also catches a result cut to 16 bits.
  host::HostBool HOST_THISCALL IsMultiplayerActive() override { return 0x10000; }
  const char* HOST_THISCALL GetPlayerName(uint32_t) override { return "PLAYER"; }

  double seenRadius = 0.0;
};

TEST(CCallbackSlotsTest, TrafficSlotsCalledRawCarryTheirArgumentsAndWholeBools) {
  TrafficRecorder traffic;
  const host::ITrafficInfo* info = &traffic;
  uint32_t ids[1] = {};
  EXPECT_EQ((CallSlot<uint32_t, double, uint32_t, uint32_t*>(info, 10, 18520.0, 7u, ids)), 1u);
  EXPECT_EQ(traffic.seenRadius, 18520.0);
  EXPECT_EQ(ids[0], 7u);
  double value = 0.0;
  // Object 3 with index 1 gives 3 + 1 * 0.5 = 3.5, which ties together the first and the last
  // argument on either side of the output pointer. The result is read as int32_t so that its bits
  // are compared, not just its truth.
  EXPECT_EQ((CallSlot<int32_t, uint32_t, int32_t, int32_t, double*, int32_t>(info, 12, 3u, 0, 0, &value, 1)), 0x100);
  EXPECT_EQ(value, 3.5);
  EXPECT_EQ((CallSlot<int32_t>(info, 15)), 0x10000);
  EXPECT_STREQ((CallSlot<const char*, uint32_t>(info, 16, 2u)), "PLAYER");
}
#endif

}  // namespace
