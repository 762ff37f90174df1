#include "setup/model/CIniFile.h"

#include <new>
#include <optional>

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "platform/win/textfile.h"

namespace {

using Kind = CIniLine::Kind;

// The part of a line that holds its section name or key=value: all before
// the first ';'.
std::string_view HeadOf(std::string_view text)
{
    return text.substr(0, text.find(';'));
}

// Brackets inside a value ("Units=Speed [rpm]") must not make a section, so
// only a line whose head starts with '[' and closes it later is one.
Kind KindOf(std::string_view text)
{
    std::string_view head = HeadOf(text);
    size_t start = 0;
    while (start < head.size() && win::IsBlank(head[start]))
        ++start;
    if (start < head.size() && head[start] == '[' && head.find(']', start + 1) != std::string_view::npos)
        return Kind::Section;
    if (head.find('=') != std::string_view::npos)
        return Kind::Key;
    return Kind::Other;
}

// Key lines only: the key is everything before the '=', blanks included.
std::string_view KeyOf(std::string_view text)
{
    return text.substr(0, text.find('='));
}

std::string_view ValueOf(std::string_view text)
{
    size_t eq = text.find('=');
    size_t semicolon = text.find(';', eq + 1);
    return text.substr(eq + 1, semicolon == std::string_view::npos ? std::string_view::npos : semicolon - eq - 1);
}

// From the ';' (included) to the end, or empty.
std::string_view CommentOf(std::string_view text)
{
    size_t semicolon = text.find(';', text.find('=') + 1);
    return semicolon == std::string_view::npos ? std::string_view() : text.substr(semicolon);
}

bool MatchesSection(const CIniLine& line, std::string_view section)
{
    std::string_view text = line.text;
    return line.kind == Kind::Section && text.size() == section.size() + 2 && text.front() == '[' &&
           text.back() == ']' && win::EqualNoCase(text.substr(1, section.size()), section);
}

// A set must never split its line into several when the file is read back,
// so line ends in what the caller passes become blanks.
std::string WithoutLineEnds(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return out;
}

}  // namespace

int CIniFile::Load(const std::string& path)
{
    Close();
    try {
        std::optional<std::string> bytes = win::ReadFileBytes(path);
        if (!bytes)
            return 0;
        return LoadFromBytes(*bytes);
    } catch (const std::bad_alloc&) {
        Close();
        return 0;
    }
}

int CIniFile::LoadFromBytes(std::string_view bytes)
{
    Close();
    try {
        size_t start = 0;
        while (start < bytes.size()) {
            size_t lf = bytes.find('\n', start);
            size_t end = lf == std::string_view::npos ? bytes.size() : lf;
            // One CR before the line end goes with it; a CR anywhere else is
            // part of the line. A file cut after the CR of its last CR LF
            // reads as if the LF were there.
            if (end > start && bytes[end - 1] == '\r')
                --end;
            Append(std::string(bytes.substr(start, end - start)));
            if (lf == std::string_view::npos)
                break;
            start = lf + 1;
        }
    } catch (const std::bad_alloc&) {
        Close();
        return 0;
    }
    return 1;
}

void CIniFile::Close()
{
    store_.clear();
    first_ = nullptr;
    last_ = nullptr;
}

std::string CIniFile::ToBytes() const
{
    size_t size = 0;
    for (const CIniLine* line = first_; line; line = line->next)
        size += line->text.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (const CIniLine* line = first_; line; line = line->next) {
        bytes += line->text;
        bytes += "\r\n";
    }
    return bytes;
}

bool CIniFile::Save(const std::string& path, std::string* error) const
{
    try {
        return win::SaveFileSafely(path, ToBytes(), error);
    } catch (const std::bad_alloc&) {
        if (error)
            *error = "not enough memory to save " + path;
        return false;
    }
}

std::string CIniFile::GetString(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    return GetStringIn(FindSection(section), key, defaultValue);
}

int32_t CIniFile::GetInt(std::string_view section, std::string_view key, int32_t defaultValue) const
{
    return GetIntIn(FindSection(section), key, defaultValue);
}

