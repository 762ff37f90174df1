// DriveModel: the parameter table (1.PAR), the file store and the
// positioning table.
#include "sim/drive/DriveModel.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "platform/win/paths.h"

#include <algorithm>

namespace drivesim {

// ---- The parameter table ----------------------------------------------------------------

std::vector<std::string> DriveModel::StreamLines() const
{
    std::vector<std::string> lines;
    for (int g = 0; g < drive_->m_Groups.GetGroupCount(); ++g) {
        const CGrupo* group = drive_->m_Groups.GetGroupAt(g);
        for (int i = 0; const CParametro* p = group->GetParameterAt(i); ++i) {
            const Entry* entry =
                FindEntry(std::string{group->GetLetter(), p->GetKindLetter()} + win::FormatUnsigned(p->GetNumber()));
            if (entry == nullptr || entry->item != p)
                continue;
            const int sets = p->HasSets() ? CParametro::kMaxSets : 1;
            for (int set = 0; set < sets; ++set)
                lines.push_back(p->GetMnemonic(group->GetLetter(), set) + " " +
                                entry->values[static_cast<size_t>(set)]);
        }
        lines.emplace_back();
    }
    return lines;
}

std::string DriveModel::ParameterTableText() const
{
    std::string text;
    for (const std::string& line : StreamLines())
        text += line + "\r\n";
    return text;
}

Status DriveModel::ApplyParameterTable(std::string_view text)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line = win::Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.find(';') != std::string::npos)
            continue;
        size_t blank = line.find(' ');
        if (blank == std::string::npos)
            continue;
        std::optional<Name> parsed = ParseName(line.substr(0, blank));
        Entry* entry = parsed ? FindEntry(parsed->key) : nullptr;
        if (entry == nullptr || entry->kind != EntryKind::Parameter || (parsed->set > 0 && !entry->hasSets))
            continue;
        // A line the drive refuses (read-only, out of range) is skipped.
        WriteEntry(*entry, std::max(parsed->set, 0), win::Trim(line.substr(blank + 1)), false);
    }
    return Status::Done;
}

// ---- Files -------------------------------------------------------------------------------

std::vector<std::string> DriveModel::ListFiles(std::string_view pattern) const
{
    std::vector<std::string> names;
    auto consider = [&](std::string_view name) {
        if (win::WildcardMatch(pattern, name))
            names.emplace_back(name);
    };
    consider(kParameterTableFile);
    if (profile_.positionTable)
        consider(kPositionTableFile);
    for (const DriveFile& file : files_)
        consider(file.name);
    return names;
}

std::optional<DriveFile> DriveModel::FindFile(std::string_view nameOrPattern) const
{
    std::vector<std::string> names = ListFiles(nameOrPattern);
    if (names.empty())
        return std::nullopt;
    const std::string& name = names.front();
    if (name == kParameterTableFile)
        return DriveFile{name, ParameterTableText()};
    if (name == kPositionTableFile)
        return DriveFile{name, PositionTableText(table_)};
    for (const DriveFile& file : files_)
        if (file.name == name)
            return file;
    return std::nullopt;
}

bool DriveModel::KeepsFileName(std::string_view name) const
{
    size_t point = name.rfind('.');
    if (point == 0 || point == std::string_view::npos || point > 32 || name.size() - point - 1 > 3)
        return false;
    auto plain = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
    };
    std::string_view stem = name.substr(0, point);
    std::string_view extension = name.substr(point + 1);
    if (!std::all_of(stem.begin(), stem.end(), plain) || !std::all_of(extension.begin(), extension.end(), plain))
        return false;
    return std::any_of(fileTypes_.begin(), fileTypes_.end(),
                       [&](const std::string& type) { return win::EqualNoCase(type, extension); });
}

Status DriveModel::StoreFile(std::string_view name, std::string bytes)
{
    UpdateCommands();
    if (!KeepsFileName(name) || bytes.size() > kMaxDriveFileBytes)
        return Status::FileRefused;
    if (win::EqualNoCase(name, kParameterTableFile))
        return ApplyParameterTable(bytes);
    if (win::EqualNoCase(name, kPositionTableFile)) {
        if (!profile_.positionTable)
            return Status::FileRefused;
        return ApplyPositionTableText(bytes, table_) ? Status::Done : Status::FileRefused;
    }
    for (DriveFile& file : files_)
        if (win::EqualNoCase(file.name, name)) {
            file.bytes = std::move(bytes);
            return Status::Done;
        }
    files_.push_back(DriveFile{std::string(name), std::move(bytes)});
    return Status::Done;
}

BlockWords DriveModel::GetTableBlock(int block) const
{
    if (block < 0 || block >= kTableBlocks)
        return {};
    return table_[static_cast<size_t>(block)];
}

void DriveModel::SetTableBlock(int block, const BlockWords& words)
{
    if (block >= 0 && block < kTableBlocks)
        table_[static_cast<size_t>(block)] = words;
}

// ---- The table runner's values ------------------------------------------------

int64_t DriveModel::RawNumber(std::string_view name) const
{
    const Entry* entry = FindEntry(std::string(name));
    return entry ? win::ScanInt64(entry->values[0]).value_or(0) : 0;
}

void DriveModel::SetRawNumber(std::string_view name, int64_t value)
{
    if (Entry* entry = FindEntry(std::string(name)))
        WriteEntry(*entry, 0, win::FormatInt64(value), true);
}

void DriveModel::UpdateTable()
{
    runner_.Update(Now());
}

bool DriveModel::IsTableVariable(const std::string& key) const
{
    return key.size() == 4 && key.starts_with("LV") && key >= "LV15" && key <= "LV21";
}

}  // namespace drivesim
