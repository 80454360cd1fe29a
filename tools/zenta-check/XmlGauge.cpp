/*
 * Picks variable references, callback properties and CustomDraw elements out of an XML gauge by
 * searching its text, without building a tree. Comments are blanked first, then two separate
 * passes fill the result: one over the parenthesised references, one over the CustomDraw tags.
 * Both derive line numbers from a cursor that only moves forward, so each pass has its own scanner
 * and must ask for positions in rising order.
 */
#include "tools/zenta-check/XmlGauge.h"

#include <string_view>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

bool StartsWithIgnoringCase(std::string_view text, size_t at, std::string_view prefix) {
  // `at` must not be beyond the end of `text`, or the unsigned subtraction wraps and the loop
  // reads outside it.
  if (text.size() - at < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    if (lower(text[at + i]) != lower(prefix[i])) return false;
  }
  return true;
}

// The file with its comments blanked (line breaks kept, so lines stay).
std::string WithoutComments(const std::string& text) {
  std::string out = text;
  size_t at = 0;
  while ((at = out.find("<!--", at)) != std::string::npos) {
    // The search starts after the four opening characters so their dashes cannot also serve as the
    // end. A comment that never closes is blanked to the end of the file.
    size_t end = out.find("-->", at + 4);
    end = end == std::string::npos ? out.size() : end + 3;
    // Overwriting in place, not erasing, keeps every offset the same as in the original text.
    for (size_t i = at; i < end; ++i) {
      if (out[i] != '\n') out[i] = ' ';
    }
    at = end;
  }
  return out;
}

class Scanner {
 public:
  explicit Scanner(const std::string& text) : m_text(text) {}

  // Counts only the line breaks between the last position asked for and this one, so a whole pass
  // costs one walk through the text. A position before the cursor would get the later line's
  // number.
  uint32_t LineAt(size_t at) {
    for (; m_lineFrom < at; ++m_lineFrom) {
      if (m_text[m_lineFrom] == '\n') ++m_line;
    }
    return m_line;
  }

  void References(XmlGauge* gauge) {
    // The search resumes one character on, not after the closing parenthesis, so in "((L:A,
    // number) 2 *)" the outer parenthesis is passed over and the inner reference is still found.
    for (size_t at = m_text.find('('); at != std::string::npos; at = m_text.find('(', at + 1)) {
      size_t p = at + 1;
      bool write = false;
      if (m_text.compare(p, 1, ">") == 0) {
        write = true;
        p += 1;
      } else if (m_text.compare(p, 4, "&gt;") == 0) {
        write = true;
        p += 4;
      }
      const bool variable = StartsWithIgnoringCase(m_text, p, "L:");
      const bool property = StartsWithIgnoringCase(m_text, p, "C:");
      if (!variable && !property) continue;
      const size_t close = m_text.find(')', p);
      if (close == std::string::npos) continue;
      // Skips the two characters of "L:" or "C:". For "(>L:AP_BankH, degree)" p is 2 and close is
      // 20, which leaves the 16 characters "AP_BankH, degree".
      const std::string_view inside(m_text.data() + p + 2, close - p - 2);
      XmlReference ref;
      ref.line = LineAt(at);
      ref.write = write;
      ref.text = m_text.substr(at, close + 1 - at);
      const size_t comma = inside.find(',');
      ref.name = Trim(inside.substr(0, comma));
      if (comma != std::string_view::npos) ref.unit = Trim(inside.substr(comma + 1));
      if (property) {
        const size_t colon = ref.name.find(':');
        // The callback must be taken before the next line overwrites the name it is cut from.
        // "TrafficMap:range" becomes "TrafficMap" and "range"; with no colon the property name is
        // left empty.
        ref.callback = Trim(std::string_view(ref.name).substr(0, colon));
        ref.name = colon == std::string::npos ? std::string() : Trim(std::string_view(ref.name).substr(colon + 1));
        gauge->properties.push_back(std::move(ref));
      } else {
        gauge->variables.push_back(std::move(ref));
      }
    }
  }

