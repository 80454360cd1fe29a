#include "simhost/MessagePump.h"

namespace simhost {

void PumpThreadMessages() {}

}  // namespace simhost
