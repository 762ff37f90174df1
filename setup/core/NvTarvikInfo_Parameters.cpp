// The parameter services: the one write path of a parameter value, its
// reads, lookups by mnemonic, the active set and the drive commands that
// follow a motor choice.
//
// A box, a write or a read may run other code before it returns (a box
// pumps the user-interface thread's messages), so the drive record and the
// parameter are looked up again after each of them, never kept across.
#include "platform/vcom/ErrorCodes.h"
#include "platform/win/messagebox.h"
#include "platform/win/numbers.h"
#include "setup/core/CoreServices.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/core/TextTables.h"
#include "setup/model/CComando.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CParametro.h"
#include "setup/model/DriveArray.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/Helpers.h"
#include "setup/model/NvDriveInfo.h"

#include <cstdint>
#include <optional>
#include <string>

namespace {

constexpr win::LPARAM kValuesChanged = 100;
// Read back at once after a write: the drive completes the motor code.
constexpr const char* kMotorCode = "MP1";
// Encoder pulses per revolution by the feedback word of the motor code.
constexpr int32_t kIncrementalPulses = 10000;  // "I0"
constexpr int32_t kEncoderPulses = 4096;       // "E1", "E2"
constexpr int64_t kGearProductLimit = int64_t{1} << 31;

// Runs f on the drive's parameter; false when there is none. While a reload
// rebuilds the descriptors the parameter is about to be replaced, so it
// counts as absent; the lock is only tried, never awaited, because the
// loader may be waiting for a box on this thread.
template <typename F>
bool WithParameter(int drive, const std::string& mnemonic, F&& f)
{
    if (!g_ReloadLock.TryLock())
        return false;
    bool found = false;
    if (NvDriveInfo* record = g_Drives.GetAt(drive)) {
        if (CParametro* parameter = record->m_Groups.FindItem(mnemonic)) {
            f(*parameter);
            found = true;
        }
    }
    g_ReloadLock.Unlock();
    return found;
}

void StoreValue(int drive, const std::string& mnemonic, const std::string& value, int set)
{
    WithParameter(drive, mnemonic, [&](CParametro& parameter) { parameter.SetValueText(value, true, set); });
}

bool IsGearRatioFamily(int drive)
{
    const NvDriveInfo* record = g_Drives.GetAt(drive);
    return record && (record->m_Family == FamilyBEX || record->m_Family == FamilyBEXi);
}

std::optional<int32_t> PulsesOfMotorCode(const std::string& motorCode)
{
    if (motorCode.find("I0") != std::string::npos)
        return kIncrementalPulses;
    if (motorCode.find("E2") != std::string::npos || motorCode.find("E1") != std::string::npos)
        return kEncoderPulses;
    return std::nullopt;
}

// Warns when NP121 x pulses x (NP122 + 1) of the set exceeds 2^31: the drive
// would overflow its position scaling. Without NP121, NP122 or MP1, or with a
// motor code that names no known feedback, there is nothing to check.
void CheckGearRatio(int drive, int set)
{
    int32_t inRevolutions = 0;
    int32_t outRevolutions = 0;
    std::string motorCode;
    if (NvTarvikInfo::GetParameterValue(drive, &inRevolutions, "NP121", set) != 0 ||
        NvTarvikInfo::GetParameterValue(drive, &outRevolutions, "NP122", set) != 0 ||
        NvTarvikInfo::GetParameterText(drive, motorCode, kMotorCode, set) != 1)
        return;
    const std::optional<int32_t> pulses = PulsesOfMotorCode(motorCode);
    if (!pulses)
        return;
    // Up to 2^31 x 10^4 x 2^31: beyond 64 bits, not beyond 128.
    const __int128 product = static_cast<__int128>(int64_t{inRevolutions} * *pulses) * (int64_t{outRevolutions} + 1);
    if (product <= kGearProductLimit)
        return;
    const std::string text = "Overflow:  iInRev * iNPos * (iOutRev+1) > pow(2,31) ; " + win::FormatInt(inRevolutions) +
                             " * " + win::FormatInt(*pulses) + " * (" + win::FormatInt(outRevolutions) +
                             "+1) > pow(2,31)";
    win::MessageBox(g_hMainWnd.load(), text, "", win::MB_OK | win::MB_ICONEXCLAMATION);
}

// The name the drive knows a set's value by: PP159 for set 0, PP159.3.
std::string DriveName(const std::string& mnemonic, int set)
{
    return set == 0 ? mnemonic : mnemonic + "." + win::FormatInt(set);
}

// What a read gives is taken only as a value the parameter can hold.
bool HoldsRawText(const CParametro& parameter, const std::string& raw)
{
    if (parameter.IsDataType(1))
        return true;
    uint32_t value = 0;
    return parameter.TextToValue(raw, &value, false) == 0;
}

// A write whose answer never came may have reached the drive: the copy takes
// what the drive holds now, or "-" (not known) when it cannot be read either.
void ReadBackAfterLostWrite(int drive, const std::string& name)
{
    std::string mnemonic;
    int set = 0;
    NvTarvikInfo::SplitSetSuffix(name, mnemonic, set);
    std::string held;
    const bool read = NvTarvikInfo::ReadVar(drive, name, held, false) == vcom::kOk;
    WithParameter(drive, mnemonic, [&](CParametro& parameter) {
        parameter.SetValueText(read && HoldsRawText(parameter, held) ? held : "-", false, set);
    });
    NvTarvikInfo::Notify(APPN_VALUESREAD, kValuesChanged);
}

}  // namespace

