// Base of every aircraft system. Constructing a system enrols it, with its
// name, at the end of the process-wide systems list; destroying it takes it
// out again. The broadcasts walk that list from its head, so systems act in
// the order in which they were constructed.
//
// Each broadcast guards every system on its own: an exception thrown by one
// system's step is caught and reported as one line in the module's log that
// names the system and the step, and the systems after it still take theirs.
// Nothing thrown ever leaves a broadcast. A system whose Update keeps
// throwing is reported the first time only, so that a broken system does not
// fill the log frame by frame; a throwing Start, LoadState or SaveState is
// reported every time (they run once per start or per saved flight).
#pragma once

class CProfileFile;

class CLogicBase {
 public:
  // `name` names the system in the log; it is kept, not copied, so it must
  // outlive the system (a string literal). Null reads as "unnamed system".
  explicit CLogicBase(const char* name = nullptr);
  CLogicBase(const CLogicBase&) = delete;
  CLogicBase& operator=(const CLogicBase&) = delete;

  virtual void Start() = 0;
  virtual void Update() = 0;
  virtual void LoadState(CProfileFile* flight) = 0;
  virtual void SaveState(CProfileFile* flight) = 0;
  virtual ~CLogicBase();
};

// The name `system` was enrolled with, or "unnamed system" when it is not
// enrolled or has none.
const char* SystemName(const CLogicBase* system);

void StartAll() noexcept;
void UpdateAll() noexcept;
void LoadAll(CProfileFile* flight) noexcept;
void SaveAll(CProfileFile* flight) noexcept;
