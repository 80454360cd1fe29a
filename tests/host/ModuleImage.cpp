/*
 * Renders the raw memory of host structures as text, one name=value line per field, and finds
 * stray bytes between the fields. A field list gives each member's offset, size and kind, and
 * Image and NonZeroPadding walk an object by that list alone. Addresses differ from one load to
 * the next, so a data or code pointer prints as a label or a fixed word, never as its value.
 * GaugeLabels builds the labels by following a linkage to its gauges and their elements, so it
 * runs before the Image call that uses its result.
 */
#include "ModuleImage.h"

#include <cstdio>
#include <cstring>

namespace module_image {
namespace {

// Twelve zero bytes give "0*12", while eight or fewer are spelled out as "00 00 ..."; a size of 0
// gives an empty string.
std::string Hex(const unsigned char* bytes, size_t size) {
  bool allZero = true;
  for (size_t i = 0; i < size; ++i) allZero = allZero && bytes[i] == 0;
  // Long zero runs (user area, host-filled slots) read as a count.
  if (allZero && size > 8) return "0*" + std::to_string(size);
  std::string text;
  for (size_t i = 0; i < size; ++i) {
    // Two digits and the terminator fit because the bytes are unsigned; a negative plain char
    // would be widened to eight digits and cut.
    char byte[4];
    std::snprintf(byte, sizeof(byte), "%02x", bytes[i]);
    if (i > 0) text += ' ';
    text += byte;
  }
  return text;
}

// Null is tested before the map, so a label stored for a null key would never show.
std::string Label(const void* pointer, const Labels& labels, const char* unlabelled) {
  if (pointer == nullptr) return "null";
  auto it = labels.find(pointer);
  return it != labels.end() ? it->second : unlabelled;
}

// The slot is not checked against any length; the caller keeps it within the linkage's pointer
// array.
const host::GAUGEHDR* GaugeAt(const void* linkage, size_t slot) {
  return static_cast<const host::GAUGEHDR*>(
      PointerAt(linkage, offsetof(host::GAUGESLINKAGE, gauge_header_ptr) + slot * sizeof(void*)));
}

}  // namespace

// Copying the bytes out puts no alignment or type demand on the object, but a whole pointer must
// be readable at the offset.
const void* PointerAt(const void* object, size_t offset) {
  const void* pointer = nullptr;
  std::memcpy(&pointer, static_cast<const unsigned char*>(object) + offset, sizeof(pointer));
  return pointer;
}

// A field's size counts only for kBytes; the other kinds read one pointer at the offset. kData and
// kCode differ just in the word for an address without a label. kText follows its pointer, which
// must be null or lead to a terminated string.
std::string Image(const void* object, const std::vector<Field>& fields, const Labels& labels) {
  const auto* bytes = static_cast<const unsigned char*>(object);
  std::string image;
  for (const Field& f : fields) {
    image += f.name + "=";
    switch (f.kind) {
      case Kind::kBytes:
        image += Hex(bytes + f.offset, f.size);
        break;
      case Kind::kData:
        image += Label(PointerAt(object, f.offset), labels, "unknown");
        break;
      case Kind::kCode:
        image += Label(PointerAt(object, f.offset), labels, "code");
        break;
      case Kind::kText: {
        const char* text = static_cast<const char*>(PointerAt(object, f.offset));
        image += text != nullptr ? "\"" + std::string(text) + "\"" : "null";
        break;
      }
    }
    image += "\n";
  }
  return image;
}

// Returns offsets in ascending order. With fields at 0 to 3 and 8 to 15 of a 16-byte object, a
// nonzero byte at 5 gives {5}.
std::vector<size_t> NonZeroPadding(const void* object, size_t objectSize, const std::vector<Field>& fields) {
  std::vector<bool> covered(objectSize, false);
  for (const Field& f : fields) {
    // The second bound keeps a field that runs past the object from writing beyond the vector.
    for (size_t i = f.offset; i < f.offset + f.size && i < objectSize; ++i) covered[i] = true;
  }
  std::vector<size_t> nonZero;
  const auto* bytes = static_cast<const unsigned char*>(object);
  for (size_t i = 0; i < objectSize; ++i) {
    if (!covered[i] && bytes[i] != 0) nonZero.push_back(i);
  }
  return nonZero;
}

// The member's own spelling becomes the field name, so renaming a member changes the image text.
#define MODULE_IMAGE_FIELD(type, member, kind) \
  Field { #member, offsetof(type, member), sizeof(type::member), kind }

// The slot count comes from the caller, and every slot gets a line, even those after the first
// null where ListedGauges stops.
std::vector<Field> LinkageFields(size_t gaugeSlots) {
  using L = host::GAUGESLINKAGE;
  std::vector<Field> fields = {
      MODULE_IMAGE_FIELD(L, ModuleID, Kind::kBytes),       MODULE_IMAGE_FIELD(L, ModuleInit, Kind::kCode),
      MODULE_IMAGE_FIELD(L, ModuleDeinit, Kind::kCode),    MODULE_IMAGE_FIELD(L, ModuleFlags, Kind::kBytes),
      MODULE_IMAGE_FIELD(L, ModulePriority, Kind::kBytes), MODULE_IMAGE_FIELD(L, ModuleVersion, Kind::kBytes),
  };
  for (size_t i = 0; i < gaugeSlots; ++i) {
    fields.push_back({"gauge_header_ptr[" + std::to_string(i) + "]",
                      offsetof(L, gauge_header_ptr) + i * sizeof(void*), sizeof(void*), Kind::kData});
  }
  return fields;
}

// A pointer member listed as kBytes would put its address into the image. A member left out of the
// list shows up only through NonZeroPadding, and only when its bytes are not zero.
std::vector<Field> GaugeFields() {
  using G = host::GAUGEHDR;
  return {
      MODULE_IMAGE_FIELD(G, gauge_header_version, Kind::kBytes),
      MODULE_IMAGE_FIELD(G, gauge_name, Kind::kText),
      MODULE_IMAGE_FIELD(G, elements_list, Kind::kData),
      MODULE_IMAGE_FIELD(G, query_routine, Kind::kCode),
      MODULE_IMAGE_FIELD(G, install_routine, Kind::kCode),
      MODULE_IMAGE_FIELD(G, initialize_routine, Kind::kCode),
      MODULE_IMAGE_FIELD(G, update_routine, Kind::kCode),
      MODULE_IMAGE_FIELD(G, generate_routine, Kind::kCode),
      MODULE_IMAGE_FIELD(G, draw_routine, Kind::kCode),
      MODULE_IMAGE_FIELD(G, kill_routine, Kind::kCode),
      MODULE_IMAGE_FIELD(G, reserved1, Kind::kData),
      MODULE_IMAGE_FIELD(G, size_x_mm, Kind::kBytes),
      MODULE_IMAGE_FIELD(G, size_y_mm, Kind::kBytes),
      MODULE_IMAGE_FIELD(G, x_adjust, Kind::kBytes),
      MODULE_IMAGE_FIELD(G, y_adjust, Kind::kBytes),
      MODULE_IMAGE_FIELD(G, reserved2, Kind::kData),
      MODULE_IMAGE_FIELD(G, reserved3, Kind::kData),
      MODULE_IMAGE_FIELD(G, position, Kind::kBytes),
      MODULE_IMAGE_FIELD(G, reserved4, Kind::kData),
      MODULE_IMAGE_FIELD(G, mouse_rect, Kind::kData),
      MODULE_IMAGE_FIELD(G, gauge_callback, Kind::kCode),
      MODULE_IMAGE_FIELD(G, user_data, Kind::kBytes),
      MODULE_IMAGE_FIELD(G, parameters, Kind::kText),
      MODULE_IMAGE_FIELD(G, usage, Kind::kText),
      MODULE_IMAGE_FIELD(G, reserved5, Kind::kBytes),
      MODULE_IMAGE_FIELD(G, reserved6, Kind::kData),
      MODULE_IMAGE_FIELD(G, size, Kind::kBytes),
      MODULE_IMAGE_FIELD(G, user_area, Kind::kBytes),
      MODULE_IMAGE_FIELD(G, flags, Kind::kBytes),
      MODULE_IMAGE_FIELD(G, reserved7, Kind::kData),
  };
}

std::vector<Field> ElementFields() {
  using E = host::StaticImageElement;
  std::vector<Field> fields = {
      MODULE_IMAGE_FIELD(E, elementType, Kind::kBytes),
      MODULE_IMAGE_FIELD(E, resourceId, Kind::kBytes),
      MODULE_IMAGE_FIELD(E, position, Kind::kBytes),
      MODULE_IMAGE_FIELD(E, previousPosition, Kind::kBytes),
      MODULE_IMAGE_FIELD(E, offset, Kind::kBytes),
      MODULE_IMAGE_FIELD(E, gauge, Kind::kData),
      MODULE_IMAGE_FIELD(E, previousElement, Kind::kData),
      MODULE_IMAGE_FIELD(E, children, Kind::kData),
      MODULE_IMAGE_FIELD(E, failureRecord, Kind::kData),
      MODULE_IMAGE_FIELD(E, imageFlags, Kind::kBytes),
      MODULE_IMAGE_FIELD(E, specialInstrumentFlags, Kind::kBytes),
      MODULE_IMAGE_FIELD(E, reserved, Kind::kData),
  };
  // The count follows the array's declaration, so a resized hostArea needs no change here.
  for (size_t i = 0; i < sizeof(E::hostArea) / sizeof(E::hostArea[0]); ++i) {
    fields.push_back({"hostArea[" + std::to_string(i) + "]", offsetof(E, hostArea) + i * sizeof(void*),
                      sizeof(void*), Kind::kData});
  }
  return fields;
}

#undef MODULE_IMAGE_FIELD

// Ends at the first null slot or after gaugeSlots, whichever comes first, so a list without a null
// is still bounded.
std::vector<const host::GAUGEHDR*> ListedGauges(const void* linkage, size_t gaugeSlots) {
  std::vector<const host::GAUGEHDR*> gauges;
  for (size_t i = 0; i < gaugeSlots; ++i) {
    const host::GAUGEHDR* gauge = GaugeAt(linkage, i);
    if (gauge == nullptr) break;
    gauges.push_back(gauge);
  }
  return gauges;
}

// A gauge named "X" gives "&gauge[X]", "&elements[X]" and "&element[X]". Gauges without a name
// share the tag "[?]", and when two gauges point to one element list the later gauge's label
// replaces the earlier.
Labels GaugeLabels(const void* linkage, size_t gaugeSlots) {
  Labels labels;
  for (const host::GAUGEHDR* gauge : ListedGauges(linkage, gaugeSlots)) {
    const char* name = static_cast<const char*>(PointerAt(gauge, offsetof(host::GAUGEHDR, gauge_name)));
    const std::string tag = "[" + std::string(name != nullptr ? name : "?") + "]";
    labels[gauge] = "&gauge" + tag;
    const void* elements = PointerAt(gauge, offsetof(host::GAUGEHDR, elements_list));
    // The gauge keeps its own label even when it has no elements.
    if (elements == nullptr) continue;
    labels[elements] = "&elements" + tag;
    // The list is an array of element pointers; only its first entry is labelled, so a pointer to
    // a later element prints as "unknown".
    const void* first = PointerAt(elements, 0);
    if (first != nullptr) labels[first] = "&element" + tag;
  }
  return labels;
}

}  // namespace module_image