void NvTarvikInfo::SetParameter(int drive, std::string& value, const std::string& mnemonic, int set)
{
    std::string old;
    bool proceed = false;
    bool valid = false;
    const bool found = WithParameter(drive, mnemonic, [&](CParametro& parameter) {
        old = parameter.GetValueText(true, set);
        const int affects = parameter.GetAffectsParameters();
        // An unchanged value of these parameters is neither checked nor sent.
        proceed = value != old || affects == 0 || affects == 2;
        valid = proceed && !value.empty() && parameter.ValidateText(value);
    });
    if (!found || !proceed)
        return;
    if (!valid) {
        win::MessageBox(g_hMainWnd.load(), GetText(kTextInvalidValue), "Error", win::MB_OK | win::MB_ICONERROR);
        value = old;
        return;
    }

    if (g_ConnStatus.load() == kConnected) {
        const std::string name = DriveName(mnemonic, set);
        std::string raw;
        if (!WithParameter(drive, mnemonic, [&](CParametro& parameter) {
                parameter.SetValueText(value, true, set);
                raw = parameter.GetValueText(false, set);
            }))
            return;
        if (const int code = WriteParameterValue(drive, name, raw); code != 0) {
            if (IsWriteOutcomeUnknown(code)) {
                GetParameterText(drive, value, mnemonic, set);  // what the read back found
            } else {
                value = old;
                StoreValue(drive, mnemonic, old, set);
            }
        } else {
            if (mnemonic == kMotorCode) {
                std::string readBack;
                if (ReadVar(drive, name, readBack, true) == 0)
                    value = readBack;
            }
            StoreValue(drive, mnemonic, value, set);
            Notify(APPN_VALUESREAD, kValuesChanged);
        }
    } else {
        StoreValue(drive, mnemonic, value, set);
        Notify(APPN_VALUESREAD, kValuesChanged);
    }

    if (IsGearRatioFamily(drive))
        CheckGearRatio(drive, set);
}

bool NvTarvikInfo::IsWriteOutcomeUnknown(int code)
{
    // The request went out, or may have, and no whole answer came back.
    return code == vcom::kNoAnswer || code == vcom::kBadFrame || code == vcom::kPortLost;
}

int NvTarvikInfo::WriteParameterValue(int drive, const std::string& name, const std::string& raw)
{
    const int code = WriteVar(drive, name, raw, true);
    if (IsWriteOutcomeUnknown(code))
        ReadBackAfterLostWrite(drive, name);
    return code;
}

