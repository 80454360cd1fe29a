// The drawing libraries' process-wide caches. Cairo keeps the fonts it made
// last (scaled fonts, their font faces and fontconfig patterns) and fontconfig
// its configuration for the life of the process; only Cairo's debug reset and
// FcFini let them go. A program that draws calls ReleaseDrawingCaches once at
// exit, after its last Cairo object is gone (it is an atexit handler), so that
// a leak check at exit sees only what was really lost. GDI+ has no such caches
// outside its own start-up token, which its owner shuts down.
#pragma once

namespace platform {

#if defined(_WIN32)
inline void ReleaseDrawingCaches() {}
#else
void ReleaseDrawingCaches();
#endif

}  // namespace platform
