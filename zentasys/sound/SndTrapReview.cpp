#include "zentasys/sound/SndTrapReview.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "zentasys/sound/SndCondition.h"

namespace {

// Lines and values come from the keys the file's pass kept per section
// (`place`: the section whose keys are read), so a finding costs no index of
// the file's lines.
Finding At(const SndDefinitionFile& file, const ini::Index::Section& place, std::string_view section,
           std::string_view key, FindingKind kind) {
  Finding finding;
  finding.kind = kind;
  finding.file = file.Path();
  finding.line = place.line;
  finding.section = std::string(section);
  finding.key = std::string(key);
  if (const SndSectionKeys::Kept* kept = file.KeysOf(place).ByName(key)) {
    finding.line = kept->line;
    finding.value = std::string(kept->value);
  }
  return finding;
}

bool Find(const SndDefinitionFile& file, const ini::Index::Section& place, std::string_view key,
          std::string_view* value) {
  const SndSectionKeys::Kept* kept = file.KeysOf(place).ByName(key);
  if (kept == nullptr) return false;
  *value = kept->value;
  return true;
}

// "key=value" as written, or "key=DEFAULT (not set)".
std::string Written(const SndDefinitionFile& file, const ini::Index::Section& place, std::string_view key,
                    const char* byDefault) {
  std::string_view value;
  if (Find(file, place, key, &value)) return std::string(key) + "=" + std::string(value);
  return std::string(key) + "=" + byDefault + " (not set)";
}

// What the play mode makes of a trigger on every update (`gated`: on every
// update the checks allow).
std::string EveryUpdate(int32_t play, bool gated = false) {
  switch (play) {
    case 0:
      return gated ? "; play=0 starts the wave anew each time, one more instance on each such update"
                   : "; play=0 starts the wave anew each time, one more instance on every frame";
    case 1:
      return "; play=1 starts it again whenever it is not playing";
    case 2:
      return "; play=2 restarts it each time, so little more than its first frame is heard";
    default:
      return std::string();
  }
}

// Holds for every value a variable can take: nothing compares beyond the
// single-precision range.
bool HoldsForEveryValue(const SndCondition& condition) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  return (condition.op == OpGreater && condition.number <= -kLargest) ||
         (condition.op == OpLess && condition.number >= kLargest);
}

// The key a pair's finding stands at: its expression when written, else its token.
std::string PairKeyAt(const SndDefinitionFile& file, const ini::Index::Section& place, const SndSectionPair& pair) {
  const std::string expr = SndPairKey(pair.n, true);
  std::string_view value;
  return Find(file, place, expr, &value) ? expr : SndPairKey(pair.n);
}

void Report(FindingsSink* findings, Finding finding, std::string message) {
  finding.message = std::move(message);
  findings->Report(std::move(finding));
}

constexpr const char* kNoOperator = " has no &eq, &gt or &lt (lower case)";

}  // namespace