int NvTarvikInfo::GetParameterText(int drive, std::string& out, const std::string& mnemonic, int set)
{
    std::string text;
    if (!WithParameter(drive, mnemonic, [&](CParametro& parameter) { text = parameter.GetValueText(true, set); }))
        return 0;
    out = text;
    return 1;
}

int NvTarvikInfo::GetParameterValue(int drive, int32_t* out, const std::string& mnemonic, int set)
{
    int result = -1;
    uint32_t raw = 0;
    // The raw text, not the shown one: a bit parameter shows binary digits,
    // and a scaled value need not come back to its raw word exactly.
    WithParameter(drive, mnemonic, [&](CParametro& parameter) {
        result = parameter.TextToValue(parameter.GetValueText(false, set), &raw, false) == 0 ? 0 : -1;
    });
    if (result == 0 && out)
        *out = static_cast<int32_t>(raw);
    return result;
}

bool NvTarvikInfo::HasItem(int drive, const std::string& mnemonic)
{
    return FindItem(drive, mnemonic) != nullptr;
}

CItemRegulador* NvTarvikInfo::FindItem(int drive, const std::string& mnemonic)
{
    NvDriveInfo* record = g_Drives.GetAt(drive);
    if (!record)
        return nullptr;
    if (CData* item = record->m_Groups.FindAnyItem(mnemonic))
        return item;
    return record->m_Commands.FindByMnemonic(mnemonic);
}

void NvTarvikInfo::SetActiveSet(int drive, int set)
{
    NvDriveInfo* record = g_Drives.GetAt(drive);
    if (!record || !record->SetActiveSet(set))
        return;
    // The high word names the current drive, whichever drive changed.
    const uint32_t current = static_cast<uint32_t>(g_Drives.GetCurrentIndex());
    const uint32_t argument = (current << 16) | (static_cast<uint32_t>(set) & 0xFFFFu);
    Notify(APPN_ACTIVESET, static_cast<int32_t>(argument));
}

int NvTarvikInfo::GetActiveSet(int drive)
{
    const NvDriveInfo* record = g_Drives.GetAt(drive);
    return record ? record->m_ActiveSet : 0;
}

int NvTarvikInfo::SplitSetSuffix(const std::string& text, std::string& name, int& set)
{
    const size_t point = text.find('.');
    if (point == std::string::npos) {
        name = text;
        set = 0;
        return 0;
    }
    const std::string suffix = text.substr(point + 1);
    // Read as "%d" reads: blanks, a sign and at least one digit.
    if (win::ScanInt64(suffix, 10)) {
        name = text.substr(0, point);
        set = win::LeadingInt(suffix);
    } else {
        name = text;
    }
    return 0;
}

bool NvTarvikInfo::RunCommand(const std::string& mnemonic)
{
    ShellServices* shell = GetShellServices();
    return shell && shell->RunDriveCommand(mnemonic);
}

int NvTarvikInfo::RunGC1(int /*drive*/)
{
    RunCommand("GC1");
    return 1;
}

void NvTarvikInfo::InitMotorParameters(int drive, const std::string& motor)
{
    const NvDriveInfo* record = g_Drives.GetAt(drive);
    if (!record)
        return;
    const int32_t version = VersionToNumber(record->m_SoftwareVersion);
    // These drives initialise the motor parameters themselves with GC10.
    if (record->m_IsMcFamily || (version >= 610 && version < 700) || version > 800) {
        RunCommand("GC10");
        return;
    }
    if (WriteVar(drive, "GV10", motor, true) != 0)
        return;
    Notify(APPN_REREADPARAMS, 0);
    const int answer = win::MessageBox(g_hMainWnd.load(), GetText(kTextSaveInitialisedMotor),
                                       GetText(kTextParametersCaption), win::MB_YESNO);
    if (answer == win::IDYES) {
        RunGC1(drive);
        return;
    }
    record = g_Drives.GetAt(drive);
    if (!record)
        return;
    if (record->m_ParamReadMode == NvDriveInfo::kReadTable)
        LoadParameterTextFile(drive, "", 0);
    else
        ReadParameterStream(drive);
}
