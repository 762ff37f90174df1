#include "setup/core/Settings.h"

#include "platform/win/numbers.h"
#include "platform/win/profile.h"
#include "platform/win/text.h"

#include <algorithm>

namespace {

constexpr const char* kComSection = "COM";
constexpr const char* kUserSection = "USER";
constexpr const char* kAccessSection = "ACCESS";

// Built-in access words; the settings file may replace each.
constexpr const char* kDefaultPasswordLevel2 = "KEVRAPUNTO";
constexpr const char* kDefaultPasswordLevel1 = "BLORFINX";
constexpr const char* kDefaultOfflineWordLevel2 = "Q+Z";
constexpr const char* kDefaultOfflineWordLevel1 = "PLANK";
constexpr const char* kDefaultBootWordMaker = "7048";
constexpr const char* kDefaultBootWordTop = "759";
constexpr const char* kDefaultLogicBootCode = "8539";
constexpr const char* kDefaultServiceModeWord = "KRESTOLWINDBEAM";
constexpr const char* kDefaultLevel0Code = "0";

int ReadInt(const char* section, const char* key, int defaultValue, const std::string& file)
{
    return win::GetPrivateProfileInt(section, key, defaultValue, file);
}

std::string ReadText(const char* section, const char* key, const char* defaultText, const std::string& file)
{
    return win::GetPrivateProfileString(section, key, defaultText, file);
}

// The keys of a section as changes of the settings file, in order.
class SectionWriter {
public:
    explicit SectionWriter(const char* section) : section_(section) {}

    void Signed(const char* key, int value) { Text(key, win::FormatInt(value)); }
    void Unsigned(const char* key, int value) { Text(key, win::FormatUnsigned(static_cast<uint32_t>(value))); }
    void Text(const char* key, const std::string& value) { changes_.push_back({section_, key, value}); }
    std::vector<win::ProfileChange> Take() { return std::move(changes_); }

private:
    const char* section_;
    std::vector<win::ProfileChange> changes_;
};

// One length of the file form, or nothing when the bytes end first.
class ArchiveReader {
public:
    explicit ArchiveReader(std::string_view bytes) : bytes_(bytes) {}

    bool Int32(int32_t& value)
    {
        uint32_t raw = 0;
        if (!Little(4, raw))
            return false;
        value = static_cast<int32_t>(raw);
        return true;
    }

    bool Text(std::string& text)
    {
        uint32_t length = 0;
        if (!Little(1, length))
            return false;
        if (length == 0xFF) {
            if (!Little(2, length))
                return false;
            if (length == 0xFFFF && !Little(4, length))
                return false;
        }
        if (length > bytes_.size() - position_)
            return false;
        text.assign(bytes_.substr(position_, length));
        position_ += length;
        return true;
    }

private:
    bool Little(size_t count, uint32_t& value)
    {
        if (bytes_.size() - position_ < count)
            return false;
        value = 0;
        for (size_t i = 0; i < count; ++i)
            value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes_[position_ + i])) << (8 * i);
        position_ += count;
        return true;
    }

    std::string_view bytes_;
    size_t position_ = 0;
};

std::string ReadWord(const char* key, const char* defaultWord, const std::string& file)
{
    std::string word = ReadText(kAccessSection, key, defaultWord, file);
    return word.empty() ? std::string(defaultWord) : word;
}

}  // namespace

// ---- CComSettings ------------------------------------------------------------

void CComSettings::Copy(const CComSettings* other)
{
    if (other)
        *this = *other;
}

