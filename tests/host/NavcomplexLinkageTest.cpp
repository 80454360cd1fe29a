// The bytes the host reads out of navcomplex: Linkage, the headers of "KS-8",
// "DISS-013" and "ANU", and their static-image elements, pinned field by field.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ModuleImage.h"
#include "navcomplex/GaugeCallbacks.h"
#include "navcomplex/ModuleEntry.h"

namespace {

using module_image::CodeAddress;

constexpr size_t kGaugeSlots = 4;  // three gauges and the ending null

// Adds the module's own functions to the labels of its gauges. A function pointer without a label
// prints as "code", so the images name the callbacks but show the seven routines only as set.
module_image::Labels NavLabels() {
  module_image::Labels labels = module_image::GaugeLabels(&Linkage, kGaugeSlots);
  labels[CodeAddress(navcomplex::ModuleInit)] = "ModuleInit";
  labels[CodeAddress(navcomplex::ModuleDeinit)] = "ModuleDeinit";
  labels[CodeAddress(navcomplex::KS8GaugeCallback)] = "KS8GaugeCallback";
  labels[CodeAddress(navcomplex::DISSGaugeCallback)] = "DISSGaugeCallback";
  labels[CodeAddress(navcomplex::ANUGaugeCallback)] = "ANUGaugeCallback";
  return labels;
}

// Numbers appear in memory order, lowest byte first: "13 00 00 00" is 0x13 and "00 09 00 00" is
// 0x900.
TEST(NavcomplexLinkage, LinkageIsPinned) {
  EXPECT_EQ(module_image::Image(&Linkage, module_image::LinkageFields(kGaugeSlots), NavLabels()),
            "ModuleID=13 00 00 00\n"
            "ModuleInit=ModuleInit\n"
            "ModuleDeinit=ModuleDeinit\n"
            "ModuleFlags=00 00 00 00\n"
            "ModulePriority=00 00 00 00\n"
            "ModuleVersion=00 09 00 00\n"
            "gauge_header_ptr[0]=&gauge[KS-8]\n"
            "gauge_header_ptr[1]=&gauge[DISS-013]\n"
            "gauge_header_ptr[2]=&gauge[ANU]\n"
            "gauge_header_ptr[3]=null\n");
  // The fixed part plus four pointers must make up the whole structure, so no unlisted bytes can
  // follow the last slot. Using sizeof(void*) keeps this true for 32-bit and 64-bit builds.
  EXPECT_EQ(sizeof(Linkage), offsetof(host::GAUGESLINKAGE, gauge_header_ptr) + kGaugeSlots * sizeof(void*));
  // The image leaves out bytes that belong to no field, so these are checked apart; an empty list
  // means that all of them are zero.
  EXPECT_TRUE(module_image::NonZeroPadding(&Linkage, sizeof(Linkage), module_image::LinkageFields(kGaugeSlots)).empty());
}

// The header of one navcomplex gauge: version 0x320 (800), width 1 mm, the
// seven routines set, everything else zero or null.
std::string ExpectedGauge(const std::string& name, const std::string& callback) {
  // The lines follow the field order of GaugeFields, and the texts are compared as one string, so
  // a field added or moved there needs the same change here.
  return "gauge_header_version=20 03 00 00\n"
         "gauge_name=\"" + name + "\"\n"
         "elements_list=&elements[" + name + "]\n"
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
         "gauge_callback=" + callback + "\n"
         "user_data=00 00 00 00\n"
         "parameters=null\n"
         "usage=null\n"
         "reserved5=00 00 00 00\n"
         "reserved6=null\n"
         "size=00 00 00 00 00 00 00 00\n"
         "user_area=0*80\n"
         "flags=00 00 00 00\n"
         "reserved7=null\n";
}

// The static image of one gauge: bitmap 101, image flags 0, owned by its gauge.
std::string ExpectedElement(const std::string& name) {
  // The id is again lowest byte first: 0x65 is 101. The gauge line holds the label of the owning
  // header, so an element tied to another gauge shows the wrong name.
  std::string image =
      "elementType=00 00 00 00\n"
      "resourceId=65 00 00 00\n"
      "position=00 00 00 00 00 00 00 00\n"
      "previousPosition=00 00 00 00 00 00 00 00\n"
      "offset=00 00 00 00 00 00 00 00\n"
      "gauge=&gauge[" + name + "]\n"
      "previousElement=null\n"
      "children=null\n"
      "failureRecord=null\n"
      "imageFlags=00 00 00 00\n"
      "specialInstrumentFlags=00 00 00 00\n"
      "reserved=null\n";
  for (int i = 0; i < 9; ++i) image += "hostArea[" + std::to_string(i) + "]=null\n";
  return image;
}

TEST(NavcomplexLinkage, GaugeHeadersAndElementsArePinned) {
  // Rows are matched to gauges by index, so they must stand in the order in which Linkage lists
  // the gauges.
  struct Row {
    const char* name;
    const char* callback;
  } rows[] = {
      {"KS-8", "KS8GaugeCallback"},
      {"DISS-013", "DISSGaugeCallback"},
      {"ANU", "ANUGaugeCallback"},
  };
  const module_image::Labels labels = NavLabels();
  const auto gauges = module_image::ListedGauges(&Linkage, kGaugeSlots);
  // Must stop the test on a mismatch: the loop runs over the gauges found, and a fourth one would
  // read past the three rows.
  ASSERT_EQ(gauges.size(), 3u);
  for (size_t i = 0; i < gauges.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(module_image::Image(gauges[i], module_image::GaugeFields(), labels),
              ExpectedGauge(rows[i].name, rows[i].callback));
    EXPECT_TRUE(module_image::NonZeroPadding(gauges[i], sizeof(host::GAUGEHDR), module_image::GaugeFields()).empty());
    // elements_list points at a variable, and that variable holds the element's address, so one
    // more read at offset 0 is needed to reach the element.
    const void* element = module_image::PointerAt(gauges[i]->elements_list, 0);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(module_image::Image(element, module_image::ElementFields(), labels), ExpectedElement(rows[i].name));
    EXPECT_TRUE(
        module_image::NonZeroPadding(element, sizeof(host::StaticImageElement), module_image::ElementFields())
            .empty());
  }
}

// The images compare labels and values; this test compares the addresses themselves, which shows
// whether two gauges share an object.
TEST(NavcomplexLinkage, EachGaugeOwnsItsElementAndAllShareTheSevenRoutines) {
  const auto gauges = module_image::ListedGauges(&Linkage, kGaugeSlots);
  ASSERT_EQ(gauges.size(), kGaugeSlots - 1);  // the list's last slot is its null end
  // One set serves headers, list variables and elements together, so an address used in two
  // different roles is caught as well. Three gauges make nine distinct addresses.
  std::set<const void*> seen;
  for (const host::GAUGEHDR* gauge : gauges) {
    void** elements = gauge->elements_list;
    // Has to come before PointerAt, which reads through this pointer.
    ASSERT_NE(elements, nullptr);
    const auto* element = static_cast<const host::StaticImageElement*>(module_image::PointerAt(elements, 0));
    ASSERT_NE(element, nullptr);
    // The element must point back at the very header it was reached from, closing the loop from
    // gauge to list to element to gauge.
    EXPECT_EQ(module_image::PointerAt(element, offsetof(host::StaticImageElement, gauge)), gauge);
    // No two gauges share a header, an element-list variable or an element.
    EXPECT_TRUE(seen.insert(gauge).second);
    EXPECT_TRUE(seen.insert(elements).second);
    EXPECT_TRUE(seen.insert(element).second);
  }
  // The routines of every gauge are those of "KS-8" (they all act on its element list).
  for (size_t offset = offsetof(host::GAUGEHDR, query_routine); offset <= offsetof(host::GAUGEHDR, kill_routine);
       offset += sizeof(void*)) {
    // The offset moves from query_routine to kill_routine one pointer at a time, which relies on
    // the seven routines lying next to each other in the header. Gauge 0 is compared with itself,
    // which does no harm.
    for (const host::GAUGEHDR* gauge : gauges) {
      EXPECT_EQ(module_image::PointerAt(gauge, offset), module_image::PointerAt(gauges[0], offset)) << offset;
    }
  }
}

}  // namespace
