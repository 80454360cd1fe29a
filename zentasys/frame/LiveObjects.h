// The objects of one kind that the host may call back with as user data, so
// that a call naming an object already gone (a host calling a handler or hook
// after the module withdrew it, or after its deinit) is recognised without
// reading the object.
//
// Membership is a hash lookup: a host that calls every registered handler
// for one event costs one lookup per call, not a walk of every live object.
#pragma once

#include <unordered_set>

template <typename T>
class LiveObjects {
 public:
  // False when memory runs out: the object is then not live.
  bool Add(const T* object) noexcept {
    try {
      m_objects.insert(object);
      return true;
    } catch (...) {
      return false;
    }
  }
  void Remove(const T* object) noexcept { m_objects.erase(object); }
  bool Contains(const void* object) const noexcept { return m_objects.count(static_cast<const T*>(object)) != 0; }

 private:
  std::unordered_set<const T*> m_objects;
};
