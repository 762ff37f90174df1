#include "setup/model/ItemsFile.h"

#include "platform/win/numbers.h"
#include "platform/win/paths.h"
#include "platform/win/text.h"
#include "setup/model/CData.h"
#include "setup/model/CIniFile.h"
#include "setup/model/ItemRecord.h"
#include "setup/model/NvDriveInfo.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace {

constexpr std::string_view kFileType = "Drive Items Definition File";
constexpr std::string_view kHeaderSection = "FILE_TYPE_INFO";
constexpr std::string_view kGeneralSection = "GENERAL_INFO";
constexpr std::string_view kGeneralKeys[] = {"Device", "SoftVersion", "ItemNumber", "DescriptorBase", "GroupNumber"};

// Access levels are 0-3, -1 for none. The model keeps only the low two bits,
// so a level of 4 would open the item at level 0: larger levels are held to
// 3 and smaller ones to none.
int32_t ClampAccessLevel(int32_t level)
{
    return std::clamp(level, -1, 3);
}

// The first section whose name (ItemsSectionName) is name, ASCII case
// ignored; a section line with a comment behind it counts too.
const CIniLine* FindSectionByName(const CIniFile& file, std::string_view name)
{
    for (const CIniLine* line = file.GetFirstSection(); line; line = file.GetNextSection(line)) {
        if (win::EqualNoCase(ItemsSectionName(file.GetLineText(line)), name))
            return line;
    }
    return nullptr;
}

// A limit or default: decimal, or hexadecimal after "0x"; leading digits
// only, 0 when there are none. Held to what a 32-bit word holds read signed
// or unsigned, so 0xFFFFFFFF stays 4294967295 and nothing overflows.
int64_t ReadLimitText(std::string_view text)
{
    constexpr int64_t kLowest = INT32_MIN;
    constexpr int64_t kHighest = UINT32_MAX;
    size_t pos = 0;
    while (pos < text.size() && win::IsBlank(text[pos]))
        ++pos;
    int radix = 10;
    bool negative = false;
    if (text.size() - pos >= 2 && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        radix = 16;
        pos += 2;
    } else if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        const int digit = win::HexDigitValue(c);
        if (digit < 0 || digit >= radix)
            break;
        value = std::min(value * radix + digit, kHighest + 1);
    }
    return std::clamp(negative ? -value : value, kLowest, kHighest);
}

// The number of a "F<n>" or "V<n>" length as the model reads it (blanks, a
// sign, at least one digit), or nothing for any other text.
std::optional<int32_t> LengthNumber(const std::string& length)
{
    if (length.empty() || (length[0] != 'F' && length[0] != 'V'))
        return std::nullopt;
    size_t pos = 1;
    while (pos < length.size() && win::IsBlank(length[pos]))
        ++pos;
    if (pos < length.size() && (length[pos] == '+' || length[pos] == '-'))
        ++pos;
    if (pos >= length.size() || length[pos] < '0' || length[pos] > '9')
        return std::nullopt;
    return win::LeadingInt(std::string_view(length).substr(1));
}

// Where an item's keys come from: its main section, and an overlay section
// whose keys win when it has them.
class ItemKeys {
public:
    ItemKeys(const CIniFile& main, const CIniLine* mainSection, const CIniFile* overlay,
             const CIniLine* overlaySection)
        : main_(main), mainSection_(mainSection), overlay_(overlay), overlaySection_(overlaySection)
    {
    }

    std::string Text(std::string_view key, std::string_view defaultValue = {}) const
    {
        if (FromOverlay(key))
            return overlay_->GetStringIn(overlaySection_, key, defaultValue);
        return main_.GetStringIn(mainSection_, key, defaultValue);
    }

    int32_t Int(std::string_view key, int32_t defaultValue = 0) const
    {
        if (FromOverlay(key))
            return overlay_->GetIntIn(overlaySection_, key, defaultValue);
        return main_.GetIntIn(mainSection_, key, defaultValue);
    }

private:
    bool FromOverlay(std::string_view key) const
    {
        return overlay_ != nullptr && overlaySection_ != nullptr && overlay_->HasKeyIn(overlaySection_, key);
    }

