// Key events delivered to the handlers modules register: in registration
// order, to the handlers registered when the event was sent, each only while
// it is registered still, however the event comes (a module's own
// trigger_key_event, the host's, the user's).
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "host/HostCall.h"
#include "simhost/PanelHost.h"

namespace {

// Note() subtracts 0x10000 from the id, so this event shows as 1 in the calls and the next one as
// 2.
constexpr uint32_t kFirstEvent = 0x10001;
constexpr uint32_t kSecondEvent = 0x10002;

struct Rig;

// The user data of a registration. A handler finds its letter, its rig and its scripted reaction
// through this pointer alone.
struct Receiver {
  char name;
  Rig* rig;
  std::function<void(uint32_t eventId)> onEvent;
};

struct Rig {
  simhost::PanelHost host;
  // As a module reaches the host: through its panel services.
  host::PanelServicesTable& panels = host.Panels();
  std::deque<Receiver> receivers;  // a deque: user data that stays put
  std::string calls;

  // Gives the same object for the same letter each time, so that Unregister passes the very
  // pointer Register did and the handler and user data match as a pair.
  Receiver& Get(char name) {
    for (Receiver& r : receivers) {
      if (r.name == name) return r;
    }
    // This can run in the middle of a delivery, as when A registers D. Growing a deque at its end
    // leaves references to the other receivers valid, so A's running onEvent and the registered
    // pointers survive it.
    receivers.push_back(Receiver{name, this, nullptr});
    return receivers.back();
  }
  void Register(char name, host::KeyEventHandler handler);
  void Register(char name);
  void Unregister(char name, host::KeyEventHandler handler);
  void Unregister(char name);
};

// The call is written down before onEvent runs, so whatever a nested event adds stands after the
// call that caused it, as in "A1 A2 B2 B1".
void Note(Receiver& r, char shown, uint32_t eventId) {
  r.rig->calls += (r.rig->calls.empty() ? "" : " ") + std::string(1, shown) + std::to_string(eventId - 0x10000);
  if (r.onEvent) r.onEvent(eventId);
}

void HOST_CDECL Record(uint32_t eventId, uint32_t, void* userData) {
  Receiver& r = *static_cast<Receiver*>(userData);
  Note(r, r.name, eventId);
}

// Stands for a module's code: its calls are shown in lower case.
void HOST_CDECL RecordInModule(uint32_t eventId, uint32_t, void* userData) {
  Receiver& r = *static_cast<Receiver*>(userData);
  // Works for capital letters: 'B' - 'A' + 'a' is 'b'.
  Note(r, static_cast<char>(r.name - 'A' + 'a'), eventId);
}

void Rig::Register(char name, host::KeyEventHandler handler) { panels.register_key_event_handler(handler, &Get(name)); }
void Rig::Register(char name) { Register(name, Record); }
void Rig::Unregister(char name, host::KeyEventHandler handler) {
  panels.unregister_key_event_handler(handler, &Get(name));
}
void Rig::Unregister(char name) { Unregister(name, Record); }

struct Sender {
  const char* name;
  std::function<void(Rig&, uint32_t eventId)> send;
};

// One arrangement and the calls expected from two events sent in turn. The first shows the effect
// on a delivery under way, the second what is left registered afterwards.
struct Case {
  const char* name;
  // A, B and C are registered, in that order, before it is arranged.
  std::function<void(Rig&)> arrange;
  const char* firstEvent;   // the calls of the first event
  const char* secondEvent;  // and of the next
};

TEST(KeyDelivery, HandlersRegisteredOrWithdrawnWhileAnEventIsDelivered) {
  const std::vector<Case> cases = {
      {"in registration order", [](Rig&) {}, "A1 B1 C1", "A2 B2 C2"},
      {"a pair registered twice is called twice", [](Rig& r) { r.Register('A'); }, "A1 B1 C1 A1", "A2 B2 C2 A2"},
      {"a pair registered twice and withdrawn once is gone",
       [](Rig& r) {
         r.Register('A');
         // The list is A B C A when B withdraws A between A's two turns. One withdrawal takes out
         // both entries, so the last A is not called and the next event starts at B.
         r.Get('B').onEvent = [&r](uint32_t) { r.Unregister('A'); };
       },
       "A1 B1 C1", "B2 C2"},
      {"withdrawn by an earlier handler: not called",
       [](Rig& r) { r.Get('A').onEvent = [&r](uint32_t) { r.Unregister('B'); }; }, "A1 C1", "A2 C2"},
      {"withdrawing itself: called no more",
       [](Rig& r) { r.Get('B').onEvent = [&r](uint32_t) { r.Unregister('B'); }; }, "A1 B1 C1", "A2 C2"},
      {"withdrawing one called before it",
       [](Rig& r) { r.Get('C').onEvent = [&r](uint32_t) { r.Unregister('A'); }; }, "A1 B1 C1", "B2 C2"},
      {"withdrawing a pair never registered changes nothing",
       [](Rig& r) { r.Get('A').onEvent = [&r](uint32_t) { r.Unregister('B', RecordInModule); }; }, "A1 B1 C1",
       "A2 B2 C2"},
      {"registered during the delivery: from the next event on",
       [](Rig& r) {
         r.Get('A').onEvent = [&r](uint32_t eventId) {
           // D is missing from the first event although it is registered before that delivery
           // ends.
           if (eventId == kFirstEvent) r.Register('D');
         };
       },
       "A1 B1 C1", "A2 B2 C2 D2"},
      {"withdrawn and registered again before its turn: called this time, last from then on",
       [](Rig& r) {
         r.Get('A').onEvent = [&r](uint32_t eventId) {
           if (eventId != kFirstEvent) return;
           // B keeps its old turn in this delivery, between A and C, but its new registration
           // stands at the end of the list, hence A2 C2 B2 next.
           r.Unregister('B');
           r.Register('B');
         };
       },
       "A1 B1 C1", "A2 C2 B2"},
      {"withdrawn in a delivery nested in this one: not called after it",
       [](Rig& r) {
         r.Get('A').onEvent = [&r](uint32_t eventId) {
           // The check on the id ends the nesting: without it A would answer the second event with
           // another one, endlessly. The nested delivery runs to its end inside A's call, and B
           // withdraws C there, so the outer delivery resumes with B1 and finds C gone.
           if (eventId == kFirstEvent) r.panels.trigger_key_event(kSecondEvent, 0);
         };
         r.Get('B').onEvent = [&r](uint32_t eventId) {
           if (eventId == kSecondEvent) r.Unregister('C');
         };
       },
       "A1 A2 B2 B1", "A2 B2"},
      {"a module's handlers withdrawn with it: none called after",
       [](Rig& r) {
         // B and C change over to the module's function in the same order, while A stays with
         // Record.
         r.Unregister('B');
         r.Unregister('C');
         r.Register('B', RecordInModule);
         r.Register('C', RecordInModule);
         r.Get('A').onEvent = [&r](uint32_t) {
           // The choice is made by function address, whatever the user data: B and C both match
           // and A does not, so A goes on being called.
           r.host.WithdrawKeyHandlers(
               [](const void* function) { return function == reinterpret_cast<const void*>(RecordInModule); });
         };
       },
       "A1", "A2"},
      {"a module's handler withdrawn with it and registered again: called",
       [](Rig& r) {
         // Registering B anew puts it behind C, which is why b comes last in both events.
         r.Unregister('B');
         r.Register('B', RecordInModule);
         r.Get('A').onEvent = [&r](uint32_t eventId) {
           if (eventId != kFirstEvent) return;
           r.host.WithdrawKeyHandlers(
               [](const void* function) { return function == reinterpret_cast<const void*>(RecordInModule); });
           // The withdrawal does not bar B for the rest of the delivery: registered again before
           // its turn, it is still called as b1.
           r.Register('B', RecordInModule);
         };
       },
       "A1 C1 b1", "A2 C2 b2"},
  };
  const std::vector<Sender> senders = {
      {"a module's trigger_key_event", [](Rig& r, uint32_t id) { r.panels.trigger_key_event(id, 0); }},
      {"the host's event", [](Rig& r, uint32_t id) { r.host.SendKeyEvent(id, 0); }},
      {"the user's event", [](Rig& r, uint32_t id) { r.host.SendUserKeyEvent(id, 0); }},
  };
  for (const Sender& sender : senders) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(sender.name) + ": " + c.name);
      // A new rig for each pairing of sender and case, since the arrangements change the
      // registrations. The reactions hold a reference to this rig and live inside it, so they do
      // not outlast it.
      Rig rig;
      rig.Register('A');
      rig.Register('B');
      rig.Register('C');
      c.arrange(rig);
      sender.send(rig, kFirstEvent);
      EXPECT_EQ(rig.calls, c.firstEvent);
      // Only the text is cleared. Registrations and reactions carry over, so onEvent runs again in
      // the second event unless it checks the id.
      rig.calls.clear();
      sender.send(rig, kSecondEvent);
      EXPECT_EQ(rig.calls, c.secondEvent);
    }
  }
}

}  // namespace
