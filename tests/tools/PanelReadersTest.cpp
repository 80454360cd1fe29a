// The panel check's two readers over plain text: panel.cfg's windows and
// gauge lines, and the references and CustomDraw elements of an XML gauge,
// including files cut off anywhere.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/TestLocations.h"
#include "tools/zenta-check/PanelFile.h"
#include "tools/zenta-check/XmlGauge.h"

namespace {

// Feeds the two readers text, either written in the test or loaded from the source tree, and
// compares the structures they return with expected values. ReadSource supplies the files as raw
// bytes, so line ends reach the readers unchanged; a missing file is recorded as a failure, but
// the test goes on with empty text. The last test then reads every prefix of those texts, from
// nothing up to the whole.
std::string ReadSource(const std::string& relativePath) {
  std::ifstream in(std::string(test_locations::kSourceDir) + "/" + relativePath, std::ios::binary);
  EXPECT_TRUE(in.good()) << relativePath;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(XmlGaugeReaderTest, ReferencesInTheirWrittenForms) {
  const XmlGauge g = ReadXmlGauge(
      "<Gauge>\n"
      "<!-- (L:In a comment, number) -->\n"
      "<Value>(L:AP_BankH, degree) (&gt;L: AP KV ,number) (>L:bat sw1)</Value>\n"
      "<Click>(C:TrafficMap:range, number) (&gt;C:ITrafficInfo:TCASRange, number) (C:broken</Click>\n"
      "</Gauge>\n");
  ASSERT_EQ(g.variables.size(), 3u);
  EXPECT_EQ(g.variables[0].name, "AP_BankH");
  EXPECT_EQ(g.variables[0].unit, "degree");
  EXPECT_FALSE(g.variables[0].write);
  EXPECT_EQ(g.variables[0].line, 3u);
  // Blanks around name and unit are dropped, so "L: AP KV ,number" gives "AP KV" and "number",
  // while blanks inside a name stay.
  EXPECT_EQ(g.variables[1].name, "AP KV");
  EXPECT_EQ(g.variables[1].unit, "number");
  EXPECT_TRUE(g.variables[1].write);
  EXPECT_EQ(g.variables[2].name, "bat sw1");
  EXPECT_EQ(g.variables[2].unit, "");
  EXPECT_TRUE(g.variables[2].write);
  ASSERT_EQ(g.properties.size(), 2u);  // the unclosed one is no reference
  EXPECT_EQ(g.properties[0].callback, "TrafficMap");
  EXPECT_EQ(g.properties[0].name, "range");
  EXPECT_EQ(g.properties[1].callback, "ITrafficInfo");
  EXPECT_EQ(g.properties[1].name, "TCASRange");
  EXPECT_TRUE(g.properties[1].write);
  EXPECT_EQ(g.properties[1].line, 4u);
}

TEST(XmlGaugeReaderTest, CustomDrawElementsAndTheirParameters) {
  // Element and attribute names match in either letter case and with either quote, but only as
  // whole names: CustomDrawing is left out, so two draws remain.
  const XmlGauge g = ReadXmlGauge(
      "<Gauge>\n"
      "  <customdraw name='TrafficMap:radar' X=\"1\">\n"
      "    <Range> 10 </Range>\n"
      "    <Font/>\n"
      "    <Heading>(A:PLANE HEADING DEGREES TRUE, degrees)</Heading>\n"
      "  </CustomDraw>\n"
      "  <CustomDrawing Name=\"Other:x\"/>\n"
      "  <CustomDraw Name=\"TrafficMap:tcas\"/>\n"
      "</Gauge>\n");
  ASSERT_EQ(g.customDraws.size(), 2u);
  EXPECT_EQ(g.customDraws[0].name, "TrafficMap:radar");
  EXPECT_EQ(g.customDraws[0].line, 2u);
  ASSERT_EQ(g.customDraws[0].parameters.size(), 3u);
  EXPECT_EQ(g.customDraws[0].parameters[0].name, "Range");
  EXPECT_EQ(g.customDraws[0].parameters[0].value, "10");
  EXPECT_EQ(g.customDraws[0].parameters[0].line, 3u);
  EXPECT_EQ(g.customDraws[0].parameters[1].name, "Font");
  EXPECT_EQ(g.customDraws[0].parameters[1].value, "");
  EXPECT_EQ(g.customDraws[0].parameters[2].value, "(A:PLANE HEADING DEGREES TRUE, degrees)");
  EXPECT_EQ(g.customDraws[1].name, "TrafficMap:tcas");
  EXPECT_TRUE(g.customDraws[1].parameters.empty());
  // Its reference is read as any other.
  ASSERT_EQ(g.variables.size(), 0u);
}

// A file cut off anywhere (a gauge being edited, a copy that stopped) is read
// as far as it goes, without hanging or reading past its end.
TEST(PanelReadersTest, FilesCutOffAnywhereAreReadAsFarAsTheyGo) {
  for (const char* path : {"examples/panel/Zenta/TCAS.xml", "examples/panel/Zenta/Radar.xml",
                           "tests/fixtures/broken-panel/Zenta/Bad.xml"}) {
    const std::string text = ReadSource(path);
    const size_t whole = ReadXmlGauge(text).variables.size() + ReadXmlGauge(text).customDraws.size();
    size_t most = 0;
    // The last round reads the whole text, so most cannot end below whole; the equality below
    // fails only if some cut shows more items than the complete file.
    for (size_t n = 0; n <= text.size(); ++n) {
      // substr makes each prefix a string of its own, so the cut is the true end of what the
      // reader is given.
      const XmlGauge g = ReadXmlGauge(text.substr(0, n));
      most = std::max(most, g.variables.size() + g.customDraws.size());
    }
    EXPECT_EQ(most, whole) << path;
  }
  const std::string cfg = ReadSource("examples/panel/panel.cfg");
  for (size_t n = 0; n <= cfg.size(); ++n) {
    const PanelFile panel = ReadPanelFile(cfg.substr(0, n));
    // No cut may yield more windows than the three of the complete file.
    EXPECT_LE(panel.windows.size(), 3u);
  }
  const PanelFile panel = ReadPanelFile(cfg);
  // Fatal on a mismatch, because the lines below index the windows.
  ASSERT_EQ(panel.windows.size(), 3u);
  EXPECT_EQ(panel.windows[0].gauges.size(), 7u);
  EXPECT_EQ(panel.windows[0].gauges[0].module, "zentasys");
  EXPECT_EQ(panel.windows[0].gauges[0].gauge, "logic");
  EXPECT_FALSE(panel.windows[1].openAtLoad);
  EXPECT_TRUE(panel.windows[2].openAtLoad);
  // A VCockpit section is kept in the same list as the other windows.
  EXPECT_EQ(panel.windows[2].section, "VCockpit01");
}

}  // namespace
