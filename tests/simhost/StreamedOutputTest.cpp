// What a long run writes as it goes: the cockpit sound appended to its WAV
// file in whatever pieces the modules render, the trace row by row, and the
// key events counted rather than kept. Each must come out as the file of the
// whole would be.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "host/KeyEvents.h"
#include "simhost/AudioWav.h"
#include "simhost/PanelHost.h"
#include "simhost/Trace.h"
#include "tests/sound/RiffWave.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path Scratch(const std::string& name) {
  static const std::string run = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  const fs::path folder = fs::temp_directory_path() / ("zenta-streamed-" + run);
  fs::create_directories(folder);
  return folder / name;
}

TEST(StreamedOutputTest, SoundAppendedInPiecesIsTheWaveFileOfAllItsSamples) {
  // A ramp reaching both ends of the sample range, appended in pieces of 1,
  // 2, 3, ... frames, comes out as the file of every sample at once.
  std::vector<int16_t> mono;
  for (int i = 0; i < 1001; ++i) mono.push_back(static_cast<int16_t>(-32768 + i * 65));
  const fs::path streamed = Scratch("streamed.wav");
  simhost::WavStream stream;
  ASSERT_TRUE(stream.Open(streamed.string(), 22050, 1));
  size_t frame = 0;
  for (uint32_t piece = 1; frame < mono.size(); ++piece) {
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(piece, mono.size() - frame));
    stream.Append(mono.data() + frame, n);
    frame += n;
  }
  stream.Append(nullptr, 5);  // ignored
  EXPECT_EQ(stream.Frames(), 1001u);
  ASSERT_TRUE(stream.Close());
  EXPECT_EQ(Bytes(streamed), soundtest::RiffWave(mono, 22050));

  // Stereo: two samples a frame, four bytes a block.
  const fs::path stereo = Scratch("stereo.wav");
  ASSERT_TRUE(stream.Open(stereo.string(), 44100, 2));
  stream.Append(mono.data(), 500);
  ASSERT_TRUE(stream.Close());
  const std::string bytes = Bytes(stereo);
  ASSERT_EQ(bytes.size(), 44u + 2000u);
  EXPECT_EQ(bytes[22], 2) << "channels";
  EXPECT_EQ(bytes[32], 4) << "block align";
  EXPECT_EQ(bytes.substr(44), soundtest::RiffWave(std::vector<int16_t>(mono.begin(), mono.begin() + 1000)).substr(44));

  simhost::WavStream nowhere;
  EXPECT_FALSE(nowhere.Open((Scratch("no such folder") / "x.wav").string(), 22050, 1));
  EXPECT_FALSE(nowhere.Close());
}

TEST(StreamedOutputTest, TraceStreamedRowByRowIsTheCsvWrittenAtOnce) {
  const std::vector<std::vector<double>> rows = {{0.0, 1.5, -2e-7}, {0.5, 1e300, 3.0}, {1.0, -0.25, 1.0 / 3.0}};
  simhost::Trace kept;
  kept.Columns({"time_s", "a", "b (km)"});
  for (const auto& row : rows) kept.Record(row);
  const fs::path whole = Scratch("whole.csv");
  ASSERT_TRUE(kept.WriteCsv(whole.string()));

  // Streaming may start before the columns are known or after rows came.
  for (bool rowsFirst : {false, true}) {
    simhost::Trace streamed;
    const fs::path path = Scratch(rowsFirst ? "late.csv" : "early.csv");
    if (!rowsFirst) {
      ASSERT_TRUE(streamed.StreamTo(path.string()));
    }
    streamed.Columns({"time_s", "a", "b (km)"});
    streamed.Record(rows[0]);
    if (rowsFirst) {
      ASSERT_TRUE(streamed.StreamTo(path.string()));
    }
    streamed.Record(rows[1]);
    streamed.Record(rows[2]);
    EXPECT_TRUE(streamed.Rows().empty()) << rowsFirst;
    ASSERT_TRUE(streamed.CloseStream());
    EXPECT_EQ(Bytes(path), Bytes(whole)) << rowsFirst;
  }
}

// A display's text property beside numbers: written as CSV text (quoted when
// it holds a comma or a quote), read back for plots as NaN without shifting
// the columns after it; a name with a comma is one quoted header field.
TEST(StreamedOutputTest, TextColumnsAreCsvTextAndReadBackAsNoNumber) {
  simhost::Trace trace;
  const fs::path path = Scratch("texts.csv");
  ASSERT_TRUE(trace.StreamTo(path.string()));
  trace.Columns({"time_s", "tcas, left ToolTip", "tcas SelectedDist"}, {1});
  trace.Record({0.0, 0.0, 1.5}, {"RA85123 +02"});
  trace.Record({0.5, 0.0, 2.25}, {"say \"hi\", 3 nm"});
  trace.Record({1.0, 0.0, 3.0}, {""});
  ASSERT_TRUE(trace.CloseStream());
  // Written in text mode: on Windows each line ends in CR LF.
  std::string text = Bytes(path);
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  EXPECT_EQ(text,
            "time_s,\"tcas, left ToolTip\",tcas SelectedDist\n0,RA85123 +02,1.5\n0.5,\"say \"\"hi\"\", 3 nm\",2.25\n"
            "1,,3\n");
  const simhost::Trace back = simhost::Trace::ReadCsv(path.string(), 100);
  EXPECT_EQ(back.ColumnNames(), (std::vector<std::string>{"time_s", "tcas, left ToolTip", "tcas SelectedDist"}));
  ASSERT_EQ(back.Rows().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_EQ(back.Rows()[i].size(), 3u) << i;
    EXPECT_TRUE(std::isnan(back.Rows()[i][1])) << i;
  }
  EXPECT_EQ(back.Rows()[1][2], 2.25);
  EXPECT_EQ(back.Rows()[2][2], 3.0);
}

