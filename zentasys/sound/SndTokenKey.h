// Arms one sound definition on a host key event ("key", "keyparam"): a
// matching event sets `fired`, which the definition's next evaluation reads
// and clears, so an event counts for one update only. Registered with the
// host from construction to destruction.
#pragma once

#include <cstdint>
#include <string>

#include "zentasys/frame/CSimKey.h"
#include "zentasys/sound/SndCondition.h"

class SndTokenKey : public CSimKey {
 public:
  // `keyCondition` is the "keyparam" text; empty: every event of the id arms.
  SndTokenKey(int32_t keyEventId, const std::string& keyCondition);
  ~SndTokenKey() override;

  // Events of other ids are ignored. The event's value is compared as an
  // unsigned 32-bit number (-1 is 4294967295). Always true.
  bool OnKeyEvent(uint32_t eventId, uint32_t value) override;

  int32_t keyEventId;
  bool fired;
  std::string keyCondition;

 private:
  SndCondition m_condition;  // keyCondition, parsed once
};
