// Keeps the panel's hundred named variables with the user's saved flights,
// and publishes the autopilot's tuning coefficients from config.ini.
//
// Owns the handles of the named-variable table (PanelVariables.h): created in
// index order on construction, destroyed in index order with the system. The
// host keeps the variables themselves registered after that.
#pragma once

#include "zentasys/frame/CLogicBase.h"

class APIConfigAutopilot;

class CSystemSaveLoad : public CLogicBase {
 public:
  // `tuning`: the configuration's "Autopilot" section, whose coefficients
  // Start publishes; it outlives the system. Null: nothing is published.
  explicit CSystemSaveLoad(const APIConfigAutopilot* tuning);
  ~CSystemSaveLoad() override;

  // Sets the nine tuning variables (PitchKD .. AltKI) to the section's
  // coefficients, units "number" (TuningVariables.h).
  void Start() override;
  void Update() override;
  // For every stored variable in index order: the key's value in section
  // "Ralvi Zenta" as a decimal number (its leading part; 0 when it has none),
  // or, for a missing key, section or file, the value the host holds. Every
  // stored variable is set again, changed or not.
  void LoadState(CProfileFile* flight) override;
  // Writes every stored variable (89 keys) into section "Ralvi Zenta" as
  // "%f" text; the rest of the file stays as it was. A file that cannot be
  // written is left alone.
  void SaveState(CProfileFile* flight) override;

 private:
  const APIConfigAutopilot* m_tuning;
};
