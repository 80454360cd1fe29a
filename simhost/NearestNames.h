// Names spelt like a mistyped one, for messages that name the right word.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace simhost {

// Up to `count` of `candidates` nearest `name` in spelling (case ignored),
// nearest first; only those a few edits away.
std::vector<std::string> NearestNames(const std::string& name, const std::vector<std::string>& candidates,
                                      size_t count = 3);
// Names for a message: "a", "b", "c".
std::string QuotedList(const std::vector<std::string>& names);

}  // namespace simhost
