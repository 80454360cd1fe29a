// Benchmark of key-event delivery (a program, not a test): N sounds armed on
// one key event, one event delivered. Under
//   valgrind --tool=callgrind --collect-atstart=no key_dispatch_bench N host|module
// callgrind's "Collected" line counts either the host's delivery of one event
// to the N registered handlers (simhost's share and the module's), or the
// module's side alone: its dispatcher called once per receiver, as the host
// does.
// N defaults to 1000, the part to "host".
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "tests/support/HostFixture.h"
#include "zentasys/frame/CSimKey.h"
#include "zentasys/sound/SndTokenKey.h"

namespace {

// Runs `body` with callgrind collecting.
void Measure(void (*body)(void*), void* context) {
  CALLGRIND_TOGGLE_COLLECT;
  body(context);
  CALLGRIND_TOGGLE_COLLECT;
}

constexpr uint32_t kEventId = 0x10000 + 100;

struct Rig {
  testhost::HostFixture* fixture;
  std::vector<std::unique_ptr<SndTokenKey>>* keys;
};

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
  const bool modulePart = argc > 2 && std::strcmp(argv[2], "module") == 0;
  testhost::HostFixture fixture(ImportTable);
  std::vector<std::unique_ptr<SndTokenKey>> keys;
  for (int i = 0; i < count; ++i) keys.push_back(std::make_unique<SndTokenKey>(static_cast<int32_t>(kEventId), ""));
  Rig rig{&fixture, &keys};
  if (modulePart) {
    Measure(
        [](void* r) {
          for (auto& key : *static_cast<Rig*>(r)->keys) KeyEventDispatcher(kEventId, 1, key.get());
        },
        &rig);
  } else {
    Measure([](void* r) { static_cast<Rig*>(r)->fixture->Host().SendKeyEvent(kEventId, 1); }, &rig);
  }
  size_t fired = 0;
  for (const auto& key : keys) fired += key->fired ? 1 : 0;
  const char* how = modulePart ? "the dispatcher alone" : "the host";
  std::printf("%d sounds armed on one key event: %zu fired through %s\n", count, fired, how);
  return fired == static_cast<size_t>(count) ? 0 : 1;
}
