// Each shipping module as Windows' version functions read it (Explorer's
// Details page and installers use the same): a fixed version, and the
// product, description, version and original file name strings.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "windows/WinTestSupport.h"

namespace {

// Looks the name up in the string table for US English in Unicode (0409, 04B0). The pointer it
// gets lies inside info, so the text is copied out. A missing string gives "", which fails the
// comparisons with expected text as well as the check for a non-empty description.
std::string StringOf(const std::vector<char>& info, const char* name) {
  char* text = nullptr;
  UINT size = 0;
  const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
  if (!VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void**>(&text), &size) || text == nullptr)
    return "";
  return std::string(text);
}

class ModuleVersion : public ::testing::TestWithParam<const char*> {};

TEST_P(ModuleVersion, NamesTheProductTheGaugeFileAndAVersionThatAgrees) {
  const std::string dll = wintest::ProgramFolder() + GetParam() + ".dll";
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(dll.c_str(), &ignored);
  ASSERT_GT(size, 0u) << dll << " has no version resource";
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoA(dll.c_str(), 0, size, info.data()));

  // The path "\" asks for the fixed block at the root of the resource; fixed points into info,
  // which must outlive it.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixedSize = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &fixedSize));
  ASSERT_EQ(fixedSize, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
  // Joins three of the four version words: 0x00010002 in the upper half and 0x00030000 in the
  // lower give "1.2.3". The fourth word is not compared.
  const std::string fixedVersion = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                                   std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                                   std::to_string(HIWORD(fixed->dwFileVersionLS));

  EXPECT_EQ(StringOf(info, "ProductName"), "Zenta gauge modules");
  EXPECT_EQ(StringOf(info, "OriginalFilename"), std::string(GetParam()) + ".gau");
  EXPECT_EQ(StringOf(info, "FileVersion"), fixedVersion);
  EXPECT_EQ(StringOf(info, "ProductVersion"), fixedVersion);
  EXPECT_NE(StringOf(info, "FileDescription"), "");
}

// The last argument names each case after its module, so a failure shows zentasys and not an
// index.
INSTANTIATE_TEST_SUITE_P(EachModule, ModuleVersion, ::testing::Values("zentasys", "navcomplex", "trafficscope"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

}  // namespace
