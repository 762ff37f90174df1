#include "sim/drive/DriveModel.h"

#include "platform/win/numbers.h"
#include "platform/win/paths.h"
#include "platform/win/text.h"
#include "setup/model/DescriptorLoader.h"
#include "setup/model/ItemsFile.h"
#include "setup/model/ParameterKinds.h"
#include "setup/model/PlcErrorsFile.h"
#include "sim/drive/ScopeRecorder.h"

#include <algorithm>
#include <filesystem>

namespace drivesim {

namespace {

namespace fs = std::filesystem;

// Reads a descriptor set below a data folder of our own instead of the
// program folder.
class DataFolderFiles : public DescriptorFiles {
public:
    explicit DataFolderFiles(std::string folder) : folder_(std::move(folder)) {}

    bool Exists(const std::string& path) override
    {
        std::error_code ec;
        return fs::exists(Resolve(path), ec);
    }
    bool LoadTextFile(NvDriveInfo& drive, const std::string& path, int kind) override
    {
        std::string resolved = Resolve(path);
        std::error_code ec;
        return fs::is_regular_file(resolved, ec) && LoadDescriptorTextFile(drive, resolved, kind);
    }
    ItemsReadResult ReadItemsFiles(NvDriveInfo& drive, const std::vector<std::string>& paths,
                                   const std::string& language) override
    {
        // The simulator runs without the program, which registers its reader
        // at start: a drive on the items route gets the model's own.
        if (GetItemsFileReader() == nullptr)
            RegisterDefaultItemsFileReader();
        ItemsFileReader* reader = GetItemsFileReader();
        if (reader == nullptr)
            return {ItemsReadStatus::NoReader, 0, "no reader of Drive Items Definition Files"};
        std::vector<std::string> resolved;
        for (const std::string& path : paths)
            resolved.push_back(Resolve(path));
        return reader->ReadItemsFiles(drive, resolved, language);
    }
    int ReadPlcErrorsFile(NvDriveInfo& drive, const std::string& path) override
    {
        return ::ReadPlcErrorsFile(Resolve(path), drive.m_PlcErrorTexts, drive.m_PlcErrorRanges);
    }

private:
    std::string Resolve(const std::string& path) const { return win::ResolvePathIn(folder_, path); }

    std::string folder_;
};

bool HasBlankOrNul(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c == '\0' || win::IsBlank(c); });
}

// The raw limits of a numeric item, when it has a range.
struct Limits {
    int64_t lowest = 0;
    int64_t highest = 0;
};
std::optional<Limits> RangeOf(const CData& item)
{
    if (item.HasNoRange() || item.HasEnumeratedValues())
        return std::nullopt;
    if (const auto* p = dynamic_cast<const CVParameter*>(&item))
        return Limits{item.RawToNumber(p->GetMinimum()), item.RawToNumber(p->GetMaximum())};
    if (const auto* v = dynamic_cast<const CVVariable*>(&item))
        return Limits{item.RawToNumber(v->GetMinimum()), item.RawToNumber(v->GetMaximum())};
    return std::nullopt;
}

// The value an item holds before anything sets it: the first listed value,
// 0 when the range allows it (else the lowest value), "0" for a text that
// names an item, "" for other texts.
std::string DefaultValue(const CData& item)
{
    if (const auto* p = dynamic_cast<const CVParameter*>(&item); p && p->GetEnumCount() > 0)
        return win::FormatInt64(item.RawToNumber(win::LeadingUnsigned(p->GetEnumValueText(0))));
    if (const auto* v = dynamic_cast<const CVVariable*>(&item); v && v->GetEnumCount() > 0)
        return win::FormatInt64(item.RawToNumber(win::LeadingUnsigned(v->GetEnumValueText(0))));
    if (const auto* s = dynamic_cast<const CSParameter*>(&item); s && s->GetListCount() > 0)
        return s->GetListValue(0);
    switch (item.GetDataType()) {
    case 1: return item.IsIdnValue() ? "0" : "";
    case 3: return "0";
    default: break;
    }
    if (std::optional<Limits> limits = RangeOf(item); limits && (limits->lowest > 0 || limits->highest < 0))
        return win::FormatInt64(limits->lowest);
    return "0";
}

