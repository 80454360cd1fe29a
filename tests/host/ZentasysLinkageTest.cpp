// The bytes the host reads out of zentasys: Linkage, the header of the
// invisible "logic" gauge and its static-image element, pinned field by field;
// and the logic gauge's routines, which ask nothing of the host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModuleImage.h"
#include "host/HostTables.h"
#include "host/ImportTable.h"
#include "host/PanelServices.h"
#include "zentasys/frame/ModuleEntry.h"

extern "C" {
// The bound 2 is part of the type, and sizeof(Linkage) below depends on it: one gauge and the null
// that ends the list.
extern host::GaugesLinkage<2> Linkage;
// Declared without a size, so code that walks it must stop at the entry whose moduleId is 0.
extern host::ImportEntry ImportTable[];
}

namespace {

using module_image::CodeAddress;

constexpr size_t kGaugeSlots = 2;  // the logic gauge and the ending null

// Names the module's two entry points and the gauge callback on top of the gauge labels, so that
// the images show which function each slot holds and not merely that one is set.
module_image::Labels ZentasysLabels() {
  module_image::Labels labels = module_image::GaugeLabels(&Linkage, kGaugeSlots);
  labels[CodeAddress(ModuleInit)] = "ModuleInit";
  labels[CodeAddress(ModuleDeinit)] = "ModuleDeinit";
  labels[CodeAddress(LogicGaugeCallback)] = "LogicGaugeCallback";
  return labels;
}

TEST(ZentasysLinkage, LinkageIsPinned) {
  // Labels stand in for addresses, which change from run to run; plain numbers show their bytes,
  // lowest first, so the version reads as 0x900.
  EXPECT_EQ(module_image::Image(&Linkage, module_image::LinkageFields(kGaugeSlots), ZentasysLabels()),
            "ModuleID=13 00 00 00\n"
            "ModuleInit=ModuleInit\n"
            "ModuleDeinit=ModuleDeinit\n"
            "ModuleFlags=00 00 00 00\n"
            "ModulePriority=00 00 00 00\n"
            "ModuleVersion=00 09 00 00\n"
            "gauge_header_ptr[0]=&gauge[logic]\n"
            "gauge_header_ptr[1]=null\n");
  // Two slots of pointer size after the fixed part must account for the full size; a third slot
  // would fail here even if it were null.
  EXPECT_EQ(sizeof(Linkage), offsetof(host::GAUGESLINKAGE, gauge_header_ptr) + kGaugeSlots * sizeof(void*));
  EXPECT_TRUE(module_image::NonZeroPadding(&Linkage, sizeof(Linkage), module_image::LinkageFields(kGaugeSlots)).empty());
}

TEST(ZentasysLinkage, LogicGaugeHeaderAndElementArePinned) {
  const module_image::Labels labels = ZentasysLabels();
  const auto gauges = module_image::ListedGauges(&Linkage, kGaugeSlots);
  // Stops the test when the list is empty or longer, since everything below reads gauges[0].
  ASSERT_EQ(gauges.size(), 1u);
  // Version 0x384 (900), width 1 mm, the seven routines set, the rest zero or null.
  EXPECT_EQ(module_image::Image(gauges[0], module_image::GaugeFields(), labels),
            "gauge_header_version=84 03 00 00\n"
            "gauge_name=\"logic\"\n"
            "elements_list=&elements[logic]\n"
            "query_routine=code\n"
            "install_routine=code\n"
            "initialize_routine=code\n"
            "update_routine=code\n"
            "generate_routine=code\n"
            "draw_routine=code\n"
            "kill_routine=code\n"
            "reserved1=null\n"
            "size_x_mm=01 00 00 00\n"
            "size_y_mm=00 00 00 00\n"
            "x_adjust=00 00 00 00\n"
            "y_adjust=00 00 00 00\n"
            "reserved2=null\n"
            "reserved3=null\n"
            "position=00 00 00 00 00 00 00 00\n"
            "reserved4=null\n"
            "mouse_rect=null\n"
            "gauge_callback=LogicGaugeCallback\n"
            "user_data=00 00 00 00\n"
            "parameters=null\n"
            "usage=null\n"
            "reserved5=00 00 00 00\n"
            "reserved6=null\n"
            "size=00 00 00 00 00 00 00 00\n"
            "user_area=0*80\n"
            "flags=00 00 00 00\n"
            "reserved7=null\n");
  EXPECT_TRUE(module_image::NonZeroPadding(gauges[0], sizeof(host::GAUGEHDR), module_image::GaugeFields()).empty());

  // Bitmap 4096 with image flags 1, owned by the logic gauge.
  const void* element = module_image::PointerAt(gauges[0]->elements_list, 0);
  // The element is read field by field next, so a null has to end the test here.
  ASSERT_NE(element, nullptr);
  // "00 10 00 00" is 0x1000, which is 4096. Kept in a variable because the nine hostArea lines are
  // added by the loop below.
  std::string expected =
      "elementType=00 00 00 00\n"
      "resourceId=00 10 00 00\n"
      "position=00 00 00 00 00 00 00 00\n"
      "previousPosition=00 00 00 00 00 00 00 00\n"
      "offset=00 00 00 00 00 00 00 00\n"
      "gauge=&gauge[logic]\n"
      "previousElement=null\n"
      "children=null\n"
      "failureRecord=null\n"
      "imageFlags=01 00 00 00\n"
      "specialInstrumentFlags=00 00 00 00\n"
      "reserved=null\n";
  for (int i = 0; i < 9; ++i) expected += "hostArea[" + std::to_string(i) + "]=null\n";
  EXPECT_EQ(module_image::Image(element, module_image::ElementFields(), labels), expected);
  EXPECT_TRUE(
      module_image::NonZeroPadding(element, sizeof(host::StaticImageElement), module_image::ElementFields()).empty());
  // Compares the address itself, where the image above only compares the label made from the
  // gauge's name.
  EXPECT_EQ(module_image::PointerAt(element, offsetof(host::StaticImageElement, gauge)), gauges[0]);
}

// Element-list calls the routines make, by name.
std::vector<std::string> g_elementCalls;

void HOST_STDCALL Query(void*) { g_elementCalls.push_back("query"); }
void HOST_STDCALL Install(void*, void*) { g_elementCalls.push_back("install"); }
void HOST_STDCALL Initialize(void*) { g_elementCalls.push_back("initialize"); }
void HOST_STDCALL Update(void*) { g_elementCalls.push_back("update"); }
void HOST_STDCALL Generate(void*, uint32_t) { g_elementCalls.push_back("generate"); }
void HOST_STDCALL Plot(void*) { g_elementCalls.push_back("plot"); }
void HOST_STDCALL Erase(void*) { g_elementCalls.push_back("erase"); }
void HOST_STDCALL Kill(void*) { g_elementCalls.push_back("kill"); }

// Puts the recording functions where the module would find the host's panel services, runs all
// seven routines of the gauge and expects that nothing was recorded.
TEST(ZentasysLinkage, LogicGaugeRoutinesAskNothingOfTheHost) {
  // The braces zero the whole table, so a slot that is not filled in below stays null.
  host::PanelServicesTable panels{};
  panels.element_list_query = Query;
  panels.element_list_install = Install;
  panels.element_list_initialize = Initialize;
  panels.element_list_update = Update;
  panels.element_list_generate = Generate;
  panels.element_list_plot = Plot;
  panels.element_list_erase = Erase;
  panels.element_list_kill = Kill;
  // The walk ends at the panels entry or at the closing entry with id 0, whichever comes first.
  host::ImportEntry* entry = ImportTable;
  while (entry->moduleId != 0 && entry->moduleId != host::kPanelsModule) ++entry;
  // Without this check, a table that lacks the panels module would have its closing entry written
  // to on the next line.
  ASSERT_EQ(entry->moduleId, host::kPanelsModule);
  entry->table = &panels;
  // The record is a global, so calls left from earlier use must go before the routines run.
  g_elementCalls.clear();

  const host::GAUGEHDR* logic = Linkage.gauge_header_ptr[0];
  logic->query_routine();
  // The address is made up. A routine that read through it would most likely crash, so passing it
  // also shows that the argument is left alone.
  logic->install_routine(reinterpret_cast<void*>(0x1234));
  logic->initialize_routine();
  logic->update_routine();
  logic->generate_routine(7);
  logic->draw_routine();
  logic->kill_routine();
  // `panels` lives only as long as this test, so the import entry must let go of it before the
  // function returns. No ASSERT stands between setting and clearing it, so this line is reached on
  // failures too.
  entry->table = nullptr;
  EXPECT_TRUE(g_elementCalls.empty());
}

}  // namespace
