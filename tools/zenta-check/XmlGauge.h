// What the panel check reads of an XML gauge: every named-variable and
// callback-property reference in its expressions, and its CustomDraw
// elements with their parameters. Not a full XML reader: comments are
// skipped, the entities &gt; &lt; &amp; are understood in expressions, and
// line numbers are those of the file.
//
//   (L:AP_BankH, degree)  (>L:AP_BankH, degree)  (&gt;L:AP_BankH, degree)
//   (C:TrafficMap:range, number)  (>C:TrafficMap:range, number)
//   <CustomDraw Name="TrafficMap:tcas" X="256" Y="256">
//     <Range>10</Range>
//   </CustomDraw>
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct XmlReference {
  uint32_t line = 0;
  bool write = false;  // (>L:...)
  std::string name;    // trimmed; for C: the part after the callback
  std::string callback;  // C: references only
  std::string unit;    // trimmed, may be empty
  std::string text;    // the reference as written, for messages
};

struct XmlCustomDrawParameter {
  uint32_t line = 0;
  std::string name;
  std::string value;  // the element's text, trimmed
};

struct XmlCustomDraw {
  uint32_t line = 0;
  std::string name;  // the Name attribute: "TrafficMap:tcas"
  std::vector<XmlCustomDrawParameter> parameters;
};

struct XmlGauge {
  std::vector<XmlReference> variables;   // L:
  std::vector<XmlReference> properties;  // C:
  std::vector<XmlCustomDraw> customDraws;
};

XmlGauge ReadXmlGauge(const std::string& text);