bool IsErrorCodeFamily(int family)
{
    return family == FamilyZAL || family == FamilyGRU || family == FamilyUJZAL;
}

std::string Hex4(uint16_t value)
{
    return win::FormatHex(value, true, 4);
}

}  // namespace

// ---- Loading ----------------------------------------------------------------

DriveModel::DriveModel(const DriveProfile& profile, win::Clock* clock)
    : profile_(profile),
      clock_(clock),
      drive_(std::make_unique<NvDriveInfo>()),
      runner_(TableRunner::Io{[this](std::string_view name) { return RawNumber(name); },
                              [this](std::string_view name, int64_t value) { SetRawNumber(name, value); },
                              [this](int block) { return GetTableBlock(block); }}),
      program_(MotionProgram::Io{[this](std::string_view name) { return RawNumber(name); },
                                 [this](std::string_view name, int64_t value) { SetRawNumber(name, value); }})
{
    float64_.fill("0000000000000000");
    fileTypes_ = profile.fileTypes;
    if (fileTypes_.empty())
        for (std::string_view type : kDefaultFileTypes)
            fileTypes_.emplace_back(type);
    faults_ = profile.faults;
    recorder_ = std::make_unique<ScopeRecorder>(*this, clock);
}

DriveModel::~DriveModel() = default;

DriveModel::LoadResult DriveModel::Load(const DriveProfile& profile, win::Clock* clock)
{
    LoadResult result;
    std::unique_ptr<DriveModel> model(new DriveModel(profile, clock));
    result.error = model->LoadDescriptor();
    if (!result.error.empty())
        return result;
    model->BuildEntries();
    result.error = model->ApplyStartValues();
    if (!result.error.empty())
        return result;
    result.error = model->CheckInputWiring();
    if (!result.error.empty())
        return result;
    model->startedTick_ = model->poweredTick_ = model->Now();
    result.model = std::move(model);
    return result;
}

std::string DriveModel::LoadDescriptor()
{
    NvDriveInfo& drive = *drive_;
    drive.m_Family = profile_.family;
    drive.m_IsMcFamily = IsMcDriveFamily(profile_.family);
    drive.SetVersionString(profile_.identification);
    drive.m_VersionFolder = profile_.descriptorFolder;
    std::string folder = profile_.dataFolder.empty() ? win::ProgramFolder() : profile_.dataFolder;
    DataFolderFiles files(folder);
    const std::string versionFolder = "DESCRIP\\" + profile_.descriptorFolder;
    if (!files.Exists(versionFolder))
        return "drive " + profile_.name + ": " + versionFolder + " is not in " + folder +
               " (a descriptor folder holds descriptor.cfg, the items file, or the DSC files); give the folder that"
               " holds DESCRIP with --data FOLDER";
    DescriptorLoadResult loaded = drive.LoadDescriptor(profile_.language, files);
    if (!loaded.Succeeded())
        return "drive " + profile_.name + ": the descriptor in " + folder + " did not load: " + loaded.Describe();
    return {};
}

