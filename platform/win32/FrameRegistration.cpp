// Start-up and shut-down of a 32-bit module DLL's unwind tables, in place of
// the compiler's crtbegin.o (the link's start files name this object instead:
// cmake/Shipping.cmake).
//
// The DLL links the unwinder statically, and its throws search that copy's
// list of registered tables. The compiler's own start-up registers the DLL's
// tables with libgcc_s_dw2-1.dll instead whenever another add-on has already
// loaded that library into the process, and then no exception of the DLL,
// even one caught inside it, finds a handler: std::terminate. Here the tables
// always go to the unwinder the DLL carries.
//
// The unwinder guards its list with a lock whose semaphore it makes on first
// use and never closes. Registration and deregistration run under the
// loader's lock, before and after any other code of the DLL can run, so the
// runtime's thread support is switched off around them and no semaphore is
// made for them. At deregistration the C++ runtime's emergency exception
// pool goes too; a DLL that is unloaded and loaded again at every aircraft
// change would otherwise leave both behind each time.
#include <cstdlib>

extern "C" {

// The unwinder's record of one registered table (libgcc's struct object:
// six words on this target); it only needs the room.
struct FrameObject {
  void* words[8];
};

void __register_frame_info(const void* begin, FrameObject* object);
void* __deregister_frame_info(const void* begin);

// The C runtime's flag through which the static C++ runtime and unwinder ask
// whether threads are in use (2: yes; 0: no locks taken or made).
extern int _CRT_MT;

}  // extern "C"

namespace __gnu_cxx {
void __freeres() noexcept;  // frees libstdc++'s emergency exception pool
}

namespace {

// The start of this DLL's unwind tables: this object comes first among the
// link's inputs that carry tables, and the compiler's crtend.o ends them.
__attribute__((used, section(".eh_frame"), aligned(4))) const char kFramesBegin[] = {};

FrameObject g_frames;

void DeregisterFrames() {
  const int threads = _CRT_MT;
  _CRT_MT = 0;
  __deregister_frame_info(kFramesBegin);
  _CRT_MT = threads;
  __gnu_cxx::__freeres();
}

}  // namespace

// Called by crtend.o's constructor, before any other constructor of the DLL.
extern "C" void __gcc_register_frame() {
  const int threads = _CRT_MT;
  _CRT_MT = 0;
  __register_frame_info(kFramesBegin, &g_frames);
  _CRT_MT = threads;
  // The DLL's exit list runs in reverse: this is its last entry to run.
  std::atexit(DeregisterFrames);
}
