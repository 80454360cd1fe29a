// The voice limit of the audio back-ends (SndDevice.h), kept once for both.
// Each back-end holds kSndVoiceLimit instance slots of its own type, each
// with the wave it plays (`int32_t wave`, -1 for a free slot) and the serial
// of its start (`uint64_t serial`). A play of a wave goes like this:
//
//   1. a primary play first stops every instance of that wave;
//   2. it takes the first slot, in slot order, whose instance has ended;
//   3. with none, the oldest instance is stopped to make room and its slot
//      taken; its wave is what Play answers (-1 when there was room).
//
// What an instance, its end and its stop are is the back-end's own: it
// hands them in as `stopWave(wave)`, `reclaim(slot)` (true, the slot freed,
// when its instance has ended or it was free) and `evict(slot)` (stops and
// frees it). No allocation, no host call of its own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// The slot the new instance of `wave` plays in, marked with `wave` and the
// next of `serial`; the back-end then starts the instance in it. `slots` holds
// `count` (at least one) slots.
template <typename Slot, typename StopWave, typename Reclaim, typename Evict>
Slot& ClaimVoice(Slot* slots, size_t count, uint64_t& serial, int32_t wave, bool primary, StopWave stopWave,
                 Reclaim reclaim, Evict evict, int32_t* stopped) {
  *stopped = -1;
  if (primary) stopWave(wave);
  Slot* taken = nullptr;
  Slot* oldest = &slots[0];
  for (size_t i = 0; i < count; ++i) {
    if (reclaim(slots[i])) {
      taken = &slots[i];
      break;
    }
    if (slots[i].serial < oldest->serial) oldest = &slots[i];
  }
  if (taken == nullptr) {
    *stopped = oldest->wave;
    evict(*oldest);
    taken = oldest;
  }
  taken->wave = wave;
  taken->serial = ++serial;
  return *taken;
}

}  // namespace platform
