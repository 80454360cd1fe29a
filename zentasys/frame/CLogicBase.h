// Base of every aircraft system. Constructing a system enrols it at the end
// of the process-wide systems list; destroying it takes it out again. The
// broadcasts walk that list from its head, so systems act in the order in
// which they were constructed.
#pragma once

class CProfileFile;

class CLogicBase {
 public:
  CLogicBase();
  CLogicBase(const CLogicBase&) = delete;
  CLogicBase& operator=(const CLogicBase&) = delete;

  virtual void Start() = 0;
  virtual void Update() = 0;
  virtual void LoadState(CProfileFile* flight) = 0;
  virtual void SaveState(CProfileFile* flight) = 0;
  virtual ~CLogicBase();
};

void StartAll();
void UpdateAll();
void LoadAll(CProfileFile* flight);
void SaveAll(CProfileFile* flight);
