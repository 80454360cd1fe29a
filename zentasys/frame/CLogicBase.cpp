#include "zentasys/frame/CLogicBase.h"

#include <list>

namespace {

std::list<CLogicBase*>& Systems() {
  static std::list<CLogicBase*> systems;
  return systems;
}

template <typename Step>
void Broadcast(Step step) {
  for (CLogicBase* system : Systems()) step(system);
}

}  // namespace

CLogicBase::CLogicBase() { Systems().push_back(this); }

CLogicBase::~CLogicBase() { Systems().remove(this); }

void StartAll() {
  Broadcast([](CLogicBase* s) { s->Start(); });
}
void UpdateAll() {
  Broadcast([](CLogicBase* s) { s->Update(); });
}
void LoadAll(CProfileFile* flight) {
  Broadcast([flight](CLogicBase* s) { s->LoadState(flight); });
}
void SaveAll(CProfileFile* flight) {
  Broadcast([flight](CLogicBase* s) { s->SaveState(flight); });
}
