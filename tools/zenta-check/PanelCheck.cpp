/*
 * Checks a panel folder against the tables of what the modules offer and reports each mismatch as
 * a finding. It reads panel.cfg, judges the gauge lines that name a module, and follows the other
 * lines to XML gauge files, whose variables, callback properties and custom draws are compared
 * with the same tables. Where the logic gauge is placed and whether the traffic module is loaded
 * can be judged only after every line has been seen, so those two checks come last. Unknown names
 * are mostly reported only when they lie near a known one, since a panel may use names of its own.
 */
#include "tools/zenta-check/PanelCheck.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>
#include <vector>

#include "host/CCallbacks.h"
#include "simhost/Units.h"
#include "tools/zenta-check/PanelFile.h"
#include "tools/zenta-check/PanelTables.h"
#include "tools/zenta-check/XmlGauge.h"

namespace fs = std::filesystem;

namespace {

constexpr char kPanelFile[] = "panel.cfg";
// Starts with a blank because it is appended directly to the end of a message.
constexpr char kCustomDrawAssumption[] =
    " (the CustomDraw form of the traffic displays is an assumption still to be confirmed in the simulator)";
constexpr char kNoGauge[] = "none";
constexpr char kNoneLineAssumption[] = "a form that is an assumption still to be confirmed in the simulator";

// Folds only A to Z, so the result does not change with the locale and bytes above 127 are
// compared as they are.
char Lower(char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// The views borrow the characters of `names`, so the strings must outlive them. A temporary vector
// passed within a single expression lasts long enough.
std::vector<std::string_view> Views(const std::vector<std::string>& names) {
  return std::vector<std::string_view>(names.begin(), names.end());
}

// The entry of `folder` named `name` in any letter case, as the simulator's
// file system finds it; empty when there is none.
fs::path FindEntry(const fs::path& folder, const std::string& name) {
  // The exact spelling is tried first, which avoids the walk in the usual case and, where the file
  // system distinguishes case, prefers the exact name to one differing in case.
  std::error_code error;
  const fs::path exact = folder / name;
  if (fs::exists(exact, error)) return exact;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (SameLetters(it->path().filename().string(), name)) return it->path();
  }
  return fs::path();
}

// Binary mode keeps line ends as they are in the file. Whatever `text` held before is replaced.
bool ReadText(const fs::path& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Whether `text` is a whole decimal number ("12", "-0.5", "1e3").
bool IsDecimalNumber(const std::string& text) {
  // The character filter comes first because strtod by itself also accepts "inf", "nan", "0x10"
  // and leading blanks. The end test then refuses what strtod reads only in part, such as "1-2",
  // or not at all, such as "e".
  if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

// Whether `text` is a whole integer, decimal or 0x hexadecimal.
bool IsInteger(const std::string& text) {
  // For "-0x1F" the sign sets i to 1, the prefix moves it to 3 and "1F" is tested as hexadecimal.
  // A bare "0x" is too short to count as a prefix, so its x fails as a decimal digit. The size of
  // the number is not tested.
  size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  const bool hex = text.size() > i + 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X');
  if (hex) i += 2;
  if (i >= text.size()) return false;
  for (; i < text.size(); ++i) {
    const char c = Lower(text[i]);
    if (!((c >= '0' && c <= '9') || (hex && c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The host's unit of that name, in any letter case; null when it lists none.
const simhost::UnitInfo* HostUnit(const std::string& name) {
  // The id is asked for with the host's own spelling and not the gauge's, so the lookup does not
  // depend on how UnitsId treats letter case.
  for (const std::string& known : simhost::UnitNames()) {
    if (SameLetters(known, name)) return simhost::FindUnit(simhost::UnitsId(known.c_str()));
  }
  return nullptr;
}

const char* KindName(simhost::UnitKind kind) {
  switch (kind) {
    case simhost::UnitKind::Ratio: return "a plain number";
    case simhost::UnitKind::Angle: return "an angle";
    case simhost::UnitKind::Length: return "a length";
    case simhost::UnitKind::Speed: return "a speed";
  }
  // Reached only by a value outside the enumerators listed above.
  return "a unit";
}

// The unit the host keeps values of that kind in (its factor is 1).
const char* BaseUnitName(simhost::UnitKind kind) {
  // The first listed name with factor 1 is the one shown. The pointer is used untested, so every
  // name in UnitNames must have an entry that FindUnit returns.
  for (const std::string& known : simhost::UnitNames()) {
    const simhost::UnitInfo* unit = HostUnit(known);
    if (unit->kind == kind && unit->toBase == 1.0) return unit->name;
  }
  return "";
}

// Six significant digits: a third prints as 0.333333 and a million as 1e+06.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// Serves a single run over one panel folder: the set of gauges already read and the notes on the
// traffic displays build up while the lines are processed and are not reset. The sink is borrowed
// and must outlive the object.
class PanelChecker {
 public:
  PanelChecker(const std::string& folder, FindingsSink* found)
      : m_folder(folder), m_found(found), m_tables(ModulesPanelTables()) {}

  void Run() {
    std::string text;
    const fs::path cfg = FindEntry(m_folder, kPanelFile);
    // Everything else starts from panel.cfg, so without it this is the only finding.
    if (cfg.empty() || !ReadText(cfg, &text)) {
      Report(FindingKind::kPanelMissing, kPanelFile, 0, "", "", "",
             "there is no readable panel.cfg in " + m_folder.string() + ": give the panel folder, the one holding it");
      return;
    }
    m_cfg = Shown(cfg);
    const PanelFile panel = ReadPanelFile(text);
    // These pointers refer to elements inside `panel`, which is const and lives to the end of this
    // method, so they stay valid for LogicPlacement.
    std::vector<const PanelGaugeLine*> logic;
    std::vector<const PanelWindow*> logicWindows;
    for (const PanelWindow& window : panel.windows) {
      for (const PanelGaugeLine& line : window.gauges) {
        const ModuleGauges* module = m_tables.Module(line.module);
        // A module name the tables do not know is taken as the folder of an XML gauge.
        if (module == nullptr) {
          XmlGaugeLine(window, line);
        } else if (ModuleGaugeLine(window, line, *module)) {
          logic.push_back(&line);
          logicWindows.push_back(&window);
        }
      }
    }
    // Both checks wait for the end of the loop: a second logic line, or the line loading
    // trafficscope, may stand in a later window than the gauge that needs it.
    LogicPlacement(logic, logicWindows);
    if (m_trafficUsed && !m_trafficLoaded) {
      Report(FindingKind::kAssumedForm, m_cfg, 0, "", "", "",
             "the panel uses the traffic displays (" + m_trafficUse + ") but no gauge line loads trafficscope: add a "
             "trafficscope!none line (" + kNoneLineAssumption + ")");
    }
  }

 private:
  // A line of 0 marks a finding about the file as a whole. Section, key and value are passed empty
  // where they do not apply.
  void Report(FindingKind kind, const std::string& file, uint32_t line, const std::string& section,
              const std::string& key, const std::string& value, std::string message, std::string suggestion = "") {
    Finding f;
    f.kind = kind;
    f.file = file;
    f.line = line;
    f.section = section;
    f.key = key;
    f.value = value;
    f.message = std::move(message);
    f.suggestion = std::move(suggestion);
    m_found->Report(std::move(f));
  }

  // A line naming one of the three modules; true for zentasys!logic.
  bool ModuleGaugeLine(const PanelWindow& window, const PanelGaugeLine& line, const ModuleGauges& module) {
    // An empty gauge list is what marks the traffic module here, so adding another module without
    // gauges to the tables would make its lines count as loading trafficscope too.
    if (module.gauges.empty()) {
      // Noted before the gauge name is judged, so a line with a wrong name gets its own finding
      // without the missing-load finding on top.
      m_trafficLoaded = true;
      // The manual's line for a module without gauges; anything else there
      // names a gauge the module does not have.
      if (SameLetters(line.gauge, kNoGauge)) return false;
      Report(FindingKind::kAssumedForm, m_cfg, line.line, window.section, line.key, line.value,
             line.module + "!" + line.gauge + ": " + module.module +
                 " lists no gauges, so this places nothing; the manual loads it with a " + module.module + "!" +
                 kNoGauge + " line, " + kNoneLineAssumption,
             kNoGauge);
      return false;
    }
    // zentasys's one gauge, first in its Linkage, is the logic gauge.
    for (const std::string& gauge : module.gauges) {
      // The comparison is exact, so a gauge name differing only in case falls through to the
      // finding below, which then says that the case is wrong. Only the front gauge of zentasys
      // counts for the placement check.
      if (gauge == line.gauge) return module.module == "zentasys" && gauge == module.gauges.front();
    }
    bool caseOnly = false;
    const std::string nearest = NearestName(line.gauge, Views(module.gauges), &caseOnly);
    std::string listed;
    for (const std::string& gauge : module.gauges) listed += (listed.empty() ? "" : ", ") + gauge;
    Report(FindingKind::kUnknownGauge, m_cfg, line.line, window.section, line.key, line.value,
           line.module + "!" + line.gauge + " is not a gauge " + module.module + " lists (" + listed +
               (caseOnly ? "; wrong letter case" : "") + "): the simulator places nothing",
           nearest);
    return false;
  }

  // The two vectors run in parallel: windows[i] is the window that holds logic[i].
  void LogicPlacement(const std::vector<const PanelGaugeLine*>& logic, const std::vector<const PanelWindow*>& windows) {
    if (logic.empty()) {
      Report(FindingKind::kLogicPlacement, m_cfg, 0, "", "", "",
             "zentasys!logic is placed in no window: the zentasys module never runs (no autopilot, sound or saved "
             "panel state)");
      return;
    }
    for (size_t i = 0; i < logic.size(); ++i) {
      const PanelGaugeLine& line = *logic[i];
      const PanelWindow& window = *windows[i];
      // The first placement is the reference and each later one gets a finding, so three
      // placements give two. The closed-window test below is separate, so a repeated line in a
      // closed window is reported for both reasons.
      if (i > 0) {
        Report(FindingKind::kLogicPlacement, m_cfg, line.line, window.section, line.key, line.value,
               "zentasys!logic is placed again (first at line " + std::to_string(logic[0]->line) +
                   "): place it exactly once");
      }
      if (!window.openAtLoad) {
        Report(FindingKind::kLogicPlacement, m_cfg, line.line, window.section, line.key, line.value,
               "zentasys!logic is in [" + window.section + "], which is closed at load (visible=0 at line " +
                   std::to_string(window.visibleLine) +
                   "): the module runs nothing until the window is opened; place it in the main window or the "
                   "virtual cockpit");
      }
    }
  }

  // FOLDER!GAUGE of an XML gauge: below the panel folder or the simulator's
  // Gauges folder (three folders above the panel's).
  void XmlGaugeLine(const PanelWindow& window, const PanelGaugeLine& line) {
    // An empty name must not reach FindEntry: joined to the base it would give the base folder
    // itself, which exists and would pass for the gauge's folder.
    if (line.module.empty() || line.gauge.empty()) return;
    const fs::path gauges = m_folder / ".." / ".." / ".." / "Gauges";
    // The panel folder is tried before Gauges, and within each an unpacked folder before the
    // cabinet file. The first hit ends the search, so a cabinet beside the panel hides an unpacked
    // copy in Gauges. A folder without the wanted XML file does not end it. A gauge found in
    // neither place gives no finding.
    for (const fs::path& base : {m_folder, gauges}) {
      const fs::path folder = FindEntry(base, line.module);
      std::error_code error;
      if (!folder.empty() && fs::is_directory(folder, error)) {
        const fs::path xml = FindEntry(folder, line.gauge + ".xml");
        if (!xml.empty()) {
          ReadGauge(xml);
          return;
        }
      }
      const fs::path cab = FindEntry(base, line.module + ".cab");
      if (!cab.empty()) {
        Report(FindingKind::kGaugeNotRead, m_cfg, line.line, window.section, line.key, line.value,
               line.module + "!" + line.gauge + " is packed in " + Shown(cab) +
                   ", which the check does not read: its variables and displays are not checked (unpack it to a "
                   "folder of that name to have them checked)");
        return;
      }
    }
  }

  // Works on the path text alone, without touching the disk. A gauge in the simulator's folder
  // therefore keeps its climb and shows as "../../../Gauges/FOLDER/GAUGE.xml", with forward
  // slashes on every platform.
  std::string Shown(const fs::path& path) const {
    return path.lexically_relative(m_folder).generic_string();
  }

  void ReadGauge(const fs::path& path) {
    const std::string shown = Shown(path);
    // A gauge placed in several windows is checked once. The path is entered before the file is
    // read, so an unreadable gauge is also reported only once.
    if (!m_read.insert(shown).second) return;
    std::string text;
    if (!ReadText(path, &text)) {
      Report(FindingKind::kGaugeNotRead, shown, 0, "", "", "", "the gauge file cannot be read: it is not checked");
      return;
    }
    const XmlGauge gauge = ReadXmlGauge(text);
    for (const XmlReference& ref : gauge.variables) Variable(shown, ref);
    for (const XmlReference& ref : gauge.properties) Property(shown, ref);
    for (const XmlCustomDraw& draw : gauge.customDraws) CustomDraw(shown, draw);
  }

  void Variable(const std::string& file, const XmlReference& ref) {
    for (const std::string& name : m_tables.variables) {
      // Compared with letter case, because a name that differs only in case is one of the mistakes
      // to be reported below.
      if (name == ref.name) {
        VariableUnit(file, ref);
        return;
      }
    }
    bool caseOnly = false;
    const std::string nearest = NearestName(ref.name, Views(m_tables.variables), &caseOnly);
    if (nearest.empty()) return;  // a variable of the panel's own
    Report(FindingKind::kNearVariable, file, ref.line, "", "L:" + ref.name, ref.unit,
           ref.text +
               (caseOnly ? " differs from a variable of the modules only in letter case"
                         : " is not a variable of the modules, but a few letters from one") +
               ": the host may keep it as a variable of its own that no module reads or writes",
           nearest);
  }

  // The gauge's unit for a variable a module keeps in a unit of its own:
  // the host converts a typed value between units of one kind only.
  void VariableUnit(const std::string& file, const XmlReference& ref) {
    const VariableUnitOf* held = m_tables.VariableUnit(ref.name);
    // There is nothing to compare when the tables give no unit for the variable or the gauge
    // states none.
    if (held == nullptr || ref.unit.empty()) return;
    const simhost::UnitInfo* module = HostUnit(held->unit->name);
    if (module == nullptr) return;  // every unit a module uses is the host's (a test keeps it so)
    const simhost::UnitInfo* gauge = HostUnit(ref.unit);
    const std::string kept = std::string(held->module) + " keeps " + ref.name + " in " + held->unit->name;
    // This comes before the comparison of kinds, which needs the gauge unit's entry.
    if (gauge == nullptr) {
      std::vector<std::string> names = simhost::UnitNames();
      Report(FindingKind::kUnknownUnit, file, ref.line, "", "L:" + ref.name, ref.unit,
             ref.text + ": \"" + ref.unit + "\" is not a unit the host lists: it has no units id, so the value is " +
                 (ref.write ? "stored" : "read") + " unconverted, in the host's own unit of the kind (" +
                 BaseUnitName(module->kind) + "), whatever the gauge meant (" + kept + ")",
             NearestName(ref.unit, Views(names)));
      return;
    }
    // Different units of one kind are fine, since the host converts between them by their factors.
    if (gauge->kind == module->kind) return;
    // What one unit becomes on the other side in the stand-in host, which
    // applies each unit's own factor to its base unit whatever the kind.
    const std::string example =
        ref.write ? "1 " + ref.unit + " written reaches " + held->module + " as " +
                        Number(gauge->toBase / module->toBase) + " " + held->unit->name
                  : "1 " + std::string(held->unit->name) + " written by " + held->module + " reads as " +
                        Number(module->toBase / gauge->toBase) + " " + ref.unit;
    // The ratio in the example turns round with the direction. With a factor of 0.5 for the
    // gauge's unit and 0.25 for the module's, a 1 written by the gauge arrives as 0.5 / 0.25 = 2,
    // while a 1 written by the module reads as 0.25 / 0.5 = 0.5.
    Report(FindingKind::kUnitKind, file, ref.line, "", "L:" + ref.name, ref.unit,
           ref.text + ": " + ref.unit + " is " + KindName(gauge->kind) + ", but " + kept + ", " +
               KindName(module->kind) + ": the host converts only between units of one kind, so the value " +
               (ref.write ? held->module + std::string(" reads") : std::string("the gauge reads")) +
               " is nonsense (in the stand-in host " + example +
               "; the simulator documents no conversion across kinds)");
  }

  // Notes the first use of the traffic callbacks, for the loading check.
  void TrafficUsed(const std::string& file, uint32_t line) {
    // Later uses are ignored, so the loading finding points to one place however many gauges use
    // the displays.
    if (m_trafficUsed) return;
    m_trafficUsed = true;
    m_trafficUse = file + ":" + std::to_string(line);
  }

  void Property(const std::string& file, const XmlReference& ref) {
    const int32_t kind = m_tables.CallbackKind(ref.callback);
    // A negative kind means that the callback is not in the tables. A known one counts as a use of
    // the traffic displays even if the property turns out to be wrong, because the gauge needs the
    // module either way.
    if (kind >= 0) TrafficUsed(file, ref.line);
    if (kind < 0) {
      const std::string nearest = NearestName(ref.callback, Views(m_tables.callbacks));
      if (nearest.empty()) return;  // another add-on's callback
      Report(FindingKind::kUnknownProperty, file, ref.line, "", "C:" + ref.callback, ref.unit,
             ref.text + " names no panel callback trafficscope registers: it reads nothing and writes nothing",
             nearest);
      return;
    }
    // A property is valid only together with its callback's kind. The suggestion below is drawn
    // from PropertyNames, which takes no kind, so it is not narrowed to this callback.
    if (m_tables.IsProperty(kind, ref.name)) return;
    Report(FindingKind::kUnknownProperty, file, ref.line, "", "C:" + ref.callback + ":" + ref.name, ref.unit,
           ref.text + " is not a property of " + ref.callback + ": " +
               (ref.write ? "writing it does nothing" : "reading it gives nothing"),
           NearestName(ref.name, Views(m_tables.PropertyNames())));
  }

  void CustomDraw(const std::string& file, const XmlCustomDraw& draw) {
    // Splits at the first colon: "A:B:C" gives callback "A" and element "B:C". Without a colon the
    // whole name is the callback and the element is empty, which IsElement then judges like any
    // other.
    const size_t colon = draw.name.find(':');
    const std::string callback = draw.name.substr(0, colon);
    const std::string element = colon == std::string::npos ? std::string() : draw.name.substr(colon + 1);
    const int32_t kind = m_tables.CallbackKind(callback);
    if (kind >= 0) TrafficUsed(file, draw.line);
    if (kind < 0) {
      const std::string nearest = NearestName(callback, Views(m_tables.callbacks));
      if (nearest.empty()) return;  // another add-on's element
      Report(FindingKind::kAssumedForm, file, draw.line, "CustomDraw", "Name", draw.name,
             "CustomDraw Name=\"" + draw.name + "\" names no panel callback trafficscope registers: no display" +
                 kCustomDrawAssumption,
             nearest);
      return;
    }
    // There is no return after this finding: the parameters do not depend on the element, so they
    // are still checked.
    if (!m_tables.IsElement(kind, element)) {
      Report(FindingKind::kAssumedForm, file, draw.line, "CustomDraw", "Name", draw.name,
             "CustomDraw Name=\"" + draw.name + "\": " + callback + " has no display element \"" + element +
                 "\": no display" + kCustomDrawAssumption,
             NearestName(element, Views(m_tables.Elements(kind))));
    }
    for (const XmlCustomDrawParameter& p : draw.parameters) Parameter(file, draw, p);
  }

  void Parameter(const std::string& file, const XmlCustomDraw& draw, const XmlCustomDrawParameter& p) {
    // One pass both looks for the exact name and collects all names for a suggestion. The pointer
    // refers into the tables, not to a copy, so it stays valid after the loop.
    const DisplayParameter* declared = nullptr;
    std::vector<std::string> names;
    for (const DisplayParameter& d : m_tables.parameters) {
      if (d.name == p.name) declared = &d;
      names.push_back(d.name);
    }
    if (declared == nullptr) {
      bool caseOnly = false;
      const std::string nearest = NearestName(p.name, Views(names), &caseOnly);
      Report(FindingKind::kAssumedForm, file, p.line, draw.name, p.name, p.value,
             "<" + p.name + "> is not a parameter the traffic display declares" +
                 (caseOnly ? " (wrong letter case)" : "") + ": it is never read" + kCustomDrawAssumption,
             nearest);
      return;
    }
    // An expression in parentheses is the simulator's to evaluate.
    if (!p.value.empty() && p.value.front() == '(') return;
    // Stays null when the value fits or the declared type is neither of the two below, and then
    // nothing is reported. An empty value is not taken for an expression above, and both tests
    // refuse it, so an empty number or integer is a finding.
    const char* expected = nullptr;
    if (declared->type == host::kParameterNumber && !IsDecimalNumber(p.value)) expected = "a decimal number";
    if (declared->type == host::kParameterInteger && !IsInteger(p.value)) expected = "a whole number (or 0x...)";
    if (expected == nullptr) return;
    Report(FindingKind::kAssumedForm, file, p.line, draw.name, p.name, p.value,
           "<" + p.name + ">" + p.value + "</" + p.name + "> does not read as " + expected +
               ": the display may keep its default" + kCustomDrawAssumption);
  }

  fs::path m_folder;
  FindingsSink* m_found;
  const PanelTables& m_tables;
  // Holds paths as Shown gives them, relative to the panel folder.
  std::set<std::string> m_read;
  std::string m_cfg;  // panel.cfg as the folder spells it
  // Set while the lines are read and compared once at the end of Run: only use without loading is
  // a finding.
  bool m_trafficLoaded = false;
  bool m_trafficUsed = false;
  std::string m_trafficUse;  // FILE:LINE of the first use
};

}  // namespace

// Outside Windows a backslash is an ordinary character in a file name, so a path in the
// simulator's form has to be converted before it can be opened. The checker is a temporary, so
// each call starts with empty state. `found` is used without a test and must not be null.
void CheckPanel(const std::string& panelFolder, FindingsSink* found) {
  std::string folder = panelFolder;
#ifndef _WIN32
  for (char& c : folder) {
    if (c == '\\') c = '/';
  }
#endif
  PanelChecker(folder, found).Run();
}
