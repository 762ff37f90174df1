#include "setup/motion/table/TableFile.h"

#include "platform/win/numbers.h"
#include "setup/model/CIniFile.h"
#include "setup/model/DriveFamily.h"
#include "setup/motion/table/TableTexts.h"

#include <cmath>
#include <optional>

namespace {

constexpr const char* kTypeSection = "FILE_TYPE_INFO";
constexpr const char* kGeneralSection = "GENERAL_INFO";

// The editor's ranges; a file beyond them is no table the editor could
// have made, and would reach the drive cut to 8 or 16 bits.
// The editor keeps the whole part of a loop entry above 0, so 0.5 gives 0.
constexpr int32_t kLoopMin = 0;
constexpr int32_t kLoopMax = 65534;
constexpr int32_t kTimeMax = 65534;

std::string BlockSection(int number)
{
    return "BLOCK_" + win::FormatUnsigned(static_cast<uint32_t>(number));
}

// "%u" of an int field.
std::string Unsigned(int32_t value)
{
    return win::FormatUnsigned(static_cast<uint32_t>(value));
}

// m_Time cut to a whole number; the editor keeps it in 0-65534.
std::string WholeTime(double time)
{
    if (!std::isfinite(time) || time <= 0)
        return "0";
    if (time >= 4294967295.0)
        return "4294967295";
    return win::FormatUnsigned(static_cast<uint32_t>(std::trunc(time)));
}

std::string NextText(const NvTableBlockInfo& block)
{
    if (block.m_NextKind == kNextFollowing)
        return "NEXT";
    if (block.m_NextKind == kNextEnd)
        return "END";
    return Unsigned(block.m_NextBlock);
}

void WriteBlock(const NvTableBlockInfo& block, int number, int version, CIniFile& file)
{
    const std::string section = BlockSection(number);
    std::string mode;
    ModeToText(block.m_PosMode, &mode);
    std::string event;
    EventToText(block.m_EventType, &event);
    // Each new key goes directly under the section line, so they read in
    // the reverse of this order.
    file.SetString(section, "POS_MODE", mode);
    file.SetString(section, "POS_VAL", FormatFixed(block.m_PosVal, 6));
    file.SetString(section, "VEL_POS", FormatFixed(block.m_VelPos, 6));
    file.SetString(section, "EVENT_TYPE", event);
    file.SetString(section, "FAST_INPUT", Unsigned(block.m_FastInput));
    file.SetString(section, "TIME", WholeTime(block.m_Time));
    file.SetString(section, "PROGOUT", Unsigned(block.m_ProgOut));
    file.SetString(section, "LOOP", Unsigned(block.m_Loop));
    file.SetString(section, "NEXT", NextText(block));
    file.SetString(section, "INCR_CNT", Unsigned(block.m_IncrCnt));
    if (version >= 2)
        file.SetString(section, "CONDITIONAL_JMP", Unsigned(block.m_CondJmp));
}

// A missing or unreadable real is 0.
double ReadReal(const CIniFile& file, const std::string& section, const char* key)
{
    const double value = win::LeadingDouble(file.GetString(section, key, "0"));
    return std::isfinite(value) ? value : 0;
}

class BlockReader {
public:
    BlockReader(const CIniFile& file, int number, TableFileRefusal* refusal)
        : file_(file), number_(number), section_(BlockSection(number)), refusal_(refusal)
    {
    }

    // False when a value lies outside its range.
    bool Read(NvTableBlockInfo& block, int fileVersion)
    {
        const std::string mode = file_.GetString(section_, "POS_MODE", "-");
        if (mode.empty() || mode == "-") {
            block.m_PosMode = kModeUnused;
            return true;
        }
        TextToMode(mode, &block.m_PosMode);

        std::optional<int32_t> value;
        block.m_PosVal = ReadReal(file_, section_, "POS_VAL");
        block.m_VelPos = ReadReal(file_, section_, "VEL_POS");
        TextToEvent(file_.GetString(section_, "EVENT_TYPE", ""), &block.m_EventType);
        if (!(value = Ranged("FAST_INPUT", 0, 0, 1)))
            return false;
        block.m_FastInput = *value;
        if (!(value = Ranged("TIME", 0, 0, kTimeMax)))
            return false;
        block.m_Time = *value;
        block.m_ProgOut = static_cast<uint8_t>(file_.GetInt(section_, "PROGOUT", 0) & 0xFF);
        if (!(value = Ranged("LOOP", 1, kLoopMin, kLoopMax)))
            return false;
        block.m_Loop = *value;
        if (!ReadNext(block))
            return false;
        if (!(value = Ranged("INCR_CNT", 0, 0, 1)))
            return false;
        block.m_IncrCnt = *value;
        block.m_CondJmp = 0;
        if (fileVersion >= 2) {
            // Without the piece counter the editor keeps no jump.
            const int32_t highest = block.m_IncrCnt != 0 ? NvTableInfo::kBlockCount : 0;
            if (!(value = Ranged("CONDITIONAL_JMP", 0, 0, highest)))
                return false;
            block.m_CondJmp = *value;
        }
        return true;
    }

private:
    std::optional<int32_t> Ranged(const char* key, int32_t missing, int32_t low, int32_t high)
    {
        const int32_t value = file_.GetInt(section_, key, missing);
        if (value < low || value > high)
            return Refuse(key);
        return value;
    }