TEST(StreamedOutputTest, KeyEventsCountedWhenNotKept) {
  simhost::PanelHost host;
  host.KeepKeyLog(1);
  host.SendKeyEvent(host::KEY_HEADING_BUG_SET, 90);
  host.SendKeyEvent(host::KEY_HEADING_BUG_SET, 91);
  host.SendKeyEvent(host::KEY_AILERON_SET, 0);
  host.SendKeyEvent(7, 0);  // outside the host's range
  EXPECT_EQ(host.KeyLog().size(), 1u);
  EXPECT_EQ(host.KeyEventsSent(), 4u);
  EXPECT_EQ(host.KeyEventCount(host::KEY_HEADING_BUG_SET), 2u);
  EXPECT_EQ(host.KeyEventCount(7), 1u);
  EXPECT_EQ(host.KeyEventCount(host::KEY_ELEVATOR_SET), 0u);
  const std::map<uint32_t, uint64_t> expected = {
      {7, 1}, {host::KEY_AILERON_SET, 1}, {host::KEY_HEADING_BUG_SET, 2}};
  EXPECT_EQ(host.KeyEventCounts(), expected);
}


// The plots read a streamed trace back: a short one whole, a long one thinned
// evenly to the bound, its first and last samples kept.
TEST(StreamedOutputTest, ATraceReadBackForPlotsIsWholeOrEvenlyThinned) {
  const fs::path csv = Scratch("thinned.csv");
  simhost::Trace trace;
  trace.Columns({"time_s", "value"});
  ASSERT_TRUE(trace.StreamTo(csv.string()));
  for (int i = 0; i < 1000; ++i) trace.Record({i * 0.5, static_cast<double>(i)});
  ASSERT_TRUE(trace.CloseStream());

  const simhost::Trace whole = simhost::Trace::ReadCsv(csv.string(), 5000);
  EXPECT_EQ(whole.ColumnNames(), (std::vector<std::string>{"time_s", "value"}));
  ASSERT_EQ(whole.Rows().size(), 1000u);
  EXPECT_EQ(whole.Rows()[999], (std::vector<double>{499.5, 999.0}));

  const simhost::Trace thinned = simhost::Trace::ReadCsv(csv.string(), 100);
  ASSERT_LE(thinned.Rows().size(), 100u);
  ASSERT_GE(thinned.Rows().size(), 50u);
  EXPECT_EQ(thinned.Rows().front()[1], 0.0);
  EXPECT_EQ(thinned.Rows().back()[1], 999.0);
  // Evenly: one stride between every pair of kept rows but the last.
  const double stride = thinned.Rows()[1][1] - thinned.Rows()[0][1];
  EXPECT_GT(stride, 1.0);
  for (size_t i = 1; i + 1 < thinned.Rows().size(); ++i) {
    EXPECT_EQ(thinned.Rows()[i][1] - thinned.Rows()[i - 1][1], stride) << "row " << i;
  }
  EXPECT_TRUE(simhost::Trace::ReadCsv((csv.string() + ".missing"), 100).Rows().empty());
}

}  // namespace

namespace {

TEST(StreamedOutputTest, ColumnNamesWithCommasAndQuotesAreQuotedAndReadBack) {
  // A display named "tcas, left" and a variable with a quote in its name:
  // each stays one field of the header, as CSV readers take it.
  const std::vector<std::string> names = {"time_s", "tcas, left Selected", "say \"hi\" (number)", "plain"};
  const fs::path csv = Scratch("quoted-header.csv");
  simhost::Trace trace;
  ASSERT_TRUE(trace.StreamTo(csv.string()));
  trace.Columns(names);
  trace.Record({0.5, 1, 2, 3});
  trace.Record({1.0, 4, 5, 6});
  ASSERT_TRUE(trace.CloseStream());
  const std::string text = Bytes(csv);
  std::string header = text.substr(0, text.find('\n'));
  if (!header.empty() && header.back() == '\r') header.pop_back();  // Windows' text mode
  EXPECT_EQ(header, "time_s,\"tcas, left Selected\",\"say \"\"hi\"\" (number)\",plain");
  const simhost::Trace back = simhost::Trace::ReadCsv(csv.string(), 100);
  EXPECT_EQ(back.ColumnNames(), names);
  ASSERT_EQ(back.Rows().size(), 2u);
  EXPECT_EQ(back.Rows()[1][2], 5.0);
}

}  // namespace