void DriveModel::BuildEntries()
{
    for (int g = 0; g < drive_->m_Groups.GetGroupCount(); ++g) {
        const CGrupo* group = drive_->m_Groups.GetGroupAt(g);
        const char letter = group->GetLetter();
        for (int i = 0; const CParametro* p = group->GetParameterAt(i); ++i) {
            Entry entry;
            entry.kind = EntryKind::Parameter;
            entry.item = p;
            entry.hasSets = p->HasSets();
            entry.defaults.fill(DefaultValue(*p));
            // Item numbers need not be unique: the first item of a name wins.
            entries_.emplace(std::string{letter, p->GetKindLetter()} + win::FormatUnsigned(p->GetNumber()),
                             std::move(entry));
        }
        for (int i = 0; const CVariable* v = group->GetVariableAt(i); ++i) {
            Entry entry;
            entry.kind = EntryKind::Variable;
            entry.item = v;
            entry.defaults.fill(DefaultValue(*v));
            std::string key = std::string{letter, v->GetKindLetter()} + win::FormatUnsigned(v->GetNumber());
            // A two-number variable names a memory domain: address and size.
            if (const auto* domain = dynamic_cast<const CDVariable*>(v))
                domains_.emplace(key, MemoryDomain{key, domain->GetFirstNumber(), domain->GetSecondNumber()});
            entries_.emplace(std::move(key), std::move(entry));
        }
    }
    // Items-file variables of no group (RG1 ...) are named by their mnemonic.
    for (int i = 0; const CVariable* v = drive_->m_Variables.GetAt(i); ++i) {
        std::optional<Name> parsed = ParseName(v->GetName());
        if (!parsed || parsed->set >= 0)
            continue;
        Entry entry;
        entry.kind = EntryKind::Variable;
        entry.item = v;
        entry.defaults.fill(DefaultValue(*v));
        entries_.emplace(parsed->key, std::move(entry));
    }
    for (auto& [key, entry] : entries_)
        entry.values = entry.saved = entry.defaults;
    for (int i = 0; i < drive_->m_Commands.GetCount(); ++i) {
        const CComando* command = drive_->m_Commands.GetAt(i);
        commands_.emplace(command->GetMnemonic(), CommandState{command, 0});
    }
}

std::string DriveModel::ApplyStartValues()
{
    accessLevel_ = profile_.accessLevel;
    std::string error;
    // checked: a value of the profile's [Values], which must suit its item.
    auto put = [&](const std::string& name, const std::string& value, bool checked) {
        std::optional<Name> parsed = ParseName(name);
        Entry* entry = parsed ? FindEntry(parsed->key) : nullptr;
        if (parsed && entry == nullptr && parsed->set < 0) {
            // A name the drive answers beyond its descriptor.
            entry = &entries_.emplace(parsed->key, Entry{}).first->second;
        }
        std::string stored = value;
        bool fits = entry != nullptr && (parsed->set <= 0 || entry->hasSets) &&
                    (parsed->set < 0 || entry->kind == EntryKind::Parameter);
        if (fits && checked)
            fits = CheckValue(*entry, value, stored) == Status::Done;
        if (!fits) {
            if (error.empty())
                error = "drive " + profile_.name + ": [Values] " + name + "=" + value + " is no value the drive holds";
            return;
        }
        if (parsed->set >= 0 && entry->hasSets)
            entry->values[static_cast<size_t>(parsed->set)] = stored;
        else
            entry->values.fill(stored);
        entry->saved = entry->defaults = entry->values;
    };
    // The identification, the version digits and the access code are
    // answered by every drive, as the profile gives them, listed in its
    // descriptor or not.
    put("GV2", profile_.identification, false);
    if (!profile_.hardwareReference.empty())
        put("GV9", profile_.hardwareReference, false);
    if (!profile_.versionDigits.empty())
        put("GP5", profile_.versionDigits, false);
    put("GV7", CodeOfLevel(accessLevel_), false);
    for (const auto& [name, value] : profile_.values)
        put(name, value, name != "GV7");
    // The fixed Modbus names answer on every drive.
    for (const char* name : {"AA1", "AA6", "HV5"})
        if (FindEntry(name) == nullptr)
            put(name, "0", false);
    // The status word holds the state the drive runs in once it has started.
    if (Entry* status = FindEntry("DV31")) {
        const uint32_t word = (win::LeadingUnsigned(status->values[0]) & ~uint32_t{kStatusStateBits}) |
                              (static_cast<uint32_t>(profile_.runningState) << kStatusStateShift);
        status->values.fill(win::FormatUnsigned(word));
        status->saved = status->defaults = status->values;
    }

    for (const MemoryDomain& domain : profile_.domains) {
        std::optional<Name> parsed = ParseName(domain.name);
        if (parsed && parsed->set < 0)
            domains_[parsed->key] = MemoryDomain{parsed->key, domain.address, domain.size};
        else if (error.empty())
            error = "drive " + profile_.name + ": [Domains] " + domain.name + " is no name";
    }
    for (const MemoryContent& content : profile_.memory)
        memory_.Write(content.address, content.bytes);
    for (uint16_t code : profile_.activeErrors)
        RaiseError(code);
    for (const DriveFile& file : profile_.files)
        if (StoreFile(file.name, file.bytes) != Status::Done && error.empty())
            error = "drive " + profile_.name + ": [Files] " + file.name + " is no file the drive keeps";
    return error;
}

