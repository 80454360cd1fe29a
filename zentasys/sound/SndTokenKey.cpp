/*
 * Latches a flag when the awaited key event arrives with a value that meets the condition.
 */
#include "zentasys/sound/SndTokenKey.h"

SndTokenKey::SndTokenKey(int32_t id, const std::string& condition)
    : keyEventId(id), fired(false), keyCondition(condition), m_condition(ParseCondition(condition)) {
  Register();
}

SndTokenKey::~SndTokenKey() { Unregister(); }

bool SndTokenKey::OnKeyEvent(uint32_t eventId, uint32_t value) {
  if (eventId != static_cast<uint32_t>(keyEventId)) return true;
  // A later event that fails the condition does not clear an earlier match.
  if (keyCondition.empty() || m_condition.Holds(static_cast<double>(value))) fired = true;
  return true;
}
