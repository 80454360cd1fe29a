// Settings of a sound section that load without complaint but do not do
// what they say: a stop list the play mode never reads, pairs beyond
// "numoftokens", a sound nothing holds back, conditions without operator
// that are never tested, one wave "external" in some sections and not in
// others. Each is said with what the sounder does instead (SndEntry.h has
// the evaluation these findings describe).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "zentasys/frame/Findings.h"
#include "zentasys/frame/IniText.h"
#include "zentasys/sound/SndDefinitionFile.h"

class SndTrapReview {
 public:
  // One usable section (`section` of file.Sections()) as read into `text`,
  // its pairs' variable ids and its key event's id as SndNameReview::Resolve
  // gave them. Findings only when `findings` is given; the wave and its
  // "external" are noted in any case, for Finish.
  void Section(const SndDefinitionFile& file, const ini::Index::Section& section, const SndSectionText& text,
               const std::vector<int32_t>& pairIds, int32_t keyEventId, FindingsSink* findings);
  // After the last section: every section whose "external" the last section
  // naming the same wave overrides.
  void Finish(const SndDefinitionFile& file, FindingsSink* findings);

 private:
  struct WaveUse {
    std::string_view wave;
    std::string_view section;
    const ini::Index::Section* keys;  // the section whose keys it reads
    bool external;
    bool reported;  // the section's own findings are wanted (not a repeated name)
  };
  std::vector<WaveUse> m_uses;  // usable sections in file order
};
