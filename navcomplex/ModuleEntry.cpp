/*
 * Builds the static tables through which the host and this module find each other. Each gauge is a
 * header pointing at a one-element list, and the image in that list points back at the header.
 * Linkage hands the headers to the host together with the init and deinit routines. ImportTable
 * must hold the host's table pointers before ModuleInit resolves the link and opens the log
 * through it.
 */
#include "navcomplex/ModuleEntry.h"

#include "host/HostEntry.h"

#include "gaugekit/GaugeHeader.h"
#include "gaugekit/ModuleLog.h"
#include "host/HostTables.h"
#include "host/OsTable.h"
#include "navcomplex/GaugeCallbacks.h"
#include "navcomplex/NavLink.h"
#include "navcomplex/NavNames.h"

namespace navcomplex {
namespace {

// The routines of all three gauges act on the element list of "KS-8".
using Routines = gaugekit::ForwardingRoutines<NavLink>;

// Declared ahead of their definitions because each image takes its header's address, while the
// header needs the address of the list holding that image.
extern host::GAUGEHDR g_ks8Gauge;
extern host::GAUGEHDR g_dissGauge;
extern host::GAUGEHDR g_anuGauge;

host::StaticImageElement g_ks8Image = gaugekit::MakeStaticImage(kNavGaugeBitmapId, 0, &g_ks8Gauge);
host::StaticImageElement g_dissImage = gaugekit::MakeStaticImage(kNavGaugeBitmapId, 0, &g_dissGauge);
host::StaticImageElement g_anuImage = gaugekit::MakeStaticImage(kNavGaugeBitmapId, 0, &g_anuGauge);
void* g_ks8Elements = &g_ks8Image;
void* g_dissElements = &g_dissImage;
void* g_anuElements = &g_anuImage;

host::GAUGEHDR g_ks8Gauge = gaugekit::MakeGaugeHeader(kNavGaugeHeaderVersion, kKs8GaugeName, &g_ks8Elements,
                                                      Routines::kRoutines, KS8GaugeCallback, kNavGaugeWidthMm);
host::GAUGEHDR g_dissGauge = gaugekit::MakeGaugeHeader(kNavGaugeHeaderVersion, kDissGaugeName, &g_dissElements,
                                                       Routines::kRoutines, DISSGaugeCallback, kNavGaugeWidthMm);
host::GAUGEHDR g_anuGauge = gaugekit::MakeGaugeHeader(kNavGaugeHeaderVersion, kAnuGaugeName, &g_anuElements,
                                                      Routines::kRoutines, ANUGaugeCallback, kNavGaugeWidthMm);

}  // namespace

void HOST_STDCALL ModuleInit() {
  host::HostEntry([] {
    NavLink().Resolve();
    gaugekit::OpenModuleLog(NavLink());
  });
}
// Undoes ModuleInit in reverse order, so the log closes while the link is still resolved.
void HOST_STDCALL ModuleDeinit() {
  host::HostEntry([] {
    gaugekit::CloseModuleLog();
    NavLink().Forget();
  });
}

}  // namespace navcomplex

extern "C" {

// Four slots hold three gauges and the closing null, so a further gauge needs GaugesLinkage<5>.
// The KS-8 stays first, since the shared routines act on the first gauge's element.
HOST_EXPORT host::GaugesLinkage<4> Linkage = {host::kGaugeModuleId,
                                              navcomplex::ModuleInit,
                                              navcomplex::ModuleDeinit,
                                              0,
                                              0,
                                              host::kModuleVersion,
                                              {&navcomplex::g_ks8Gauge, &navcomplex::g_dissGauge,
                                               &navcomplex::g_anuGauge, nullptr}};

HOST_EXPORT host::ImportEntry ImportTable[] = {
    {host::kPanelsModule, nullptr},
#if !defined(_WIN32)
    {host::kOsTableModuleId, nullptr},
#endif
    {0, nullptr},
};

}  // extern "C"
