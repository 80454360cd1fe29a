#pragma once
// Where a test program finds what lies outside it: the source tree, the
// fixtures, and the programs and folders of its build tree. The values come
// from a small source CMake writes for each test program
// (zenta_add_gtest's LOCATIONS in tests/CMakeLists.txt); a program that uses
// a location it was not given fails to link. Kept out of the test sources'
// command lines, so a test source compiles to the same object in every clone
// and the compiler cache serves it.
namespace test_locations {

extern const char kSourceDir[];       // the project's source tree
extern const char kFixturesDir[];     // tests/fixtures
extern const char kRealFlightsDir[];  // flights the simulator wrote (may be absent)

extern const char kSimhost[];
extern const char kZentasysModule[];
extern const char kNavcomplexModule[];
extern const char kTrafficscopeModule[];
extern const char kLeakyModule[];
extern const char kZentaCheck[];
extern const char kExampleAircraft[];  // the example aircraft as the build assembled it

extern const char kWorkDir[];      // scratch folder of the program's own
extern const char kScenarioDir[];  // scenarios a program flies
extern const char kScenarioOut[];  // where flown scenarios leave their outputs

extern const char kCairoScenePng[];    // the shared canvas scene drawn by Cairo
extern const char kGdiplusScenePng[];  // ... and by GDI+ under wine (windows-x64 tree)

}  // namespace test_locations
