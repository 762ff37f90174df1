#include "setup/wizards/SetupPages.h"

#include "setup/model/DriveFamily.h"

namespace setup {

const std::vector<PageTable>& AxisConfigPages()
{
    static const std::vector<PageTable> pages = {
        {381, 31, "Motor", {}, {}},
        {380,
         32,
         "General",
         {{1292, "PP57", true}, {1295, "PP159", true}, {1298, "LP49", true}, {1101, "PP103", true}, {1300, "LP48", true}},
         {{1286, 1}, {1287, 2}, {1288, 6}, {1289, 10}}},
        {379,
         33,
         "Feedback",
         {{1105, "NP117", true},
          {1106, "NP118", true},
          {1304, "NP121", true},
          {1307, "NP122", true},
          {1310, "NP123", true},
          {1101, "NP131", true},
          {1102, "NP132", true},
          {1103, "NP133", true}},
         {{1302, 1},
          {1127, 2},
          {1303, 3},
          {1128, 4},
          {1306, 5},
          {1129, 6},
          {1309, 7},
          {1130, 8},
          {1312, 11},
          {1313, 18},
          {1314, 19}}},
        {378,
         34,
         "Limits",
         {{1100, "PP49", true}, {1102, "PP50", true}, {1105, "SP10", true}, {1107, "LV160", true}, {1106, "LV161", true}},
         {{1284, 1}, {1316, 3}, {1317, 4}, {1285, 5}, {1320, 6}, {1286, 7}, {1318, 8}, {1319, 9}}},
        {377,
         35,
         "Homing",
         {{1327, "PP1", false}, {1328, "PP41", false}, {1329, "PP42", false}},
         {{1322, 1}, {1323, 2}, {1324, 3}, {1325, 4}, {1331, 7}}},
        {376,
         36,
         "Position loop adjustment",
         {{1346, "PP218", false}, {1345, "PP105", false}, {1341, "PP216", false}, {1340, "PP104", false}},
         {{1338, 1}, {1339, 2}, {1342, 3}, {1343, 4}, {1344, 5}}},
    };
    return pages;
}

const std::vector<PageTable>& AxisAdjustmentPages()
{
    static const std::vector<PageTable> pages = {
        {372,
         38,
         "Speed loop PID",
         {{1180, "SP1", true},
          {1183, "SP2", true},
          {1186, "SP3", true},
          {1224, "SP10", true},
          {1212, "SP19", true},
          {1198, "SP20", true},
          {1199, "SP21", true},
          {1208, "SP30", true},
          {1219, "SP60", true},
          {1227, "SP65", true},
          {1221, "SP66", true},
          {1098, "IV1", true},
          {1099, "SV1", true},
          {1103, "SV2", true},
          {1100, "SV6", true},
          {1101, "SV7", true},
          {1102, "SV15", true}},
         {}},
        {373,
         39,
         "Current loop PI",
         {{1238, "CP1", true},
          {1241, "CP2", true},
          {1246, "CP20", true},
          {1252, "CP31", true},
          {1255, "CP32", true},
          {1267, "CV1", true},
          {1270, "CV2", true},
          {1273, "CV3", true},
          {1276, "CV10", true},
          {1346, "CV11", true},
          {1347, "CV15", true},
          {1104, "TV1", true},
          {1105, "TV2", true}},
         {}},
    };
    return pages;
}

std::string Ap1WriteText(int selection)
{
    static const char* const kValues[] = {"2", "3", "4", "5"};
    return selection >= 0 && selection < 4 ? kValues[selection] : "";
}

std::optional<int> Ap1ReadBack(const std::string& returnedText)
{
    for (int i = 0; i < 4; ++i)
        if (returnedText == Ap1WriteText(i))
            return i;
    return std::nullopt;
}

BitChange Pp76Change(int selection)
{
    switch (selection) {
    case 0:
        return {Bit(0) | Bit(6), Bit(1) | Bit(7)};
    case 1:
        return {Bit(1) | Bit(6), Bit(0) | Bit(7)};
    case 2:
        return {Bit(1) | Bit(7) | Bit(6), Bit(0)};
    default:
        return {Bit(6), 0};
    }
}

std::optional<int> Pp76ReadBack(uint32_t value)
{
    if (value & Bit(0))
        return 0;
    if (value & Bit(1))
        return (value & Bit(7)) ? 2 : 1;
    return std::nullopt;
}

std::optional<int> Pp76Refresh(uint32_t value)
{
    if ((value & Bit(7)) && (value & Bit(1)))
        return 2;
    if (value & Bit(1))
        return 1;
    if (value & Bit(0))
        return 0;
    return std::nullopt;
}

const std::vector<std::string>& Lp143Values()
{
    static const std::vector<std::string> values = {"0", "1", "2"};
    return values;
}

std::optional<int> Lp143Refresh(const std::string& valueText)
{
    const std::optional<int64_t> value = ParseLeadingInt(valueText);
    if (!value || *value < 0 || *value > 2)
        return std::nullopt;
    return static_cast<int>(*value);
}

bool GeneralLoopControlsEnabled(const std::string& shown, const std::string& text3, const std::string& text5)
{
    // Compared with text 3, then text 5 (then text 4, which disables as no
    // match does): the first equal one decides.
    return shown != text3 && shown == text5;
}

BitChange Pp115Bit0Change(int selection)
{
    return selection == 0 ? BitChange{Bit(0), 0} : BitChange{0, Bit(0)};
}

int Pp115Bit0Selection(uint32_t value)
{
    return (value & Bit(0)) ? 0 : 1;
}

bool Pp55FeedbackReadBack(uint32_t value)
{
    return (value & kPp55FeedbackBits) != 0;
}

bool Pp55FeedbackRefresh(uint32_t value)
{
    return (value & Bit(0)) != 0;
}

FeedbackEnables FeedbackEnablesFor(const std::string& ap1Text)
{
    const std::optional<int64_t> ap1 = ParseLeadingInt(ap1Text);
    if (!ap1)
        return {};
    switch (*ap1) {
    case 2:
        return {};
    case 3:
        return {true, false, true, kBitmapIncremental};
    case 4:
        return {false, true, true, kBitmapAbsolute};
    case 5:
        return {true, true, true, kBitmapAbsolute};
    default:
        return {};
    }
}

const std::vector<int>& FeedbackGroupA()
{
    static const std::vector<int> controls = {1304, 1307, 1310};
    return controls;
}

const std::vector<int>& FeedbackGroupB()
{
    static const std::vector<int> controls = {1105, 1106, 1101, 1102, 1103, kPp115Combo, kPp115Bit3Check};
    return controls;
}

const std::vector<BitCheck>& HomingBitChecks()
{
    static const std::vector<BitCheck> checks = {{1334, 0}, {1333, 1}, {1332, 5}, {kPp147Bit6Check, 6}};
    return checks;
}

HomingGridChoice HomingGridFor(uint32_t pp147)
{
    return (pp147 & Bit(3)) ? HomingGridChoice{"PP54", 6} : HomingGridChoice{"PP52", 5};
}

bool ShowsHomingBit6(int family, int versionNumber)
{
    return family == FamilyBEXi ? versionNumber >= 101 : versionNumber >= 103;
}

const std::vector<ValueCombo>& SpeedLoopCombos()
{
    static const std::vector<ValueCombo> combos = {
        {1279, "SP45", {1, 2, 3}, {"0", "1", "2"}},
        {1280, "SP43", {4, 5}, {"0", "1"}},
    };
    return combos;
}

const std::vector<ValueCombo>& CurrentLoopCombos()
{
    static const std::vector<ValueCombo> combos = {
        {1279, "CP45", {1, 2, 3, 4}, {"0", "1", "2", "3"}},
        {1280, "CP30", {6, 5}, {"0", "1"}},
    };
    return combos;
}

const std::vector<const char*>& SpeedLoopParameterOrder()
{
    static const std::vector<const char*> order = {"SP10", "SP66", "SP65", "SP60", "SP30", "SP21",
                                                   "SP20", "SP19", "SP1",  "SP2",  "SP3"};
    return order;
}

const std::vector<const char*>& SpeedLoopVariableOrder()
{
    static const std::vector<const char*> order = {"IV1", "SV1", "SV2", "SV6", "SV7", "SV15"};
    return order;
}

const std::vector<const char*>& CurrentLoopParameterOrder()
{
    static const std::vector<const char*> order = {"CP1", "CP2", "CP32", "CP31", "CP20"};
    return order;
}

const std::vector<const char*>& CurrentLoopVariableOrder()
{
    static const std::vector<const char*> order = {"TV2", "TV1", "CV3", "CV2", "CV15", "CV11", "CV10", "CV1"};
    return order;
}

}  // namespace setup
