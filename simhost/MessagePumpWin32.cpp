/*
 * Empties the calling thread's message queue without waiting, dispatching messages in turn.
 */
#include <windows.h>

#include "simhost/MessagePump.h"

namespace simhost {

void PumpThreadMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace simhost