void SndTrapReview::Section(const SndDefinitionFile& file, const ini::Index::Section& section,
                            const SndSectionText& text, const std::vector<int32_t>& pairIds, int32_t keyEventId,
                            FindingsSink* findings) {
  // Every entry sets its wave's "external", whatever its type (SndPlayer::SetExternal).
  // A repeated name's keys are the first section's.
  const ini::Index::Section* first = section.repeated ? file.FindSection(section.name) : nullptr;
  const ini::Index::Section* keys = first != nullptr ? first : &section;
  m_uses.push_back(WaveUse{text.file, text.name, keys, text.external, findings != nullptr});
  // A section of another type is never evaluated: its own finding says so.
  if (findings == nullptr || (text.type != 0 && text.type != 1)) return;
  const std::string_view name = text.name;
  bool resolved = false;
  for (int32_t id : pairIds) resolved = resolved || id != -1;
  const bool checks = !text.checkflag.empty() || !text.checkflaginv.empty();

  // Only play modes 0, 1 and 2 stop the stop list before they play.
  if (!text.stopfile.empty() && (text.play < 0 || text.play > 2)) {
    Report(findings, At(file, section, name, "stopfile", FindingKind::kStopIgnored),
           "stopfile=" + std::string(text.stopfile) + " stops nothing: under play=" + std::to_string(text.play) +
               " a trigger only sets the wave's level and writes the flags; only play=0, 1 and 2 stop the listed "
               "waves (before they play their own)");
  }

  // Pairs are read from 1 to "numoftokens"; any written above are not.
  int64_t firstBeyond = 0;
  int64_t lastBeyond = 0;
  size_t beyond = 0;
  file.KeysOf(section).ForEachWrittenPair(std::numeric_limits<int64_t>::max(), [&](int64_t n) {
    if (n <= text.numoftokens) return;
    if (firstBeyond == 0) firstBeyond = n;
    lastBeyond = n;
    ++beyond;
  });
  if (firstBeyond != 0) {
    const uint32_t n = static_cast<uint32_t>(std::min<int64_t>(firstBeyond, UINT32_MAX));
    std::string key = SndPairKey(n);
    std::string_view value;
    if (!Find(file, section, key, &value)) key = SndPairKey(n, true);
    Find(file, section, key, &value);
    std::string message = "numoftokens=" + std::to_string(text.numoftokens) + ", so " + key + "=" +
                          std::string(value) + " is never read";
    if (beyond > 1) {
      message += " (nor " + std::to_string(beyond - 1) + " more pair" + (beyond > 2 ? "s" : "") + " up to " +
                 SndPairKey(static_cast<uint32_t>(std::min<int64_t>(lastBeyond, UINT32_MAX))) + ")";
    }
    message += ": the sound does not wait for its condition; numoftokens=" + std::to_string(lastBeyond) +
               " would read it";
    Report(findings, At(file, section, name, key, FindingKind::kPairNotRead), std::move(message));
  }

  // Nothing holds the sound back when no pair resolves: the key trigger
  // counts only through the pairs' results, and in change mode no variable
  // is watched, so the checks alone decide.
  if (!resolved) {
    std::string message = "no token pair names a known variable, so ";
    message += checks ? "only its checkflag and checkflaginv hold the sound back: it triggers on every update "
                        "they allow"
                      : "nothing holds the sound back: it triggers on every update";
    if (keyEventId != -1) message += "; key=" + std::string(text.key) + " does not hold it back, with no pair to test";
    message += EveryUpdate(text.play, checks);
    Report(findings, At(file, section, name, "numoftokens", FindingKind::kPlaysEveryUpdate), std::move(message));
  }

  // Conditions that hold for every value, on a section nothing else holds
  // back (no key, no checks, not in change mode), with a play mode that
  // starts a wave every time: an instance per frame.
  if (resolved && !text.logic && keyEventId == -1 && !checks && (text.play == 0 || text.play == 2)) {
    const SndSectionPair* first = nullptr;
    bool always = true;
    for (size_t i = 0; i < text.pairs.size() && always; ++i) {
      if (pairIds[i] == -1) continue;
      always = HoldsForEveryValue(text.pairs[i].condition);
      if (first == nullptr) first = &text.pairs[i];
    }
    if (always && first != nullptr) {
      const std::string key = PairKeyAt(file, section, *first);
      Report(findings, At(file, section, name, key, FindingKind::kStartsEveryUpdate),
             SndPairKey(first->n, true) + "=" + std::string(first->expression) + " holds for every value of " +
                 std::string(first->token) + (text.pairs.size() > 1 ? " (as every condition here does)" : "") +
                 ", and nothing else holds the sound back: it triggers on every update" + EveryUpdate(text.play));
    }
  }

  // A condition without operator fails its pair only when the pair is
  // tested: a pair whose variable is unknown is skipped, and in change mode
  // no condition is tested.
  if (!text.logic) {
    for (size_t i = 0; i < text.pairs.size(); ++i) {
      const SndSectionPair& pair = text.pairs[i];
      if (pair.token.empty() || pair.condition.op != OpNone) continue;
      const std::string key = PairKeyAt(file, section, pair);
      const std::string written = SndPairKey(pair.n, true) + "=" + std::string(pair.expression) + kNoOperator;
      if (pairIds[i] != -1) {
        Report(findings, At(file, section, name, key, FindingKind::kNeverPlays),
               written + " before its number: the condition never holds, so the sound never plays");
      } else {
        Report(findings, At(file, section, name, key, FindingKind::kConditionUntested),
               written + ", but " + SndPairKey(pair.n) + "=" + std::string(pair.token) +
                   " is not a name the host lists, so the pair is skipped and its condition never tested: " +
                   (resolved ? "the sound plays on the other pairs' conditions"
                             : "with no pair left the sound triggers on every update"));
      }
    }
  }
  if (!text.key.empty() && !text.keyparam.empty() && ParseCondition(text.keyparam).op == OpNone) {
    const std::string written = "keyparam=" + std::string(text.keyparam) + kNoOperator;
    if (keyEventId == -1) {
      Report(findings, At(file, section, name, "keyparam", FindingKind::kConditionUntested),
             written + ", but key=" + std::string(text.key) +
                 " is not a key event the host lists, so nothing waits for the key and the condition is never tested");
    } else if (!resolved) {
      Report(findings, At(file, section, name, "keyparam", FindingKind::kConditionUntested),
             written + ", so the key would never arm; but no token pair names a known variable, and without a "
                       "pair the key is not waited for: the sound triggers on every update");
    } else if (text.logic) {
      Report(findings, At(file, section, name, "keyparam", FindingKind::kConditionUntested),
             written + ", but logic=true triggers on changes of the first known variable alone: the key is never "
                       "waited for and the condition never tested");
    } else {
      Report(findings, At(file, section, name, "keyparam", FindingKind::kNeverPlays),
             written + ": the key never arms, so the sound never plays");
    }
  }
}

void SndTrapReview::Finish(const SndDefinitionFile& file, FindingsSink* findings) {
  if (findings == nullptr || m_uses.size() < 2) return;
  // Most files mark no wave external, or every one: nothing to sort.
  bool mixed = false;
  for (const WaveUse& use : m_uses) mixed = mixed || use.external != m_uses.front().external;
  if (!mixed) return;
  // By wave (exact names, as the player's table), in file order within each.
  std::vector<uint32_t> order(m_uses.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [this](uint32_t a, uint32_t b) { return m_uses[a].wave < m_uses[b].wave; });
  for (size_t begin = 0; begin < order.size();) {
    size_t end = begin + 1;
    while (end < order.size() && m_uses[order[end]].wave == m_uses[order[begin]].wave) ++end;
    const WaveUse& last = m_uses[order[end - 1]];
    for (size_t at = begin; at + 1 < end; ++at) {
      const WaveUse& use = m_uses[order[at]];
      if (use.external == last.external || !use.reported) continue;
      const std::string wave(use.wave);
      Report(findings, At(file, *use.keys, use.section, "external", FindingKind::kExternalMixed),
             Written(file, *use.keys, "external", "false") + " here, but [" + std::string(last.section) +
                 "], the last section playing " + wave + ", has " + Written(file, *last.keys, "external", "false") +
                 ", and the last one decides for all: " + wave + (last.external ? " is heard only from outside views" : " is heard in every view"));
    }
    begin = end;
  }
}
