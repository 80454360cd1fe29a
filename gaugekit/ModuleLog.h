// Binds a module's log (platform/Log.h) to what its host handed over; every
// module's init calls OpenModuleLog right after ModuleLink::Resolve, and its
// deinit calls CloseModuleLog, so all three modules log the same way.
//
//  - POSIX (the stand-in host): the operating-system table the host wrote
//    into ImportTable under host::kOsTableModuleId is bound, so the module's
//    lines reach the host's writeLog (and its other services their host);
//    without the table the lines are dropped.
//  - Windows (the simulator): the module's log file is opened beside the
//    module's own file (platform/LogFile.h); lines go to the debug output
//    as well.
//
// The binding stays after CloseModuleLog on POSIX (a line logged late still
// reaches the host that loaded the module); a repeated init binds again.
#pragma once

#include "gaugekit/ModuleLink.h"

namespace gaugekit {

void OpenModuleLog(const ModuleLink& link) noexcept;
void CloseModuleLog() noexcept;

}  // namespace gaugekit