    const CIniFile& main_;
    const CIniLine* mainSection_;
    const CIniFile* overlay_;
    const CIniLine* overlaySection_;
};

ItemReadResult Failed(std::string reason)
{
    return {ItemOutcome::Failed, std::move(reason)};
}

ItemReadResult ReadItem(NvDriveInfo& drive, const ItemKeys& keys, const std::string& language)
{
    const std::string suffix = ItemsLanguageSuffix(language);
    ItemRecord record;
    record.Mnemonic = win::Trim(keys.Text("Mnemonic"));
    record.IDSercos = win::Trim(keys.Text("IDSercos"));
    record.IDModbus = win::Trim(keys.Text("IDModbus"));
    record.IDCanopen = win::Trim(keys.Text("IDCanopen"));
    record.Length = win::Trim(keys.Text("Length"));
    record.WriteAccessLevel = ClampAccessLevel(keys.Int("WriteAccessLevel"));
    record.ReadAccessLevel = ClampAccessLevel(keys.Int("ReadAccessLevel"));
    record.NDec = keys.Int("NDec");
    record.Units = keys.Text("Units");
    record.Vis = keys.Int("Vis", 1);
    record.DataType = keys.Int("DataType");
    record.Signed = keys.Int("Signed");
    record.MaxValue = ReadLimitText(keys.Text("MaxValue", "0"));
    record.MinValue = ReadLimitText(keys.Text("MinValue", "0"));
    record.DefaultValue = static_cast<int32_t>(static_cast<uint32_t>(ReadLimitText(keys.Text("DefaultValue", "0"))));
    record.Set = keys.Int("Set");
    record.Asinc = keys.Int("Asinc");
    record.Sinc = keys.Int("Sinc");
    record.Eje = keys.Int("Eje");
    record.Cabezal = keys.Int("Cabezal");
    record.AfectaParametros = keys.Int("AfectaParametros");
    record.SeGuardaEnPar = keys.Int("SeGuardaEnPar");
    record.ValidationPhase = keys.Int("ValidationPhase");
    record.EnumValidValues_Number = keys.Int("EnumValidValues_Number");
    const int32_t commandDelay = keys.Int("CommandDelay");

    // Everything that sizes a list or wraps into another value is checked
    // before it is used.
    const int32_t count = record.EnumValidValues_Number;
    if (count < 0)
        return Failed("EnumValidValues_Number is " + win::FormatInt(count));
    if (count > kMaxListedValues)
        return Failed("EnumValidValues_Number " + win::FormatInt(count) + " is above " +
                      win::FormatInt(kMaxListedValues));
    if (commandDelay < 0 || commandDelay > kMaxCommandDelay)
        return Failed("CommandDelay " + win::FormatInt(commandDelay) + " is not 0-" +
                      win::FormatInt(kMaxCommandDelay));
    if (const std::optional<int32_t> length = LengthNumber(record.Length);
        length && (*length < 0 || *length > kMaxItemLength))
        return Failed("Length " + record.Length + " is not 0-" + win::FormatInt(kMaxItemLength) + " bytes");

    record.ValidValues.reserve(static_cast<size_t>(count));
    record.ValueTexts.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const std::string index = win::FormatInt(i);
        record.ValidValues.push_back(keys.Text("EnumValidValue_" + index));
        record.ValueTexts.push_back(keys.Text("EnumValidValueText" + suffix + "_" + index));
    }

    const int bits = record.Length == "F2" ? 16 : record.Length == "F4" ? 32 : 0;
    for (int bit = 0; bit < bits; ++bit) {
        std::string name = keys.Text("Bit" + win::FormatInt(bit) + suffix);
        if (name.empty())
            continue;
        record.BitTexts.resize(static_cast<size_t>(bit) + 1);
        record.BitTexts[static_cast<size_t>(bit)] = std::move(name);
    }

    record.Name = keys.Text("Name");
    record.HelpText = keys.Text("HelpText" + suffix);

    const std::string& mnemonic = record.Mnemonic;
    const char kind = mnemonic.size() >= 2 ? mnemonic[1] : '\0';
    bool added = false;
    std::string reason;
    auto note = [&reason](const std::string& text) { reason += reason.empty() ? text : "; " + text; };

    if (kind == 'P' || kind == 'V') {
        CGrupo* group = drive.m_Groups.FindGroup(mnemonic[0]);
        if (group == nullptr)
            note(mnemonic + ": no group " + std::string(1, mnemonic[0]) + " before it");
        else if (group->AddItem(record))
            added = true;
        else
            note(mnemonic + ": not an item (number or DataType)");
    } else if (kind != 'C') {
        // A drive-level variable is found by its mnemonic, which is its name.
        ItemRecord variable = record;
        variable.Vis = 0;
        variable.Name = mnemonic;
        variable.BitTexts.clear();
        if (drive.m_Variables.AddFromFields(variable))
            added = true;
        else
            note((mnemonic.empty() ? std::string("no Mnemonic") : mnemonic) + ": not a variable (number or DataType)");
    }

    if (kind == 'C' || commandDelay != 0) {
        const std::string description = "[" + mnemonic + "] " + record.HelpText;
        if (drive.m_Commands.AddFromFields(mnemonic, record.IDSercos, record.IDModbus, record.IDCanopen,
                                           record.WriteAccessLevel, record.ReadAccessLevel,
                                           record.AfectaParametros, record.Name, description, commandDelay,
                                           record.Vis))
            added = true;
        else
            note(mnemonic + ": not a command mnemonic");
    }

    return {added ? ItemOutcome::Added : ItemOutcome::Dropped, reason};
}

