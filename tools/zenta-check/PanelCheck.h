// zenta-check's panel check: what the simulator will make of the three
// modules' gauges in a panel folder (the folder holding panel.cfg), and of
// the XML gauges the panel places that talk to them.
//
// - every gaugeNN= line naming zentasys, navcomplex or trafficscope is
//   checked against the gauges that module's Linkage lists;
// - zentasys!logic must be placed exactly once, in a window open at load
//   ([WindowNN] without visible=0, or a [VcockpitNN]);
// - in the XML gauges the panel places (FOLDER!GAUGE: FOLDER/GAUGE.xml below
//   the panel folder or the simulator's Gauges folder, names in any letter
//   case): every (L:NAME, UNIT) a few letters or the letter case away from a
//   named variable of the modules, every (C:TrafficMap:PROPERTY) against the
//   traffic callbacks' properties, and every traffic CustomDraw element with
//   its parameters against the display's own declarations.
// Gauges packed in .cab files are named as not read. Findings about forms
// the manual marks as assumptions (the CustomDraw form, the trafficscope!none
// line) are warnings that say so.
#pragma once

#include <string>

#include "zentasys/frame/Findings.h"

// Findings carry files relative to `panelFolder` ("panel.cfg",
// "Zenta/tcas.xml"). `panelFolder` in the native form.
void CheckPanel(const std::string& panelFolder, FindingsSink* found);
