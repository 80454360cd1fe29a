// Benchmark of the flight save and restore (a program, not a test): zentasys
// driven as the simulator drives it, over a flight of SIZE bytes shaped as the
// simulator writes one (many small sections, CRLF, Windows-1252), generated in
// a temporary folder.
//   flight_save_bench SIZE save|restore [REPEATS]
//   flight_save_bench SIZE file PATH   (the flight with the module's section
//                                       written to PATH, for the floor program)
// save: the flight holds the module's section (from an earlier save), the
// simulator saves it again keeping that section, and one frame saves into it;
// restore: the module starts on that flight and reads its section back.
// Under `valgrind --tool=callgrind --collect-atstart=no` callgrind counts the
// measured frame (save) or the module's start (restore) only; without
// valgrind it prints the median wall time over REPEATS (default 11).
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "simhost/FlightFiles.h"
#include "support/FileBytes.h"
#include "tests/zentasys/HostedZentasys.h"

namespace {

// The simulator's sections of a flight of about `size` bytes.
std::string SimulatorFlight(size_t size) {
  std::string text =
      "\r\n[Main]\r\nTitle=Bench flight\r\nDescription=Made up for the save benchmark\r\nAppVersion=9.1.40901\r\n"
      "FlightType=0\r\n\r\n[SimVars.0]\r\nLatitude=N55\xB0 58' 22.80\"\r\nLongitude=E37\xB0 24' 52.00\"\r\n"
      "Altitude=+000620.00\r\nHeading=243.0\r\n\r\n";
  text.reserve(size + 256);
  for (int i = 0; text.size() + 200 < size; ++i) {
    text += "[Waypoint." + std::to_string(i) + "]\r\nName=WPT" + std::to_string(i) +
            "\r\nLatitude=N55\xB0 " + std::to_string(i % 60) + "' 10.00\"\r\nLongitude=E37\xB0 " +
            std::to_string(i % 60) + "' 20.00\"\r\nAltitude=+010000.00\r\nSpeed=250\r\nType=User\r\n\r\n";
  }
  return text;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: flight_save_bench SIZE save|restore [REPEATS] | SIZE file PATH\n");
    return 2;
  }
  const size_t size = std::strtoull(argv[1], nullptr, 10);
  const bool save = std::strcmp(argv[2], "save") == 0;
  const bool file = std::strcmp(argv[2], "file") == 0;
  if (file && argc < 4) return 2;
  const int repeats = argc > 3 && !file ? std::max(1, std::atoi(argv[3])) : (RUNNING_ON_VALGRIND ? 1 : 11);

  HostedZentasys module;
  const std::string templatePath = module.Local("template.flt");
  const std::string flightPath = module.Local("Flights/Bench.flt");
  testfiles::WriteBytes(templatePath, SimulatorFlight(size));
  testfiles::WriteBytes(flightPath, SimulatorFlight(size));
  module.Load("Bench");
  module.SetNumber("AP_BankH", 12.5);
  module.Frames(2);
  // The first save adds the section; the file is then the simulator's
  // content with the module's section, which the simulator's later saves keep.
  if (!simhost::SaveFlight(module.host, module.Flights(), "Bench", templatePath)) return 1;
  module.Frame();
  if (module.SavedValue("Bench.flt", "AP_BankH") != "12.500000") {
    std::fprintf(stderr, "the first save did not land\n");
    return 1;
  }
  const std::string withSection = testfiles::ReadBytes(flightPath);
  testfiles::WriteBytes(templatePath, withSection);
  if (file) {
    testfiles::WriteBytes(argv[3], withSection);
    std::printf("%zu bytes written to %s\n", withSection.size(), argv[3]);
    return 0;
  }

  std::vector<double> times;
  for (int r = 0; r < repeats; ++r) {
    if (save) {
      module.SetNumber("AP_BankH", 13.0 + r);
      // In place, the module's section kept where it stands.
      if (!simhost::SaveFlight(module.host, module.Flights(), "Bench", templatePath)) return 1;
      const auto start = std::chrono::steady_clock::now();
      CALLGRIND_TOGGLE_COLLECT;
      module.Frame();
      CALLGRIND_TOGGLE_COLLECT;
      times.push_back(Ms(std::chrono::steady_clock::now() - start));
      char expected[32];
      std::snprintf(expected, sizeof expected, "%.6f", 13.0 + r);
      if (module.SavedValue("Bench.flt", "AP_BankH") != expected) {
        std::fprintf(stderr, "the save did not land\n");
        return 1;
      }
    } else {
      module.Unload();
      module.SetNumber("AP_BankH", 0.0);
      const auto start = std::chrono::steady_clock::now();
      CALLGRIND_TOGGLE_COLLECT;
      module.Load("Bench");
      CALLGRIND_TOGGLE_COLLECT;
      times.push_back(Ms(std::chrono::steady_clock::now() - start));
      if (module.LinesContaining("restored ") == 0) {
        std::fprintf(stderr, "nothing restored\n");
        return 1;
      }
    }
  }
  std::printf("%s into a flight of %zu bytes: median %.3f ms over %d runs\n", save ? "save" : "restore",
              withSection.size(), Median(times), repeats);
  return 0;
}
