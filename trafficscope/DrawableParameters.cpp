/*
 * Lists the names, ids and value types of the parameters a traffic element accepts, and announces
 * them to the host one by one when a drawable is created. Each call ties a name to an id, so later
 * reads can go by id. Two further names lead to ids that are already in the table.
 */
#include "trafficscope/DrawableParameters.h"

namespace trafficscope {
namespace {

struct Declaration {
  const char* name;
  int32_t id;
  int32_t type;
};

// The 29 rows cover 27 ids, because InActive_Color and Standard_Color are second names for ids 3
// and 4. A panel can use either spelling and the value belongs to the same id. A new parameter
// needs both an enum value and a row here, as a name without a row is not declared.
const Declaration kDeclarations[] = {
    {"Range", kParamRange, host::kParameterNumber},
    {"Heading", kParamHeading, host::kParameterNumber},
    {"Brightness", kParamBrightness, host::kParameterInteger},
    {"OthersColor", kParamOthersColor, host::kParameterInteger},
    {"SelVehicleColor", kParamSelVehicleColor, host::kParameterInteger},
    {"MaxColor", kParamMaxColor, host::kParameterInteger},
    {"MinColor", kParamMinColor, host::kParameterInteger},
    {"AntiAlias", kParamAntiAlias, host::kParameterInteger},
    {"MaxRange", kParamMaxRange, host::kParameterNumber},
    {"MaxVehAct", kParamMaxVehAct, host::kParameterNumber},
    {"CenterX", kParamCenterX, host::kParameterNumber},
    {"CenterY", kParamCenterY, host::kParameterNumber},
    {"SymbolSize", kParamSymbolSize, host::kParameterNumber},
    {"OtherDetail", kParamOtherDetail, host::kParameterInteger},
    {"ListedVehDetail", kParamListedVehDetail, host::kParameterInteger},
    {"MxDetail", kParamMxDetail, host::kParameterInteger},
    {"MnDetail", kParamMnDetail, host::kParameterInteger},
    {"FixedResolution", kParamFixedResolution, host::kParameterInteger},
    {"PadSymbols", kParamPadSymbols, host::kParameterInteger},
    {"Font", kParamFont, host::kParameterString},
    {"OtherMinRAlt", kParamOtherMinRAlt, host::kParameterNumber},
    {"OtherAboveAlt", kParamOtherAboveAlt, host::kParameterNumber},
    {"OtherBelowAlt", kParamOtherBelowAlt, host::kParameterNumber},
    {"ListedVehRange", kParamListedVehRange, host::kParameterNumber},
    {"ListedVehAboveAlt", kParamListedVehAboveAlt, host::kParameterNumber},
    {"ListedVehBelowAlt", kParamListedVehBelowAlt, host::kParameterNumber},
    {"MaxVehDisplay", kParamMaxVehDisplay, host::kParameterInteger},
    {"InActive_Color", kParamOthersColor, host::kParameterInteger},
    {"Standard_Color", kParamSelVehicleColor, host::kParameterInteger},
};

}  // namespace

void DeclareDrawableParameters(const host::IGaugeCDrawableCreateParameters& parameters) {
  for (const Declaration& d : kDeclarations) parameters.SetupParameter(d.name, d.id, d.type);
}

}  // namespace trafficscope
