// Cairo's font caches hold fontconfig patterns, so Cairo lets go first, then
// fontconfig its configuration and caches. Both calls are safe where nothing
// was drawn. fontconfig finds a pattern's elements by offsets from the
// pattern, which LeakSanitizer does not follow: left in place, these caches
// read at exit as a few hundred bytes of direct leaks under FcPatternDuplicate
// and FcValueSave, whatever was drawn.
#include "platform/DrawingCaches.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

namespace platform {

void ReleaseDrawingCaches() {
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace platform