// The first failing header check, or empty.
std::string CheckHeader(const CIniFile& file, std::string& section)
{
    const CIniLine* header = FindSectionByName(file, kHeaderSection);
    section = std::string(kHeaderSection);
    if (win::Trim(file.GetStringIn(header, "TipoFichero", "")) != kFileType)
        return "TipoFichero is not \"" + std::string(kFileType) + "\"";
    const std::string version = win::Trim(file.GetStringIn(header, "Version", ""));
    if (version != "1.0" && version != "2.0")
        return "Version is not 1.0 or 2.0";
    const CIniLine* general = FindSectionByName(file, kGeneralSection);
    section = std::string(kGeneralSection);
    for (std::string_view key : kGeneralKeys) {
        if (win::Trim(file.GetStringIn(general, key, "")).empty())
            return std::string(key) + " is missing or blank";
    }
    section.clear();
    return {};
}

bool Contains(const std::string& upperName, std::string_view word)
{
    return upperName.find(word) != std::string::npos;
}

}  // namespace

std::string ItemsFileResult::Describe() const
{
    if (ok)
        return {};
    return section.empty() ? reason : "[" + section + "] " + reason;
}

std::string ItemsSectionName(std::string_view sectionLine)
{
    const size_t open = sectionLine.find('[');
    if (open == std::string_view::npos)
        return {};
    const size_t close = sectionLine.find(']', open + 1);
    if (close == std::string_view::npos)
        return {};
    return std::string(sectionLine.substr(open + 1, close - open - 1));
}

std::string ItemsLanguageSuffix(const std::string& language)
{
    const std::string upper = win::AsciiUpper(language);
    if (upper == "CASTELLANO")
        return "_Cas";
    if (upper == "EUSKERA")
        return "_Eus";
    return "_Eng";
}

int ReadItemsGroup(NvDriveInfo& drive, const CIniFile& file, const CIniLine* section, const std::string& language)
{
    const std::string letterText = file.GetStringIn(section, "Letter", "");
    const char letter = letterText.empty() ? '\0' : letterText[0];
    const std::string name = win::Trim(file.GetStringIn(section, "NameText" + ItemsLanguageSuffix(language), ""));
    if (CGrupo* group = drive.m_Groups.FindGroup(letter)) {
        group->SetName(name);
        return 1;
    }
    drive.m_Groups.InsertGroup(std::make_unique<CGrupo>(letter, name));
    return 1;
}

