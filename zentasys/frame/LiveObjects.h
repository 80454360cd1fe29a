// The objects of one kind that the host may call back with as user data, so
// that a call naming an object already gone (a host calling a handler or hook
// after the module withdrew it, or after its deinit) is recognised without
// reading the object.
#pragma once

#include <algorithm>
#include <vector>

template <typename T>
class LiveObjects {
 public:
  // False when memory runs out: the object is then not live.
  bool Add(const T* object) noexcept {
    try {
      if (!Contains(object)) m_objects.push_back(object);
      return true;
    } catch (...) {
      return false;
    }
  }
  void Remove(const T* object) noexcept {
    m_objects.erase(std::remove(m_objects.begin(), m_objects.end(), object), m_objects.end());
  }
  bool Contains(const void* object) const noexcept {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
  }

 private:
  std::vector<const T*> m_objects;
};