int CComSettings::Load(const std::string& file)
{
    const CComSettings defaults;
    Port = ReadInt(kComSection, "Port", defaults.Port, file);
    Debug = ReadInt(kComSection, "Debug", defaults.Debug, file);
    Speed = ReadText(kComSection, "Speed", defaults.Speed.c_str(), file);
    CommProtocol = ReadInt(kComSection, "CommProtocol", defaults.CommProtocol, file);
    CommConnection = ReadInt(kComSection, "CommConnection", defaults.CommConnection, file);
    MaxAxis = ReadInt(kComSection, "MaxAxis", defaults.MaxAxis, file);
    ActiveAxis = ReadInt(kComSection, "ActiveAxis", defaults.ActiveAxis, file);
    NormalizeAxes();
    return 1;
}

bool CComSettings::Save(const std::string& file) const
{
    return win::WritePrivateProfileStrings(Changes(), file);
}

std::vector<win::ProfileChange> CComSettings::Changes() const
{
    SectionWriter writer(kComSection);
    writer.Unsigned("Port", Port);
    writer.Signed("Debug", Debug);
    writer.Text("Speed", Speed);
    writer.Unsigned("MaxAxis", MaxAxis);
    writer.Unsigned("ActiveAxis", ActiveAxis);
    writer.Unsigned("CommConnection", CommConnection);
    writer.Unsigned("CommProtocol", CommProtocol);
    return writer.Take();
}

void CComSettings::NormalizeAxes()
{
    if (MaxAxis == 1)
        ActiveAxis = 0;
    else if (MaxAxis < ActiveAxis)
        MaxAxis = ActiveAxis;

    if (MaxAxis < 1) {
        MaxAxis = 1;
        ActiveAxis = 0;
    }
    MaxAxis = std::min(MaxAxis, kMaxAxisLimit);
    if (MaxAxis > 1)
        ActiveAxis = std::clamp(ActiveAxis, 1, MaxAxis);
}

bool CComSettings::SerialSettingsDiffer(const CComSettings& other) const
{
    return MaxAxis != other.MaxAxis || ActiveAxis != other.ActiveAxis || Port != other.Port ||
           Speed != other.Speed || CommConnection != other.CommConnection || CommProtocol != other.CommProtocol;
}

bool CComSettings::IsSpeedNumber() const
{
    size_t i = 0;
    while (i < Speed.size() && win::IsBlank(Speed[i]))
        ++i;
    if (i < Speed.size() && (Speed[i] == '+' || Speed[i] == '-'))
        ++i;
    return i < Speed.size() && Speed[i] >= '0' && Speed[i] <= '9';
}

// ---- CMMISettings ------------------------------------------------------------

void CMMISettings::Copy(const CMMISettings* other)
{
    if (other)
        *this = *other;
}

int CMMISettings::Load(const std::string& file)
{
    const CMMISettings defaults;
    ConnectOnStart = ReadInt(kUserSection, "ConnectOnStart", defaults.ConnectOnStart, file);
    Language = ReadText(kUserSection, "Language", defaults.Language.c_str(), file);
    WorkDir = ReadText(kUserSection, "WorkDir", defaults.WorkDir.c_str(), file);
    ViewUpperLevelParAndVars =
        ReadInt(kUserSection, "ViewUpperLevelParAndVars", defaults.ViewUpperLevelParAndVars, file);
    SaveSettings = ReadInt(kUserSection, "SaveSettings", defaults.SaveSettings, file);
    ZoomSettings = ReadInt(kUserSection, "ZoomSettings", defaults.ZoomSettings, file);
    // The file's default differs from the constructor's.
    OscInitMode = ReadInt(kUserSection, "OscInitMode", 1, file);
    BootType = ReadInt(kUserSection, "BootType", defaults.BootType, file);
    AskForBootType = ReadInt(kUserSection, "AskForBootType", defaults.AskForBootType, file);
    PldLoadingAppPath = ReadText(kUserSection, "PldLoadingAppPath", defaults.PldLoadingAppPath.c_str(), file);
    SoftLoadingAppPath = ReadText(kUserSection, "SoftLoadingAppPath", defaults.SoftLoadingAppPath.c_str(), file);
    MultiInstantiation = ReadInt(kUserSection, "MultiInstantiation", defaults.MultiInstantiation, file);
    SkipRamReading = ReadInt(kUserSection, "SkipRamReading", defaults.SkipRamReading, file);
    return 1;
}

