#include "setup/wizards/CfgWizRules.h"

#include "setup/model/CGrupo.h"
#include "setup/model/CParametro.h"
#include "setup/wizards/SetupControls.h"

namespace setup {

HomingPage HomingPageFor(const std::optional<std::string>& ap1Text)
{
    if (!ap1Text)
        return HomingPage::None;
    const std::optional<int64_t> value = ParseLeadingInt(*ap1Text);
    if (!value)
        return HomingPage::None;
    return (*value & 7) == 2 ? HomingPage::Page4_1 : HomingPage::Page4;
}

HomingSwap HomingSwapFor(HomingPage inSheet, HomingPage wanted)
{
    if (wanted == HomingPage::None || wanted == inSheet)
        return {};
    return {inSheet, wanted};
}

std::optional<int> ActiveSetFor(int drive, int64_t lParam)
{
    const auto bits = static_cast<uint64_t>(lParam);
    if (static_cast<int>((bits >> 16) & 0xFFFF) != (drive & 0xFFFF))
        return std::nullopt;
    return static_cast<int>(bits & 0xFFFF);
}

std::vector<std::string> SetComboTexts(const std::string& setText)
{
    std::vector<std::string> texts;
    for (int set = 0; set < kSetCount; ++set)
        texts.push_back(setText + " " + std::to_string(set));
    return texts;
}

bool FrameCommandsEnabled(int wizardDrive, int currentDrive)
{
    return wizardDrive >= 0 && wizardDrive == currentDrive;
}

InitDecision InitParametersFor(bool motionController, bool hasGC10, const std::optional<std::string>& mp1Text)
{
    if (motionController)
        return {};
    if (hasGC10)
        return {InitAction::RunGC10, {}};
    if (!mp1Text)
        return {};
    return {InitAction::InitMotor, *mp1Text};
}

bool RunsGC4(bool motionController, bool hasGC4)
{
    return !motionController && hasGC4;
}

std::vector<MotorChoice> MotorChoices(int versionNumber, bool asynchronous, const std::string& unknownText)
{
    std::vector<MotorChoice> choices = {{"...", "", true}, {"USER", "0", false}};
    if (versionNumber >= 608)
        choices.push_back({"DEFAULT", "DEFAULT", false});
    if (versionNumber >= 621)
        choices.push_back({"DEFAULT2", "DEFAULT2", false});
    if (asynchronous)
        choices.push_back({unknownText, "UNKNOWN", false});
    return choices;
}

MotorPageState MotorPageStateFor(const std::string& mp1Text)
{
    const bool user = !mp1Text.empty() && mp1Text[0] == '0';
    if (user)
        return {"USER", false, true};
    if (mp1Text == "DEFAULT" || mp1Text == "DEFAULT2")
        return {mp1Text, false, false};
    return {"...", true, false};
}

std::optional<int> MotorChoiceIndex(const std::vector<MotorChoice>& choices, const std::string& text)
{
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].text == text)
            return static_cast<int>(i);
    return std::nullopt;
}

std::optional<std::string> MotorApplyValue(const std::vector<MotorChoice>& choices, int selection,
                                           const std::string& composedCode)
{
    if (selection < 0 || selection >= static_cast<int>(choices.size()))
        return std::nullopt;
    const MotorChoice& choice = choices[static_cast<size_t>(selection)];
    if (!choice.motorGrid)
        return choice.value;
    // No code composed (no catalogue): nothing to write.
    if (composedCode.empty())
        return std::nullopt;
    return composedCode;
}

std::string MotorApplyTip(const std::string& value)
{
    std::string tip = "MP1= " + value;
    if (tip.size() > kApplyTipChars)
        tip.resize(kApplyTipChars);
    return tip;
}

const std::vector<std::string>& MotorTailRows(int motorKind)
{
    static const std::vector<std::string> kSynchronous = {"CP1", "CP2", "CP8"};
    static const std::vector<std::string> kAsynchronous = {"CP1",  "CP2",  "CP3",  "CP4",  "CP5",  "CP6",
                                                           "CP7",  "CP8",  "CP16", "FP1",  "FP2",  "FP20",
                                                           "FP21", "FP30", "FP31", "FP40"};
    static const std::vector<std::string> kNone;
    return motorKind == 0 ? kSynchronous : motorKind == 1 ? kAsynchronous : kNone;
}

std::vector<std::string> MotorParameterRows(const CGroupList* groups, int motorKind)
{
    std::vector<std::string> rows;
    if (motorKind != 0 && motorKind != 1)
        return rows;
    if (const CGrupo* group = groups ? groups->FindGroup('M') : nullptr) {
        const int count = group->GetParameterCount(3, 3);
        for (int i = 0; i < count; ++i)
            if (const CParametro* parameter = group->GetParameterAt(i); parameter && parameter->IsForMotorKind(motorKind))
                rows.push_back(groups->GetMnemonicOfSercosId(parameter->GetIDSercos()));
    }
    const std::vector<std::string>& tail = MotorTailRows(motorKind);
    rows.insert(rows.end(), tail.begin(), tail.end());
    return rows;
}

}  // namespace setup
