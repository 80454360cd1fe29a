// --aircraft's copy into the run's simulator folder: every file of every
// folder byte for byte, an earlier copy replaced whole, and the aircraft
// itself never touched when the copy would swallow or remove it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "simhost/AircraftCopy.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file below `root`, relative, with its bytes.
std::set<std::string> Tree(const fs::path& root) {
  std::set<std::string> all;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).generic_string();
    all.insert(entry.is_directory() ? name + "/" : name + "=" + Bytes(entry.path()));
  }
  return all;
}

class AircraftCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string run = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    m_root = fs::temp_directory_path() / ("zenta-aircraft-copy-" + run);
    fs::create_directories(m_root);
    aircraft = m_root / "aircraft";
    copy = m_root / "out" / "sim" / "Ralvi" / "Zenta";
    Write(aircraft / "Config" / "config.ini", "; comment\r\n[Sound]\r\nSoundConfig=sounds.ini\r\n");
    Write(aircraft / "Config" / "sounds.ini", "[Horn]\r\nfile=horn.wav\r\n");
    Write(aircraft / "Sound" / "horn.wav", std::string("RIFF\0\0\0\0WAVE\r\n\x1a\xff", 16));
    Write(aircraft / "Sound" / "Extra" / "Deeper" / "far.wav", std::string(200000, '\x7f') + "end");
    Write(aircraft / "readme.txt", "");
    fs::create_directories(aircraft / "Empty");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_root, ec);
  }

  fs::path m_root;
  fs::path aircraft;
  fs::path copy;
};

TEST_F(AircraftCopyTest, CopiesEveryFolderByteForByteAndReplacesAnEarlierCopyWhole) {
  std::string error;
  ASSERT_TRUE(simhost::ReplaceAircraftCopy(aircraft.string(), copy.string(), &error)) << error;
  EXPECT_EQ(Tree(copy), Tree(aircraft));
  EXPECT_TRUE(fs::is_directory(copy / "Empty"));

  // The aircraft changes: a wave deleted, one rewritten shorter, a folder gone.
  fs::remove(aircraft / "Sound" / "horn.wav");
  Write(aircraft / "Config" / "sounds.ini", "[Horn]\r\n");
  fs::remove_all(aircraft / "Sound" / "Extra");
  Write(copy / "Config" / "left.ini", "written into the copy");
  ASSERT_TRUE(simhost::ReplaceAircraftCopy(aircraft.string(), copy.string(), &error)) << error;
  EXPECT_EQ(Tree(copy), Tree(aircraft));
  EXPECT_FALSE(fs::exists(copy / "Sound" / "horn.wav"));
  EXPECT_FALSE(fs::exists(copy / "Config" / "left.ini"));
}

TEST_F(AircraftCopyTest, RefusesWhatWouldRemoveOrSwallowTheAircraftAndLeavesItAsItWas) {
  const std::set<std::string> before = Tree(aircraft);
  struct Case {
    const char* what;
    fs::path from;
    fs::path to;
    const char* says;
  };
  const Case cases[] = {
      {"no such folder", m_root / "missing", copy, "no such folder"},
      {"a file, not a folder", aircraft / "readme.txt", copy, "no such folder"},
      {"the copy is the aircraft", aircraft, aircraft, "the one holds the other"},
      {"the copy inside the aircraft", aircraft, aircraft / "Sound" / "Zenta", "the one holds the other"},
      {"the aircraft inside the copy", aircraft / "Config", aircraft, "the one holds the other"},
#if defined(_WIN32)
      // Names are found whatever their letter case.
      {"the copy is the aircraft, in capitals", aircraft, m_root / "AIRCRAFT", "the one holds the other"},
#endif
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(simhost::ReplaceAircraftCopy(c.from.string(), c.to.string(), &error)) << c.what;
    EXPECT_NE(error.find(c.from.string()), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(Tree(aircraft), before) << c.what;
  }
}

#if !defined(_WIN32)
TEST_F(AircraftCopyTest, FollowsLinksAndStopsAtALinkBackUp) {
  // A sound folder shared with another aircraft, linked in: its waves copied.
  Write(m_root / "shared" / "chime.wav", "chime");
  fs::create_directory_symlink(m_root / "shared", aircraft / "Shared");
  fs::create_symlink(m_root / "shared" / "chime.wav", aircraft / "Sound" / "chime.wav");
  std::string error;
  ASSERT_TRUE(simhost::ReplaceAircraftCopy(aircraft.string(), copy.string(), &error)) << error;
  EXPECT_EQ(Bytes(copy / "Shared" / "chime.wav"), "chime");
  EXPECT_EQ(Bytes(copy / "Sound" / "chime.wav"), "chime");
  EXPECT_FALSE(fs::is_symlink(copy / "Shared"));

  // A link to a folder above: refused, with the reason, not copied forever.
  fs::create_directory_symlink(aircraft, aircraft / "Config" / "Up");
  EXPECT_FALSE(simhost::ReplaceAircraftCopy(aircraft.string(), copy.string(), &error));
  EXPECT_NE(error.find("folders deep"), std::string::npos) << error;
  // The earlier copy is removed, never followed into the aircraft.
  EXPECT_TRUE(fs::exists(aircraft / "Config" / "config.ini"));
}
#endif

}  // namespace