    bool ReadNext(NvTableBlockInfo& block)
    {
        const std::string text = file_.GetString(section_, "NEXT", "NEXT");
        if (text == "END") {
            block.m_NextKind = kNextEnd;
        } else if (text == "NEXT") {
            block.m_NextKind = kNextFollowing;
            block.m_NextBlock = number_ + 1;
        } else if (const std::optional<int64_t> number = win::ScanInt64(text)) {
            if (*number < 1 || *number > NvTableInfo::kBlockCount)
                return Refuse("NEXT").has_value();
            block.m_NextKind = kNextNumbered;
            block.m_NextBlock = static_cast<int32_t>(*number);
        } else {
            block.m_NextKind = kNextEnd;
        }
        return true;
    }

    std::optional<int32_t> Refuse(const char* key)
    {
        if (refusal_) {
            refusal_->block = number_;
            refusal_->key = key;
        }
        return std::nullopt;
    }

    const CIniFile& file_;
    int number_;
    std::string section_;
    TableFileRefusal* refusal_;
};

int FileVersionOf(const std::string& text)
{
    if (text == "1.0")
        return 1;
    if (text == "2.0")
        return 2;
    return 0;
}

}  // namespace

int TableFileVersionFor(int family, int32_t versionNumber)
{
    if (family == FamilyBEX && versionNumber < 103)
        return 1;
    if (family == FamilyBEXi && versionNumber <= 100)
        return 1;
    return 2;
}

void BuildTableFile(const NvTableInfo& table, int version, CIniFile& file)
{
    file.SetString(kTypeSection, "TipoFichero", kTableFileType);
    file.SetString(kTypeSection, "Version", win::FormatInt(version) + ".0");
    file.SetString(kGeneralSection, "Device", "");
    file.SetString(kGeneralSection, "SoftVersion", "");
    file.SetInt(kGeneralSection, "BlockNumber", NvTableInfo::kBlockCount);
    for (int n = 0; n < table.GetCount(); ++n)
        WriteBlock(*table.GetBlock(n), n + 1, version, file);
}

bool SaveTableFile(const std::string& path, const NvTableInfo& table, int family, int32_t versionNumber,
                   std::string* error)
{
    CIniFile file;
    BuildTableFile(table, TableFileVersionFor(family, versionNumber), file);
    return file.Save(path, error);
}

int ReadTableFile(const CIniFile& file, NvTableInfo& table, int driveVersion, TableFileRefusal* refusal)
{
    if (refusal)
        *refusal = {};
    if (file.GetString(kTypeSection, "TipoFichero", "") != kTableFileType)
        return kTableFileBad;
    const int version = FileVersionOf(file.GetString(kTypeSection, "Version", ""));
    if (version > driveVersion)
        return kTableFileTooNew;
    if (version == 0)
        return kTableFileBad;

    NvTableInfo read = table;
    for (int n = 0; n < read.GetCount(); ++n) {
        NvTableBlockInfo& block = *read.GetBlock(n);
        if (!BlockReader(file, n + 1, refusal).Read(block, version))
            return kTableFileBad;
        block.m_InDrive = 0;
    }
    table = read;
    return kTableFileLoaded;
}

int LoadTableFile(const std::string& path, NvTableInfo& table, int family, int32_t versionNumber,
                  TableFileRefusal* refusal)
{
    if (refusal)
        *refusal = {};
    CIniFile file;
    if (!file.Load(path))
        return kTableFileBad;
    return ReadTableFile(file, table, TableFileVersionFor(family, versionNumber), refusal);
}

int LoadTableFileBytes(std::string_view bytes, NvTableInfo& table, int family, int32_t versionNumber,
                       TableFileRefusal* refusal)
{
    if (refusal)
        *refusal = {};
    CIniFile file;
    if (!file.LoadFromBytes(bytes))
        return kTableFileBad;
    return ReadTableFile(file, table, TableFileVersionFor(family, versionNumber), refusal);
}