ItemReadResult ReadItemsItem(NvDriveInfo& drive, const CIniFile& file, const CIniLine* section,
                             const std::string& language)
{
    return ReadItem(drive, ItemKeys(file, section, nullptr, nullptr), language);
}

ItemReadResult ReadItemsItemMerged(NvDriveInfo& drive, const CIniFile& main, const CIniLine* mainSection,
                                   const CIniFile& overlay, const CIniLine* overlaySection,
                                   const std::string& language)
{
    return ReadItem(drive, ItemKeys(main, mainSection, &overlay, overlaySection), language);
}

ItemsFileResult ReadItemsIni(NvDriveInfo& drive, const CIniFile& main, const CIniFile* overlay,
                             const std::string& language)
{
    ItemsFileResult result;
    drive.ClearItems();

    result.reason = CheckHeader(main, result.section);
    if (!result.reason.empty()) {
        result.ok = false;
        return result;
    }

    // The overlay's item sections by name; the first of a name wins.
    std::map<std::string, const CIniLine*> overlayItems;
    if (overlay != nullptr) {
        for (const CIniLine* line = overlay->GetFirstSection(); line; line = overlay->GetNextSection(line)) {
            std::string name = win::AsciiUpper(ItemsSectionName(overlay->GetLineText(line)));
            if (Contains(name, "ITEM_"))
                overlayItems.emplace(std::move(name), line);
        }
    }

    for (const CIniLine* line = main.GetFirstSection(); line; line = main.GetNextSection(line)) {
        const std::string name = ItemsSectionName(main.GetLineText(line));
        const std::string upper = win::AsciiUpper(name);
        if (Contains(upper, "GROUP_")) {
            ReadItemsGroup(drive, main, line, language);
            continue;
        }
        if (!Contains(upper, "ITEM_"))
            continue;
        const auto merged = overlayItems.find(upper);
        const ItemReadResult item = merged == overlayItems.end()
                                        ? ReadItemsItem(drive, main, line, language)
                                        : ReadItemsItemMerged(drive, main, line, *overlay, merged->second, language);
        if (item.outcome == ItemOutcome::Failed) {
            result.ok = false;
            result.section = name;
            result.reason = item.reason;
            return result;
        }
        if (!item.reason.empty())
            result.dropped.push_back("[" + name + "] " + item.reason);
    }
    return result;
}

ItemsFileResult ReadItemsFile(NvDriveInfo& drive, const std::string& path, const std::string& language)
{
    return ReadItemsFiles(drive, std::vector<std::string>{path}, language);
}

ItemsFileResult ReadItemsFiles(NvDriveInfo& drive, const std::vector<std::string>& paths,
                               const std::string& language)
{
    ItemsFileResult result;
    auto fail = [&result, &paths](size_t index, std::string reason) {
        result.ok = false;
        result.badFile = static_cast<int>(index);
        result.file = index < paths.size() ? paths[index] : std::string();
        result.reason = std::move(reason);
        return result;
    };
    if (paths.empty())
        return fail(0, "no items file given");
    if (paths.size() > 2)
        return fail(2, "an items file has one overlay at most");

    CIniFile files[2];
    for (size_t i = 0; i < paths.size(); ++i) {
        if (!files[i].Load(win::ResolvePath(paths[i])))
            return fail(i, "the file cannot be read");
    }
    result = ReadItemsIni(drive, files[0], paths.size() == 2 ? &files[1] : nullptr, language);
    if (!result.ok) {
        result.badFile = 0;
        result.file = paths[0];
    }
    return result;
}

ItemsReadResult DefaultItemsFileReader::ReadItemsFiles(NvDriveInfo& drive, const std::vector<std::string>& paths,
                                                    const std::string& language)
{
    const ItemsFileResult read = ::ReadItemsFiles(drive, paths, language);
    if (read.ok)
        return {ItemsReadStatus::Read, -1, {}};
    return {ItemsReadStatus::Failed, read.badFile, read.Describe()};
}

void RegisterDefaultItemsFileReader()
{
    static DefaultItemsFileReader reader;
    RegisterItemsFileReader(&reader);
}
