// Another add-on built with mingw and a shared libgcc may have loaded
// libgcc_s_dw2-1.dll into the simulator's process before our modules load.
// A module's exceptions must still be caught where the module catches them:
// here every allocation the module makes fails while the host calls into it
// (operator new throws; even the nothrow form throws and catches inside the
// C++ runtime), and the module must take its fallbacks and keep flying rather
// than end the process in std::terminate.
//
// Only blocks of more than kSmallBytes are refused, as memory that is nearly
// exhausted still has small holes: the C++ runtime allocates a few bytes of
// per-thread bookkeeping at a thread's first exception and, by its design,
// terminates when even that fails.
//
// The process loads the foreign libgcc first, in this program's setup, so
// every test here runs with it present.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "simhost/Simulation.h"
#include "simhost/TrafficDisplay.h"
#include "windows/WinTestSupport.h"

namespace fs = std::filesystem;

namespace {

using MallocFn = void*(__cdecl*)(size_t);

MallocFn g_realMalloc = nullptr;
constexpr size_t kSmallBytes = 64;
bool g_failAllocations = false;
int g_failedAllocations = 0;

void* __cdecl FailingMalloc(size_t size) {
  if (g_failAllocations && size > kSmallBytes) {
    ++g_failedAllocations;
    return nullptr;
  }
  return g_realMalloc(size);
}

// Points `module`'s import of msvcrt.dll's malloc at FailingMalloc; false
// when the module imports no such function.
bool InterceptMalloc(HMODULE module) {
  auto* base = reinterpret_cast<unsigned char*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* library = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       library->Name != 0; ++library) {
    if (_stricmp(reinterpret_cast<const char*>(base + library->Name), "msvcrt.dll") != 0) continue;
    auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + library->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), "malloc") != 0) continue;
      DWORD old = 0;
      if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old)) return false;
      g_realMalloc = reinterpret_cast<MallocFn>(slots->u1.Function);
      slots->u1.Function = reinterpret_cast<uintptr_t>(&FailingMalloc);
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
      return true;
    }
  }
  return false;
}

class ForeignLibgccLoaded : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() {
    s_libgcc = LoadLibraryA((wintest::ProgramFolder() + "libgcc_s_dw2-1.dll").c_str());
  }
  static HMODULE s_libgcc;
};
HMODULE ForeignLibgccLoaded::s_libgcc = nullptr;

TEST_P(ForeignLibgccLoaded, AllocationFailuresInsideTheModuleAreCaughtThere) {
  ASSERT_NE(s_libgcc, nullptr) << "libgcc_s_dw2-1.dll beside the test program";
  const std::string dll = wintest::ProgramFolder() + GetParam() + ".dll";
  const fs::path sim = fs::temp_directory_path() / ("foreign-libgcc-" + std::to_string(GetCurrentProcessId()));
  fs::create_directories(sim / "Flights");

  // Loaded here first, so that its imports can be redirected before the host
  // initialises it (the host's load then finds it loaded).
  const HMODULE module = LoadLibraryA(dll.c_str());
  ASSERT_NE(module, nullptr);
  ASSERT_TRUE(InterceptMalloc(module));
  g_failedAllocations = 0;
  {
    simhost::Simulation host(sim.string());
    std::string error;
    g_failAllocations = true;
    const bool loaded = host.Load(dll, &error);
    {
      // The panel's traffic display, which only trafficscope answers.
      simhost::TrafficDisplay display(host.Host(), simhost::DisplaySetup{});
      for (int frame = 0; frame < 5; ++frame) {
        host.Step(1.0 / 30.0);
        display.Frame();
      }
    }
    g_failAllocations = false;
    EXPECT_TRUE(loaded) << error;
    // Memory back: the module flies on from whatever it fell back to.
    simhost::TrafficDisplay display(host.Host(), simhost::DisplaySetup{});
    for (int frame = 0; frame < 30; ++frame) {
      host.Step(1.0 / 30.0);
      display.Frame();
    }
    EXPECT_EQ(display.Ok(), std::string(GetParam()) == "trafficscope");
  }
  FreeLibrary(module);
  EXPECT_GT(g_failedAllocations, 0) << "the module was never refused an allocation";

  std::error_code ignored;
  fs::remove_all(sim, ignored);
}

INSTANTIATE_TEST_SUITE_P(EachModule, ForeignLibgccLoaded, ::testing::Values("zentasys", "navcomplex", "trafficscope"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

}  // namespace
