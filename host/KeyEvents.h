// Host key-event ids the modules send or the stand-in host understands.
// id = 0x10000 + the host's event number; the full list is in HostNames.h.
#pragma once

#include <cstdint>

namespace host {

constexpr uint32_t kKeyEventBase = 0x10000;
constexpr uint32_t KEY_ELEVATOR_SET = 0x1009E;
constexpr uint32_t KEY_AILERON_SET = 0x1009F;
constexpr uint32_t KEY_AUTOCOORD_SET = 0x101A2;
constexpr uint32_t KEY_HEADING_BUG_SET = 0x101FA;

// Aileron and elevator positions run over this range.
constexpr int32_t kControlAxisMin = -16383;
constexpr int32_t kControlAxisMax = 16384;

}  // namespace host
