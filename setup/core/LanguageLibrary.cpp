#include "setup/core/LanguageLibrary.h"

#include "platform/win/numbers.h"
#include "platform/win/paths.h"
#include "platform/win/text.h"
#include "platform/win/textfile.h"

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
    win::TextReader reader;
    if (!reader.Open(win::ResolvePath(path)))
        return false;
    std::string section;
    std::string line;
    while (reader.ReadLine(line))
        AddLine(line, section);
    return true;
}

void LanguageLibrary::LoadFromText(std::string_view bytes)
{
    Clear();
    std::string section;
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        AddLine(line, section);
        if (end == std::string_view::npos)
            break;
        bytes.remove_prefix(end + 1);
    }
}

void LanguageLibrary::Clear()
{
    sections_.clear();
    strings_.clear();
}

void LanguageLibrary::AddLine(std::string_view line, std::string& section)
{
    const std::string trimmed = win::Trim(line);
    if (trimmed.empty() || trimmed[0] == ';')
        return;
    if (trimmed[0] == '[') {
        const size_t close = trimmed.find(']');
        if (close != std::string::npos) {
            section = win::AsciiUpper(win::Trim(std::string_view(trimmed).substr(1, close - 1)));
            sections_[section];
            return;
        }
    }
    if (section.empty())
        return;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return;
    Entry entry{win::Trim(line.substr(0, equals)), Unescape(line.substr(equals + 1))};
    if (entry.key.empty())
        return;

    std::vector<Entry>& entries = sections_[section];
    for (const Entry& existing : entries) {
        if (win::EqualNoCase(existing.key, entry.key))
            return;
    }
    if (section == kStringTableSection) {
        const std::optional<int32_t> id = win::ParseInt(entry.key);
        if (!id || *id < 0 || *id > kMaxStringId)
            return;
        strings_.emplace(*id, entry.text);
    }
    entries.push_back(std::move(entry));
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
