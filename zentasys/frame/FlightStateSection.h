// The section of the user's flight files that holds zentasys's state: one
// key per stored named variable and the autopilot's own keys.
#pragma once

inline constexpr char kFlightStateSection[] = "Ralvi Zenta";

// The text a read gives for a missing key; compared without regard to case.
inline constexpr char kMissingValueText[] = "Not found";
