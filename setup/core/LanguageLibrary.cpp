#include "setup/core/LanguageLibrary.h"

#include "platform/win/numbers.h"
#include "platform/win/paths.h"
#include "platform/win/text.h"
#include "platform/win/textfile.h"
#include "setup/model/DescriptorLoader.h"

#include <mutex>
#include <optional>

namespace {

constexpr const char* kStringTableSection = "STRINGTABLE";
constexpr int kMaxStringId = 65535;

std::string Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        switch (text[i + 1]) {
        case 'n':
            out += '\n';
            ++i;
            break;
        case 't':
            out += '\t';
            ++i;
            break;
        case '\\':
            out += '\\';
            ++i;
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

std::string DialogSection(int dialog)
{
    return "DIALOG " + win::FormatInt(dialog);
}

std::mutex g_LibraryMutex;
std::shared_ptr<const LanguageLibrary> g_Library = std::make_shared<LanguageLibrary>();

}  // namespace

bool LanguageLibrary::Load(const std::string& path)
{
    Clear();
    return Append(path);
}

void LanguageLibrary::LoadFromText(std::string_view bytes)
{
    Clear();
    AppendText(bytes);
}

bool LanguageLibrary::Append(const std::string& path, UnreadLines* unread)
{
    win::TextReader reader;
    if (!reader.Open(win::ResolvePath(path)))
        return false;
    std::string section;
    std::string line;
    for (int number = 1; reader.ReadLine(line); ++number)
        if (!AddLine(line, section) && unread)
            unread->Add(number, line);
    return true;
}

void LanguageLibrary::AppendText(std::string_view bytes, UnreadLines* unread)
{
    std::string section;
    for (int number = 1; !bytes.empty(); ++number) {
        const size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!AddLine(line, section) && unread)
            unread->Add(number, std::string(line));
        if (end == std::string_view::npos)
            break;
        bytes.remove_prefix(end + 1);
    }
}

bool LanguageLibrary::LoadFolder(const std::string& folder, const PartProblem& problem)
{
    if (!Load(win::JoinPath(folder, kLanguageLibraryMainFile)))
        return false;
    for (const std::string& name : LanguageLibraryParts(folder)) {
        UnreadLines unread;
        const bool opened = Append(win::JoinPath(folder, name), &unread);
        if (problem && (!opened || unread.count > 0))
            problem(name, opened ? &unread : nullptr);
    }
    return true;
}

void LanguageLibrary::Clear()
{
    sections_.clear();
    strings_.clear();
}

bool LanguageLibrary::AddLine(std::string_view line, std::string& section)
{
    const std::string trimmed = win::Trim(line);
    if (trimmed.empty() || trimmed[0] == ';')
        return true;
    if (trimmed[0] == '[') {
        const size_t close = trimmed.find(']');
        if (close != std::string::npos) {
            section = win::AsciiUpper(win::Trim(std::string_view(trimmed).substr(1, close - 1)));
            sections_[section];
            return true;
        }
    }
    if (section.empty())
        return false;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return false;
    Entry entry{win::Trim(line.substr(0, equals)), Unescape(line.substr(equals + 1))};
    if (entry.key.empty())
        return false;

    std::optional<int32_t> id;
    if (section == kStringTableSection) {
        id = win::ParseInt(entry.key);
        if (!id || *id < 0 || *id > kMaxStringId)
            return false;
    }
    std::vector<Entry>& entries = sections_[section];
    for (const Entry& existing : entries) {
        if (win::EqualNoCase(existing.key, entry.key))
            return true;
    }
    if (id)
        strings_.emplace(*id, entry.text);
    entries.push_back(std::move(entry));
    return true;
}

std::string LanguageLibrary::GetString(int id) const
{
    const auto found = strings_.find(id);
    return found == strings_.end() ? std::string() : found->second;
}

bool LanguageLibrary::HasString(int id) const
{
    return strings_.count(id) != 0;
}

const std::string* LanguageLibrary::Find(std::string_view section, std::string_view key) const
{
    const auto found = sections_.find(win::AsciiUpper(win::Trim(section)));
    if (found == sections_.end())
        return nullptr;
    for (const Entry& entry : found->second) {
        if (win::EqualNoCase(entry.key, key))
            return &entry.text;
    }
    return nullptr;
}

std::string LanguageLibrary::GetDialogText(int dialog, int control) const
{
    const std::string* text = Find(DialogSection(dialog), win::FormatInt(control));
    return text ? *text : std::string();
}

std::string LanguageLibrary::GetDialogCaption(int dialog) const
{
    const std::string* text = Find(DialogSection(dialog), "CAPTION");
    return text ? *text : std::string();
}

std::vector<LanguageLibrary::Entry> LanguageLibrary::GetSection(std::string_view section) const
{
    const auto found = sections_.find(win::AsciiUpper(win::Trim(section)));
    return found == sections_.end() ? std::vector<Entry>() : found->second;
}

bool LanguageLibrary::CanStartWith(std::span<const int> ids) const
{
    const std::string startup = win::FormatInt(kStartupMenuId);
    if (GetSection("MENU " + startup).empty() || GetSection("TOOLBAR " + startup).empty())
        return false;
    for (int id : ids)
        if (!HasString(id))
            return false;
    return true;
}

std::string ShippedLanguage(const std::string& language)
{
    for (const char* shipped : kShippedLanguages)
        if (win::EqualNoCase(language, shipped))
            return shipped;
    return {};
}

std::string LanguageLibraryPath(const std::string& language)
{
    const std::string shipped = ShippedLanguage(language);
    if (shipped == "CASTELLANO")
        return "lang\\spanish\\ltarvik.txt";
    if (shipped == "ENGLISH")
        return "lang\\english\\ltarvik.txt";
    if (shipped == "EUSKERA")
        return "lang\\basque\\ltarvik.txt";
    return {};
}

std::string LanguageLibraryFolder(const std::string& language)
{
    std::string path = LanguageLibraryPath(language);
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::vector<std::string> LanguageLibraryParts(const std::string& folder)
{
    std::vector<std::string> names;
    for (const win::DirEntry& entry : win::ListDirectory(win::JoinPath(folder, "*.txt"))) {
        const std::string_view name = entry.name;
        if (entry.isFolder || name.size() <= 4 || !win::EqualNoCase(name.substr(name.size() - 4), ".txt") ||
            win::EqualNoCase(name, kLanguageLibraryMainFile))
            continue;
        names.push_back(entry.name);
    }
    return names;
}

std::shared_ptr<const LanguageLibrary> CurrentLanguageLibrary()
{
    std::lock_guard lock(g_LibraryMutex);
    return g_Library;
}

void SetCurrentLanguageLibrary(std::shared_ptr<const LanguageLibrary> library)
{
    if (!library)
        library = std::make_shared<LanguageLibrary>();
    std::lock_guard lock(g_LibraryMutex);
    g_Library = std::move(library);
}

std::string LoadResourceString(int id)
{
    return CurrentLanguageLibrary()->GetString(id);
}

std::string FillTextFields(std::string_view format, std::initializer_list<std::string_view> values)
{
    std::string text;
    text.reserve(format.size());
    const std::string_view* next = values.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            const char kind = format[i + 1];
            if (kind == '%') {
                text += '%';
                ++i;
                continue;
            }
            if ((kind == 's' || kind == 'd') && next != values.end()) {
                text += *next++;
                ++i;
                continue;
            }
        }
        text += format[i];
    }
    return text;
}
