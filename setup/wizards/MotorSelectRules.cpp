#include "setup/wizards/MotorSelectRules.h"

#include "setup/model/CMotor.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace setup {

namespace {

constexpr int kConnected = 1;
constexpr int kReadByStream = 2;
constexpr int kSetCount = 8;

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

std::string MotorValueText(std::string text)
{
    return text == "0" || text.empty() ? "?" : text;
}

}  // namespace

std::optional<MotorDialogRequest> MotorPageRequest(MotorPageDrive& drive, int driveIndex)
{
    MotorDialogRequest request;
    request.kind = MotorDialogKind::Single;
    request.mode = 0;
    if (drive.ConnectionStatus() != kConnected) {
        request.drive = 0;
        return request;
    }
    request.drive = driveIndex;
    if (drive.HasItem("RV7")) {
        if (!drive.ReadVar("RV7", request.rv7Text))
            return std::nullopt;
        if (!drive.ParameterText("MP1", request.mp1Text))
            return std::nullopt;
    } else {
        std::string mp1;
        if (drive.ParameterText("MP1", mp1))
            request.mp1Text = mp1;
    }
    request.rating = drive.RatedCurrent();
    return request;
}

std::vector<std::string> MotorListEntries(const MotorListFacts& facts, const MotorSpecialTexts& texts)
{
    std::vector<std::string> entries;
    const bool offersZeroAndUnknown = facts.mode == 0 && !facts.mcDrive;
    if (offersZeroAndUnknown)
        entries.push_back(texts.zero);
    if (!facts.rv7Text.empty()) {
        entries.push_back(facts.rv7Text);
    } else {
        std::vector<std::string> codes = facts.codes;
        std::sort(codes.begin(), codes.end(),
                  [](const std::string& a, const std::string& b) { return std::strcmp(a.c_str(), b.c_str()) < 0; });
        entries.insert(entries.end(), codes.begin(), codes.end());
    }
    if (offersZeroAndUnknown && (facts.dialog == MotorDialogKind::Single || facts.asynchronous))
        entries.push_back(texts.unknown);
    if (facts.versionNumber >= 608)
        entries.push_back(texts.standard);
    if (facts.versionNumber >= 621)
        entries.push_back(texts.second);
    return entries;
}

std::vector<std::string> CatalogueCodes(const CMotorList& motors, int kind)
{
    std::vector<std::string> codes;
    for (int i = 0; i < motors.GetCount(kind); ++i)
        if (const CMotor* motor = motors.GetMotorOfKindAt(i, kind))
            codes.push_back(motor->GetCode());
    return codes;
}

bool NeedsMotorFileRead(bool keepsMotorFile, bool hasMotorsOfKind)
{
    return keepsMotorFile && !hasMotorsOfKind;
}

int SelectByMotorText(const std::vector<std::string>& entries, const std::string& motorText)
{
    if (entries.empty())
        return -1;
    const size_t first = motorText.find('.');
    size_t second = first;
    if (first != std::string::npos) {
        const size_t next = motorText.find('.', first + 1);
        if (next != std::string::npos)
            second = next;
    }
    std::string prefix;
    if (second == std::string::npos)
        prefix = motorText;
    else if (second == 0)
        return 0;
    else
        prefix = motorText.substr(0, second - 1);
    for (size_t i = 0; i < entries.size(); ++i)
        if (StartsWithIgnoringCase(entries[i], prefix))
            return static_cast<int>(i);
    return 0;
}

bool ShowsSetGrid(int versionNumber)
{
    return IsPerSetMotorVersion(versionNumber);
}

MotorDataTexts MotorDataFor(const CMotor* motor, bool asynchronous)
{
    std::string torque = "?", power = "?", speed1 = "?", speed2 = "?";
    if (motor) {
        torque = MotorValueText(motor->GetTorqueText());
        power = MotorValueText(motor->GetPowerText());
        speed1 = MotorValueText(motor->GetSpeed1Text());
        speed2 = MotorValueText(motor->GetSpeed2Text());
    }
    MotorDataTexts texts;
    if (asynchronous) {
        texts.text1243 = power + " kW\n";
        texts.text1244 = speed1 + " r.p.m.\n";
        texts.text1245 = speed2 + " r.p.m.\n";
        texts.text1246 = torque + " Nm\n";
        texts.showsSecondPair = true;
    } else {
        texts.text1243 = torque + " Nm\n";
        texts.text1244 = speed2 + " r.p.m.";
    }
    return texts;
}

std::string StoredReference(const std::string& text, const MotorSpecialTexts& texts, bool zeroListed)
{
    // A label that is empty (its text missing) stands for nothing.
    if (zeroListed && !texts.zero.empty() && text == texts.zero)
        return "0";
    if (!texts.unknown.empty() && text == texts.unknown)
        return "UNKNOWN";
    if (!texts.standard.empty() && text == texts.standard)
        return "DEFAULT";
    if (!texts.second.empty() && text == texts.second)
        return "DEFAULT2";
    return text;
}

MotorOkPlan SingleMotorOk(const std::string& motorText, const MotorOkFacts& facts, const MotorSpecialTexts& texts)
{
    MotorOkPlan plan;
    const std::string reference = StoredReference(motorText, texts, facts.zeroListed);
    if (facts.mode == 0) {
        plan.writes.push_back({0, reference});
        plan.rereadStream = facts.connectedAtOpening && facts.paramReadMode == kReadByStream;
    } else if (facts.mode == 1) {
        plan.initMotor = reference;
    }
    return plan;
}

MotorOkPlan PerSetMotorOk(const std::vector<std::string>& setTexts, const MotorOkFacts& facts,
                          const MotorSpecialTexts& texts)
{
    MotorOkPlan plan;
    if ((facts.mode != 0 && facts.mode != 1) || setTexts.size() < kSetCount)
        return plan;
    for (int set = 0; set < kSetCount; ++set)
        plan.writes.push_back({set, StoredReference(setTexts[set], texts, true)});
    if (facts.mode == 0)
        plan.rereadStream = facts.connectedAtOpening && facts.paramReadMode == kReadByStream;
    else
        plan.runGC10 = true;
    return plan;
}

}  // namespace setup
