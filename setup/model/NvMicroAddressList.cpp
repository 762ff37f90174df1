#include "setup/model/NvMicroAddressList.h"

#include "platform/win/numbers.h"
#include "platform/win/paths.h"
#include "platform/win/text.h"
#include "platform/win/textfile.h"

#include <string_view>
#include <utility>

namespace {

bool IsHexDigit(char c)
{
    return win::HexDigitValue(c) >= 0;
}

bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Matches a line the way sscanf matches its format, for the few directives
// the two file forms use:
//   Blanks()   a blank in the format: any run of white space, also none;
//   Literal()  ordinary characters: each must be there as written, no white
//              space skipped before them;
//   Word()     "%s": white space skipped, then one or more non-blanks;
//   Decimal()  "%d": white space skipped, a sign, one or more digits, read
//              saturated at the 32-bit limits;
//   Hex()      "%x": white space skipped, a sign, an optional 0x before a
//              hexadecimal digit, one or more hexadecimal digits, read
//              saturated at 2^32-1 (a '-' negates modulo 2^32).
// A directive that fails leaves the position where it was. The text ends at a
// NUL byte, as a C string does.
class LineScanner {
public:
    explicit LineScanner(std::string_view text) : m_Text(text.substr(0, text.find('\0'))) {}

    void Blanks()
    {
        while (m_At < m_Text.size() && win::IsBlank(m_Text[m_At]))
            ++m_At;
    }

    bool Literal(std::string_view literal)
    {
        if (m_Text.substr(m_At, literal.size()) != literal)
            return false;
        m_At += literal.size();
        return true;
    }

    bool Word(std::string& out)
    {
        Blanks();
        size_t end = m_At;
        while (end < m_Text.size() && !win::IsBlank(m_Text[end]))
            ++end;
        if (end == m_At)
            return false;
        out.assign(m_Text.substr(m_At, end - m_At));
        m_At = end;
        return true;
    }

    bool Decimal(int32_t& out)
    {
        Blanks();
        size_t digits = AfterSign(m_At);
        size_t end = digits;
        while (end < m_Text.size() && IsDecimalDigit(m_Text[end]))
            ++end;
        if (end == digits)
            return false;
        out = win::LeadingInt(m_Text.substr(m_At, end - m_At), 10);
        m_At = end;
        return true;
    }

    bool Hex(uint32_t& out)
    {
        Blanks();
        size_t digits = AfterSign(m_At);
        if (digits + 2 < m_Text.size() && m_Text[digits] == '0'
            && (m_Text[digits + 1] == 'x' || m_Text[digits + 1] == 'X') && IsHexDigit(m_Text[digits + 2]))
            digits += 2;
        size_t end = digits;
        while (end < m_Text.size() && IsHexDigit(m_Text[end]))
            ++end;
        if (end == digits)
            return false;
        out = win::LeadingUnsigned(m_Text.substr(m_At, end - m_At), 16);
        m_At = end;
        return true;
    }

private:
    size_t AfterSign(size_t at) const
    {
        return at < m_Text.size() && (m_Text[at] == '+' || m_Text[at] == '-') ? at + 1 : at;
    }

    std::string_view m_Text;
    size_t m_At = 0;
};

bool ReadHexWord(const std::string& word, uint32_t& out)
{
    LineScanner scan(word);
    return scan.Hex(out);
}

}  // namespace

const NvMicroItem* NvMicroAddressList::GetAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_Items.size())
        return nullptr;
    return &m_Items[static_cast<size_t>(index)];
}

int32_t NvMicroAddressList::GetAddress(int index) const
{
    const NvMicroItem* item = GetAt(index);
    return item ? item->address : 0;
}

int NvMicroAddressList::GetNames(std::vector<std::string>& out) const
{
    out.clear();
    out.reserve(m_Items.size());
    for (const NvMicroItem& item : m_Items)
        out.push_back(item.name);
    return 0;
}

bool NvMicroAddressList::AddSymbolLine(const std::string& line)
{
    // "// %s %d"
    LineScanner scan(line);
    NvMicroItem item;
    if (!scan.Literal("//") || !scan.Word(item.name) || item.name.size() > kMaxSymbolNameChars ||
        !scan.Decimal(item.address))
        return false;
    m_Items.push_back(std::move(item));
    return true;
}

bool NvMicroAddressList::AddDefineLine(const std::string& line, DefineBases& bases)
{
    // " #define %s %s (%x)"
    LineScanner scan(line);
    scan.Blanks();
    std::string name;
    std::string value;
    if (!scan.Literal("#define") || !scan.Word(name) || !scan.Word(value) || name.size() > kMaxSymbolNameChars ||
        value.size() > kMaxDefineValueChars)
        return false;
    scan.Blanks();
    uint32_t index = 0;
    bool hasIndex = scan.Literal("(") && scan.Hex(index);

    uint32_t base = 0;
    uint32_t step = 0;
    if (value == "PSL_VECDATA" || value == "PSW_VECDATA") {
        base = bases.data;
        step = 2;
    } else if (value == "PSW_VECPROG") {
        base = bases.program;
        step = 4;
    }
    if (step != 0) {
        if (!hasIndex)
            return false;
        // Addresses are 32-bit words: the sum wraps as the controller's would.
        uint32_t address = base + step * index;
        m_Items.push_back(NvMicroItem{static_cast<int32_t>(address), std::move(name)});
        return true;
    }
    if (name == "DATABASE_166")
        ReadHexWord(value, bases.data);
    else if (name == "PROGBASE_166")
        ReadHexWord(value, bases.program);
    return false;
}

int NvMicroAddressList::LoadSymbolFile(const std::string& path)
{
    RemoveAll();
    win::TextReader reader;
    if (!reader.Open(win::ResolvePath(path)))
        return -1;
    std::string line;
    while (reader.ReadLine(line))
        AddSymbolLine(line);
    return 0;
}

int NvMicroAddressList::LoadDefineFile(const std::string& path)
{
    RemoveAll();
    win::TextReader reader;
    if (!reader.Open(win::ResolvePath(path)))
        return -1;
    DefineBases bases;
    std::string line;
    while (reader.ReadLine(line))
        AddDefineLine(line, bases);
    return 0;
}
