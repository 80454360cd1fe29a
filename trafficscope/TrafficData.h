// The traffic source of one screen. On request (once a second, from the
// drawable's update) it asks the host's traffic-information interface for
// the objects within a radius, reads each into a VehicleRecord, derives the
// values relative to the user's aircraft, classifies each vehicle against
// its record of the previous refresh and keeps the most severe one as the
// selected record.
//
// The interface is reached through the object the host has registered as
// "ITrafficInfo"; without it, the source simply yields no traffic. Answers
// of the interface are not trusted: more ids than asked are cut to the
// limit, strings are cut at their buffer, non-finite positions give
// non-finite distances that classify as nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "host/CCallbacks.h"
#include "host/GaugeFormats.h"
#include "trafficscope/TrafficMath.h"
#include "trafficscope/VehicleRecord.h"

namespace trafficscope {

// The most vehicles one refresh asks the source for, whatever the panel's
// "MaxVehAct" says: far above any real traffic, and an id buffer of 256 KB.
constexpr int32_t kMaxVehicleLimit = 65536;

class TrafficData {
 public:
  TrafficData();
  virtual ~TrafficData();
  TrafficData(const TrafficData&) = delete;
  TrafficData& operator=(const TrafficData&) = delete;

  void SetTrafficWindows(const TrafficWindows& windows) { m_windows = windows; }
  void SetThresholds(const AlertThresholds& thresholds) { m_thresholds = thresholds; }
  // Stores the thresholds and refreshes the list with at most `limit`
  // vehicles (held to kMaxVehicleLimit) within `radiusNm`. Returns the number listed; 0 when nothing
  // changed (no interface, no answer, a limit of 0 or less).
  int32_t UpdateTraffic(int32_t limit, double radiusNm, const AlertThresholds& thresholds);

  const VehicleRecord* Vehicles() const { return m_vehicles.items; }
  int32_t VehicleCount() const { return m_count; }
  const VehicleRecord& SelectedRecord() const { return m_selected; }
  bool HasInterface() const { return m_traffic != nullptr; }
  const TrafficWindows& Windows() const { return m_windows; }
  const AlertThresholds& Thresholds() const { return m_thresholds; }

 private:
  enum Var { kLat, kLon, kPlaneAlt, kIndicatedAlt, kVelY, kVelZ, kVelX, kHeadingTrue, kAtcId, kEngine, kIsUser,
             kAltAboveGround, kVarCount };
  enum Unit { kFeet, kBool, kDegrees, kKnots, kFeetPerMinute, kUnitCount };

  void Fill(VehicleRecord& record, uint32_t objectId, bool positionsOnly);
  double Number(uint32_t objectId, Var var, Unit unit);
  double UserVar(Var var, Unit unit) const;

  host::IPanelCCallback* m_service = nullptr;
  host::ITrafficInfo* m_traffic = nullptr;
  int32_t m_varIds[kVarCount];
  int32_t m_unitIds[kUnitCount];
  // An array kept from refresh to refresh, grown (its contents dropped) only
  // when a refresh needs more than any before: steady traffic allocates nothing.
  template <typename T>
  struct Kept {
    T* items = nullptr;
    int32_t capacity = 0;
    Kept() = default;
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;
    ~Kept() { delete[] items; }
    // False, keeping what it had, when the storage cannot grow.
    bool Hold(int32_t count) {
      if (count <= capacity) return true;
      T* grown = new (std::nothrow) T[static_cast<size_t>(count)];
      if (grown == nullptr) return false;
      delete[] items;
      items = grown;
      capacity = count;
      return true;
    }
    void Swap(Kept& other) {
      std::swap(items, other.items);
      std::swap(capacity, other.capacity);
    }
  };

  Kept<VehicleRecord> m_vehicles;  // the last refresh's list
  Kept<VehicleRecord> m_fresh;     // the next one's, filled beside it
  Kept<uint32_t> m_ids;
  int32_t m_count = 0;
  VehicleRecord m_selected;
  host::MODULE_VAR m_elapsed{};
  double m_previousElapsedSec = 0.0;  // at the last refresh that listed vehicles
  TrafficWindows m_windows;  // the TCAS kind's until the first draw sets them
  AlertThresholds m_thresholds;
};

}  // namespace trafficscope