void CIniFile::SetString(std::string_view section, std::string_view key, std::string_view value)
{
    try {
        std::string cleanKey = WithoutLineEnds(key);
        std::string cleanValue = WithoutLineEnds(value);
        CIniLine* sectionLine = FindSection(section);
        if (!sectionLine) {
            std::string header = "[" + WithoutLineEnds(section) + "]";
            std::string keyLine = cleanKey + "=" + cleanValue;
            CIniLine* oldLast = last_;
            Append(std::move(header));
            try {
                Append(std::move(keyLine));
            } catch (const std::bad_alloc&) {
                // Never leave the section without the key it was added for.
                store_.pop_back();
                last_ = oldLast;
                (oldLast ? oldLast->next : first_) = nullptr;
            }
            return;
        }
        if (CIniLine* keyLine = FindKeyLine(sectionLine, cleanKey)) {
            std::string text = std::string(KeyOf(keyLine->text)) + "=" + cleanValue + std::string(CommentOf(keyLine->text));
            keyLine->kind = KindOf(text);
            keyLine->text = std::move(text);
            return;
        }
        InsertAfter(sectionLine, cleanKey + "=" + cleanValue);
    } catch (const std::bad_alloc&) {
        // The file keeps its old content.
    }
}

void CIniFile::SetInt(std::string_view section, std::string_view key, int32_t value)
{
    SetString(section, key, win::FormatInt(value));
}

bool CIniFile::FindSectionLine(std::string_view section, const CIniLine*& line) const
{
    line = FindSection(section);
    return line != nullptr;
}

const CIniLine* CIniFile::GetFirstSection() const
{
    const CIniLine* line = first_;
    while (line && line->kind != Kind::Section)
        line = line->next;
    return line;
}

const CIniLine* CIniFile::GetNextSection(const CIniLine* line) const
{
    if (!line)
        return nullptr;
    line = line->next;
    while (line && line->kind != Kind::Section)
        line = line->next;
    return line;
}

std::string_view CIniFile::GetLineText(const CIniLine* line) const
{
    return line ? std::string_view(line->text) : std::string_view();
}

std::string CIniFile::GetStringIn(const CIniLine* sectionLine, std::string_view key, std::string_view defaultValue) const
{
    const CIniLine* keyLine = FindKeyLine(sectionLine, key);
    return std::string(keyLine ? ValueOf(keyLine->text) : defaultValue);
}

int32_t CIniFile::GetIntIn(const CIniLine* sectionLine, std::string_view key, int32_t defaultValue) const
{
    const CIniLine* keyLine = FindKeyLine(sectionLine, key);
    return keyLine ? win::LeadingInt(ValueOf(keyLine->text)) : defaultValue;
}

bool CIniFile::HasKeyIn(const CIniLine* sectionLine, std::string_view key) const
{
    return FindKeyLine(sectionLine, key) != nullptr;
}

CIniLine* CIniFile::FindSection(std::string_view section) const
{
    for (CIniLine* line = first_; line; line = line->next) {
        if (MatchesSection(*line, section))
            return line;
    }
    return nullptr;
}

// Only the lines up to the next section belong to a section; the first key
// that matches wins.
CIniLine* CIniFile::FindKeyLine(const CIniLine* sectionLine, std::string_view key) const
{
    if (!sectionLine)
        return nullptr;
    for (CIniLine* line = sectionLine->next; line && line->kind != Kind::Section; line = line->next) {
        if (line->kind == Kind::Key && win::EqualNoCase(KeyOf(line->text), key))
            return line;
    }
    return nullptr;
}

CIniLine* CIniFile::Append(std::string text)
{
    CIniLine& line = store_.emplace_back();
    line.kind = KindOf(text);
    line.text = std::move(text);
    (last_ ? last_->next : first_) = &line;
    last_ = &line;
    return &line;
}

CIniLine* CIniFile::InsertAfter(CIniLine* after, std::string text)
{
    CIniLine& line = store_.emplace_back();
    line.kind = KindOf(text);
    line.text = std::move(text);
    line.next = after->next;
    after->next = &line;
    if (last_ == after)
        last_ = &line;
    return &line;
}