// ---- Names --------------------------------------------------------------------

std::optional<DriveModel::Name> DriveModel::ParseName(std::string_view name)
{
    if (name.empty() || name.size() > vcom::native::kMaxNameBytes || HasBlankOrNul(name))
        return std::nullopt;
    if (std::optional<MnemonicParts> parts = ParseMnemonic(name))
        return Name{std::string{parts->group, parts->kind} + win::FormatUnsigned(parts->number), parts->set};
    // Names the drive answers beyond its descriptor ("S375", "%V30") are
    // taken as they are, but a point still means a set.
    if (name.find('.') != std::string_view::npos)
        return std::nullopt;
    return Name{std::string(name), -1};
}

bool DriveModel::IsRefused(std::string_view name) const
{
    std::optional<Name> parsed = ParseName(name);
    for (const std::string& refused : faults_.refusedNames) {
        if (refused == name)
            return true;
        std::optional<Name> other = ParseName(refused);
        if (parsed && other && other->key == parsed->key && (other->set < 0 || other->set == parsed->set))
            return true;
    }
    return false;
}

DriveModel::Entry* DriveModel::FindEntry(const std::string& key)
{
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

const DriveModel::Entry* DriveModel::FindEntry(const std::string& key) const
{
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

Status DriveModel::Read(std::string_view name, std::string& value)
{
    UpdateCommands();
    UpdateTable();
    UpdateInputs();
    if (IsRefused(name))
        return Status::UnknownName;
    if (name.starts_with('%'))
        return ReadSpecial(name, value);
    std::optional<Name> parsed = ParseName(name);
    if (!parsed)
        return Status::UnknownName;
    if (parsed->set < 0)
        if (std::optional<Status> status = recorder_->Read(parsed->key, value))
            return *status;
    if (parsed->set < 0)
        if (std::optional<Status> status = ReadProgramVariable(parsed->key, value))
            return *status;
    if (auto it = commands_.find(parsed->key); it != commands_.end()) {
        if (parsed->set >= 0)
            return Status::UnknownName;
        if (parsed->key == "PC150") {
            // The continuous cycle runs until it is stopped.
            value = runner_.CycleRunning() ? "3" : "0";
            return Status::Done;
        }
        return ReadCommand(it->second, value);
    }
    const Entry* entry = FindEntry(parsed->key);
    if (ReadDerived(parsed->key, entry, value))
        return parsed->set >= 0 ? Status::UnknownName : Status::Done;
    if (entry == nullptr)
        return Status::UnknownName;
    return ReadEntry(parsed->key, *entry, parsed->set, value);
}

Status DriveModel::ReadEntry(const std::string&, const Entry& entry, int set, std::string& value) const
{
    if (set > 0 && !entry.hasSets)
        return Status::UnknownName;
    if (set >= 0 && entry.kind != EntryKind::Parameter)
        return Status::UnknownName;
    value = entry.values[static_cast<size_t>(std::max(set, 0))];
    return Status::Done;
}

Status DriveModel::Write(std::string_view name, std::string_view value)
{
    UpdateCommands();
    UpdateTable();
    UpdateInputs();
    if (IsRefused(name))
        return Status::UnknownName;
    if (value.size() > vcom::native::kMaxValueBytes || value.find('\0') != std::string_view::npos)
        return Status::ValueRefused;
    if (name.starts_with('%'))
        return WriteSpecial(name, value);
    std::optional<Name> parsed = ParseName(name);
    if (!parsed)
        return Status::UnknownName;
    if (parsed->set < 0)
        if (std::optional<Status> status = recorder_->Write(parsed->key, value))
            return *status;
    if (parsed->set < 0)
        if (std::optional<Status> status = WriteProgramVariable(parsed->key, value))
            return *status;
    if (auto it = commands_.find(parsed->key); it != commands_.end()) {
        if (parsed->set >= 0)
            return Status::UnknownName;
        if (parsed->key == "PC150")
            return runner_.WriteCycle(value, Now()) ? Status::Done : Status::ValueRefused;
        return WriteCommand(parsed->key, it->second, value);
    }
    Entry* entry = FindEntry(parsed->key);
    std::string derived;
    if (ReadDerived(parsed->key, entry, derived))
        return parsed->set >= 0 ? Status::UnknownName : Status::ValueRefused;
    if (entry == nullptr)
        return Status::UnknownName;
    if ((parsed->set > 0 && !entry->hasSets) || (parsed->set >= 0 && entry->kind != EntryKind::Parameter))
        return Status::UnknownName;

    if (parsed->key == "GV7") {
        // The access code: one of the drive's codes grants its level.
        std::string code = win::Trim(value);
        int level = -1;
        for (size_t i = 0; i < profile_.accessCodes.size(); ++i)
            if (code == profile_.accessCodes[i])
                level = static_cast<int>(i);
        if (level < 0 && std::find(profile_.levelZeroCodes.begin(), profile_.levelZeroCodes.end(), code) !=
                             profile_.levelZeroCodes.end())
            level = 0;
        if (level < 0)
            return Status::ValueRefused;
        accessLevel_ = level;
        entry->values.fill(code);
        return Status::Done;
    }
    if (IsTableVariable(parsed->key)) {
        const int64_t previous = RawNumber(parsed->key);
        const Status status = WriteEntry(*entry, std::max(parsed->set, 0), value, false);
        if (status == Status::Done)
            runner_.Written(parsed->key, previous, RawNumber(parsed->key), Now());
        return status;
    }
    return WriteEntry(*entry, std::max(parsed->set, 0), value, false);
}

Status DriveModel::SetValue(std::string_view name, std::string_view value)
{
    std::optional<Name> parsed = ParseName(name);
    if (!parsed)
        return Status::UnknownName;
    Entry* entry = FindEntry(parsed->key);
    if (entry == nullptr)
        return Status::UnknownName;
    if ((parsed->set > 0 && !entry->hasSets) || (parsed->set >= 0 && entry->kind != EntryKind::Parameter))
        return Status::UnknownName;
    if (parsed->set < 0 && entry->hasSets) {
        std::string stored;
        if (Status status = CheckValue(*entry, value, stored); status != Status::Done)
            return status;
        entry->values.fill(stored);
        return Status::Done;
    }
    const Status status = WriteEntry(*entry, std::max(parsed->set, 0), value, true);
    if (status == Status::Done && parsed->key == kInputWord)
        inputsHeld_ = true;
    return status;
}

Status DriveModel::CheckValue(const Entry& entry, std::string_view text, std::string& stored) const
{
    if (text.size() > vcom::native::kMaxValueBytes || text.find('\0') != std::string_view::npos)
        return Status::ValueRefused;
    if (entry.item == nullptr || entry.item->GetDataType() == 1 || entry.item->GetDataType() == 3) {
        stored = std::string(text);
        return Status::Done;
    }
    const CData& item = *entry.item;
    std::optional<int64_t> number = win::ParseInt64(text);
    if (!number || !item.FitsLengthAndSign(*number))
        return Status::ValueRefused;
    if (std::optional<Limits> limits = RangeOf(item); limits && (*number < limits->lowest || *number > limits->highest))
        return Status::ValueRefused;
    stored = win::FormatInt64(*number);
    return Status::Done;
}

Status DriveModel::WriteEntry(Entry& entry, int set, std::string_view text, bool asDrive)
{
    if (!asDrive && entry.item != nullptr) {
        if (!entry.item->IsWritable())
            return Status::ValueRefused;
        if (profile_.enforceAccess && entry.item->GetAccessLevel() > accessLevel_)
            return Status::NotNow;
    }
    std::string stored;
    if (Status status = CheckValue(entry, text, stored); status != Status::Done)
        return status;
    entry.values[static_cast<size_t>(set)] = std::move(stored);
    return Status::Done;
}

// ---- Derived values -----------------------------------------------------------

std::string DriveModel::CodeOfLevel(int level) const
{
    return profile_.accessCodes[static_cast<size_t>(std::clamp(level, 0, 3))];
}

bool DriveModel::ReadDerived(const std::string& key, const Entry* entry, std::string& value) const
{
    const bool mc = IsMcDriveFamily(profile_.family);
    if (key == "GV8" && entry != nullptr) {
        value = win::FormatInt(accessLevel_ + 1);
        return true;
    }
    if (key == "DV31" && entry != nullptr) {
        uint32_t word = win::LeadingUnsigned(entry->values[0]) & ~uint32_t{kStatusErrorBit | kStatusWarningBit};
        if (IsStarting())
            word &= ~uint32_t{kStatusStateBits};
        for (uint16_t code : errors_)
            word |= (code & kWarningFlag) ? kStatusWarningBit : kStatusErrorBit;
        value = win::FormatUnsigned(word);
        return true;
    }
    if (key == "DV9" && entry != nullptr) {
        uint32_t bits = 0;
        for (uint16_t code : errors_)
            if ((code & kWarningFlag) && (code & ~kWarningFlag) < 16)
                bits |= 1u << (code & ~kWarningFlag);
        value = win::FormatUnsigned(bits);
        return true;
    }
    if (key == "DV14" && entry != nullptr && !mc) {
        value = ErrorWordsText(false);
        return true;
    }
    if (mc && key == "GV75" && entry != nullptr) {
        value = ErrorCodeText(true, false);
        return true;
    }
    if (mc && key == "DV17" && entry != nullptr) {
        value = ErrorCodeText(false, true);
        return true;
    }
    if (!mc && key == (IsErrorCodeFamily(profile_.family) ? "GV75" : "S375")) {
        value = ErrorCodeText(true, true);
        return true;
    }
    return false;
}

std::string DriveModel::ErrorCodeText(bool errors, bool warnings) const
{
    std::string text;
    for (uint16_t code : errors_) {
        bool warning = (code & kWarningFlag) != 0;
        if ((warning && warnings) || (!warning && errors))
            text += Hex4(code);
    }
    return text;
}

std::string DriveModel::ErrorWordsText(bool asText) const
{
    // One word per error group, walking the chain each group's text names
    // from the first group, as the older software reports its errors:
    // software from V04.01 on sends 32-bit words (8 hexadecimal digits),
    // older software 16-bit ones (4 digits); in its text form (a memory
    // domain) each word is 5 decimal digits.
    const bool wide = win::AsciiUpper(profile_.identification).substr(0, 6) >= "V04.01";
    const int width = wide ? 32 : 16;
    const CErrorGroupList& groups = drive_->m_ErrorGroups;
    std::string text;
    const CErrorGroup* group = groups.GetAt(0);
    for (int guard = 0; group != nullptr && guard < 1024; ++guard) {
        uint32_t word = 0;
        for (uint16_t code : errors_) {
            int bit = int{code} - group->GetValue();
            if (!(code & kWarningFlag) && bit >= 0 && bit < width)
                word |= 1u << bit;
        }
        if (asText) {
            std::string digits = win::FormatUnsigned(word);
            text += std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0') + digits;
        } else {
            text += win::FormatHex(word, true, wide ? 8 : 4);
        }
        if (group->GetText() == group->GetName())
            break;
        group = groups.FindByName(group->GetText());
    }
    return text;
}

bool DriveModel::ErrorWordsAreDomain() const
{
    const Entry* entry = FindEntry("DV14");
    return entry != nullptr && entry->item != nullptr && entry->item->IsDataType(3) &&
           !IsMcDriveFamily(profile_.family);
}

uint32_t DriveModel::Now() const
{
    return (clock_ ? *clock_ : win::CurrentClock()).TickCount();
}

bool DriveModel::IsStarting() const
{
    return Now() - startedTick_ < static_cast<uint32_t>(profile_.startTimeMs);
}

void DriveModel::RaiseError(uint16_t code)
{
    if (std::find(errors_.begin(), errors_.end(), code) == errors_.end())
        errors_.push_back(code);
}

void DriveModel::ClearErrors()
{
    errors_.clear();
}

}  // namespace drivesim
