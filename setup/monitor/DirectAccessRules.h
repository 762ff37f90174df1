#pragma once
// Direct access to any drive variable by its mnemonic (dialog 190): what
// Execute does, which the field that had the focus last decides, and when
// the symbol button shows.
#include "setup/monitor/MonitorToolDrive.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// "QV17", "S17", "JV5" and "JV6", exactly (a mnemonic in lower case is a
// variable): read as memory domains.
bool IsDomainName(std::string_view mnemonic);

// A typed value of %V60-%V69 as the drive's 16 hexadecimal digits; none when
// the text is not wholly a decimal number.
std::optional<std::string> EncodeDoubleSlotInput(std::string_view typed);
// The drive's text of such a slot as shown ("%g"); "" when it is not
// hexadecimal.
std::string DecodeDoubleSlotAnswer(std::string_view answer);

// Families 5, 10 and 12 have one symbol list and always the symbol button.
bool HasSingleSymbolList(int family);
// Whether the symbol button shows when it is asked for: on those families,
// and elsewhere from software version "V03.03" on (compared as text).
bool SymbolButtonAllowed(int family, const std::string& softwareVersion);
// The symbol button's width taken from the value field.
inline constexpr int kSymbolButtonRoom = 35;

enum class ExecuteMode { Read, Write };

struct DirectAccessView {
    ExecuteMode mode = ExecuteMode::Read;
    int executeIcon = 185;  // 185 read, 184 write
    bool pickShown = false;
    int listSelector = 1;          // 1 the first symbol list ("Dsp"), 0 the second
    std::string pickCaption = "Dsp";
    std::string mnemonic;
    std::string value;
};

class DirectAccessPresenter {
public:
    DirectAccessPresenter(int family, std::string softwareVersion);

    const DirectAccessView& View() const { return m_View; }

    void FocusMnemonic();
    // The value field got the focus: the mnemonic's leading blanks go, and
    // the symbol button shows for a mnemonic that starts with '%'.
    void FocusValue(const std::string& mnemonic, const std::string& value);
    // Right button on the symbol button.
    void ToggleList();
    // A symbol's address chosen from the pick list.
    void PickAddress(int address) { m_View.value = std::to_string(address); }

    // Reads or writes by the mode. refused is called (and nothing written)
    // for a %V6n value that is not a number. The mode goes back to Read.
    void Execute(const std::string& mnemonic, const std::string& value, const ToolDriveIo& io,
                 const std::function<void()>& refused);

private:
    void Read(const ToolDriveIo& io);
    void Write(const ToolDriveIo& io, const std::function<void()>& refused);
    void SetMode(ExecuteMode mode);

    int m_Family;
    std::string m_Version;
    DirectAccessView m_View;
};