bool CMMISettings::Save(const std::string& file) const
{
    return win::WritePrivateProfileStrings(Changes(), file);
}

std::vector<win::ProfileChange> CMMISettings::Changes() const
{
    SectionWriter writer(kUserSection);
    writer.Signed("ConnectOnStart", ConnectOnStart);
    writer.Text("Language", Language);
    writer.Text("WorkDir", WorkDir);
    writer.Signed("ViewUpperLevelParAndVars", ViewUpperLevelParAndVars);
    writer.Signed("SaveSettings", SaveSettings);
    writer.Signed("ZoomSettings", ZoomSettings);
    writer.Signed("OscInitMode", OscInitMode);
    writer.Signed("BootType", BootType);
    writer.Signed("AskForBootType", AskForBootType);
    writer.Text("PldLoadingAppPath", PldLoadingAppPath);
    writer.Text("SoftLoadingAppPath", SoftLoadingAppPath);
    writer.Signed("MultiInstantiation", MultiInstantiation);
    writer.Signed("SkipRamReading", SkipRamReading);
    return writer.Take();
}

// ---- CPassSettings -----------------------------------------------------------

CPassSettings::CPassSettings() : m_PasswordLevel2(kDefaultPasswordLevel2), m_PasswordLevel1(kDefaultPasswordLevel1)
{
}

bool CPassSettings::LoadFromArchive(std::string_view bytes)
{
    ArchiveReader reader(bytes);
    int32_t reserved = 0;
    std::string level2;
    std::string level1;
    // All or nothing: a file cut short may still hold a whole first
    // password, and taking it would change a password from a damaged file.
    if (!reader.Int32(reserved) || !reader.Text(level2) || !reader.Text(level1))
        return false;
    m_Reserved = reserved;
    m_PasswordLevel2 = std::move(level2);
    m_PasswordLevel1 = std::move(level1);
    return true;
}

// ---- CAccessWords ------------------------------------------------------------

CAccessWords::CAccessWords()
    : PasswordLevel2(kDefaultPasswordLevel2),
      PasswordLevel1(kDefaultPasswordLevel1),
      OfflineWordLevel2(kDefaultOfflineWordLevel2),
      OfflineWordLevel1(kDefaultOfflineWordLevel1),
      BootWordMaker(kDefaultBootWordMaker),
      BootWordTop(kDefaultBootWordTop),
      LogicBootCode(kDefaultLogicBootCode),
      ServiceModeWord(kDefaultServiceModeWord),
      Level0Code(kDefaultLevel0Code)
{
}

int CAccessWords::Load(const std::string& file)
{
    PasswordLevel2 = ReadWord("PasswordLevel2", kDefaultPasswordLevel2, file);
    PasswordLevel1 = ReadWord("PasswordLevel1", kDefaultPasswordLevel1, file);
    OfflineWordLevel2 = ReadWord("OfflineWordLevel2", kDefaultOfflineWordLevel2, file);
    OfflineWordLevel1 = ReadWord("OfflineWordLevel1", kDefaultOfflineWordLevel1, file);
    BootWordMaker = ReadWord("BootWordMaker", kDefaultBootWordMaker, file);
    BootWordTop = ReadWord("BootWordTop", kDefaultBootWordTop, file);
    LogicBootCode = ReadWord("LogicBootCode", kDefaultLogicBootCode, file);
    ServiceModeWord = ReadWord("ServiceModeWord", kDefaultServiceModeWord, file);
    // The drives take exactly one byte as the level-0 code.
    Level0Code = ReadWord("Level0Code", kDefaultLevel0Code, file);
    if (Level0Code.size() != 1)
        Level0Code = kDefaultLevel0Code;
    return 1;
}