  void CustomDraws(XmlGauge* gauge) {
    for (size_t at = 0; (at = FindTag(at, "<customdraw")) != std::string::npos;) {
      const size_t tagEnd = m_text.find('>', at);
      if (tagEnd == std::string::npos) return;
      XmlCustomDraw draw;
      draw.line = LineAt(at);
      draw.name = Attribute(std::string_view(m_text.data() + at, tagEnd - at), "name");
      // A tag ending in "/>" has no content, so the search for a closing tag and the parameter
      // loop are both skipped.
      const bool empty = m_text[tagEnd - 1] == '/';
      size_t p = tagEnd + 1;
      const size_t close = empty ? p : FindTag(p, "</customdraw");
      // An element that is never closed is read to the end of the file.
      const size_t end = close == std::string::npos ? m_text.size() : close;
      // Each child element at the first level is one parameter.
      while (!empty && p < end) {
        const size_t open = m_text.find('<', p);
        if (open == std::string::npos || open >= end) break;
        const size_t openEnd = m_text.find('>', open);
        if (openEnd == std::string::npos || openEnd > end) break;
        std::string_view tag(m_text.data() + open + 1, openEnd - open - 1);
        // Closing tags, processing instructions and declarations are not parameters.
        if (tag.empty() || tag[0] == '/' || tag[0] == '?' || tag[0] == '!') {
          p = openEnd + 1;
          continue;
        }
        // Attributes and a closing slash are cut off: "Range/" gives "Range". With neither present
        // the whole tag is the name.
        const size_t nameEnd = tag.find_first_of(" \t\r\n/");
        XmlCustomDrawParameter parameter;
        parameter.line = LineAt(open);
        parameter.name = std::string(tag.substr(0, nameEnd));
        if (tag.back() == '/') {
          p = openEnd + 1;
        } else {
          const std::string closing = "</" + parameter.name;
          const size_t valueEnd = m_text.find(closing, openEnd + 1);
          // The value may not run past the CustomDraw element, even when the closing tag is absent
          // or found only further on.
          const size_t stop = valueEnd == std::string::npos || valueEnd > end ? end : valueEnd;
          parameter.value = Trim(std::string_view(m_text.data() + openEnd + 1, stop - openEnd - 1));
          const size_t closeEnd = valueEnd == std::string::npos ? std::string::npos : m_text.find('>', valueEnd);
          // Continuing after the closing tag leaves anything nested inside a parameter as part of
          // its value. Without a closing tag, p becomes `end` and the loop stops.
          p = closeEnd == std::string::npos ? end : closeEnd + 1;
        }
        draw.parameters.push_back(std::move(parameter));
      }
      gauge->customDraws.push_back(std::move(draw));
      // The next search starts at the closing tag, which the opening prefix cannot match, so the
      // same element is not read twice.
      at = end;
    }
  }

 private:
  // The next tag starting with `prefix` (lower case; the tag in any case)
  // and ending its name there.
  size_t FindTag(size_t from, std::string_view prefix) const {
    for (size_t at = m_text.find('<', from); at != std::string::npos; at = m_text.find('<', at + 1)) {
      if (!StartsWithIgnoringCase(m_text, at, prefix)) continue;
      const size_t after = at + prefix.size();
      // Without this test "<CustomDrawing>" would be taken for "<CustomDraw".
      if (after >= m_text.size() || IsBlank(m_text[after]) || m_text[after] == '>' || m_text[after] == '/') return at;
    }
    return std::string::npos;
  }

  // Gives the quoted value exactly as written, or an empty string when the attribute is absent or
  // its quote never closes. The name must follow a blank, so "FileName=" does not answer for
  // "name".
  static std::string Attribute(std::string_view tag, std::string_view name) {
    for (size_t at = 0; at + name.size() < tag.size(); ++at) {
      if (!StartsWithIgnoringCase(tag, at, name) || (at > 0 && !IsBlank(tag[at - 1]))) continue;
      size_t p = at + name.size();
      while (p < tag.size() && IsBlank(tag[p])) ++p;
      if (p >= tag.size() || tag[p] != '=') continue;
      ++p;
      while (p < tag.size() && IsBlank(tag[p])) ++p;
      if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
      // Only the same kind of quote ends the value, so the other kind may appear inside it.
      const size_t end = tag.find(tag[p], p + 1);
      if (end == std::string_view::npos) return std::string();
      return std::string(tag.substr(p + 1, end - p - 1));
    }
    return std::string();
  }

  // Not a copy: the text must outlive the scanner.
  const std::string& m_text;
  size_t m_lineFrom = 0;
  uint32_t m_line = 1;
};

}  // namespace

XmlGauge ReadXmlGauge(const std::string& text) {
  const std::string clean = WithoutComments(text);
  XmlGauge gauge;
  // A fresh scanner for each pass starts the line cursor at the top again; sharing one would give
  // CustomDraw elements above the last reference too high a line.
  Scanner(clean).References(&gauge);
  Scanner(clean).CustomDraws(&gauge);
  return gauge;
}
