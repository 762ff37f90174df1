#pragma once
// The error mask without widgets: the DP1 codec (one bit per error number,
// 8 hexadecimal digits per half-hundred of numbers) and the mask page's
// lines, group entries and write.
#include "setup/core/TextTables.h"

#include <functional>
#include <string>
#include <vector>

class CErrorGroupList;
class ErrorDriveAccess;

// Where an error's bit lies in the mask text. The index may lie outside any
// text (below 0 for errors 32-49 of a hundred).
struct MaskBit {
    int index = 0;  // the digit, 0-based
    int bit = 0;    // 0-3 within the digit
};
MaskBit MaskBitOf(int error);
// An error whose bit number within its half-hundred is 32 or more owns no
// bit of its own: its bit is another error number's.
bool HasOwnMaskBit(int error);

// The state of the error's bit: -1 when its digit lies outside the text or
// is not a hexadecimal digit.
int ReadMaskBit(const std::string& mask, int error);
// Sets or clears the error's bit; the digit is written back in lower case.
// False, with the text unchanged, when the digit lies outside the text or is
// not a hexadecimal digit.
bool WriteMaskBit(std::string& mask, int error, bool set);
// True when every character is a hexadecimal digit.
bool IsMaskText(const std::string& mask);

struct MaskLine {
    int error = 0;
    std::string text;       // "E%d: " and the entry's text, and the mark of a shared bit
    bool checked = false;
    bool enabled = true;    // false: its bit is shared or lies outside the text
};

struct MaskGroupEntry {
    std::string label;  // "%0.3d" of the group's first error rounded down to 50
    int firstLine = 0;
};

using MaskTextSource = std::function<std::string(TextRef)>;

class ErrorMaskPage {
public:
    ErrorMaskPage(int drive, const CErrorGroupList* groups, ErrorDriveAccess& access, MaskTextSource texts);

    // The page became active: DP1 read again and the lines rebuilt.
    void Activate(int accessLevel);
    void SetAccessLevel(int accessLevel) { m_CanWrite = accessLevel != 0; }

    const std::vector<MaskLine>& Lines() const { return m_Lines; }
    const std::vector<MaskGroupEntry>& Groups() const { return m_Groups; }
    const std::string& Mask() const { return m_Mask; }
    bool CanWrite() const { return m_CanWrite; }
    bool IsLoaded() const { return m_Loaded; }

    void SetChecked(int line, bool checked);
    // The marks written to DP1. True when the drive took them (the page then
    // closes). A mask that does not read as hexadecimal digits is never
    // written back: report gets the reason, the drive keeps its mask.
    bool WriteMask(const std::function<void(const std::string&)>& report);

private:
    void FillList();
    std::string Text(TextRef ref) const { return m_Texts ? m_Texts(ref) : std::string(); }

    int m_Drive = 0;
    const CErrorGroupList* m_ErrorGroups = nullptr;
    ErrorDriveAccess& m_Access;
    MaskTextSource m_Texts;
    std::string m_Mask;
    bool m_Loaded = false;
    bool m_CanWrite = false;
    std::vector<MaskLine> m_Lines;
    std::vector<MaskGroupEntry> m_Groups;
};
