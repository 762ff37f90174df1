#pragma once
// The serial settings of the boot (dialog 347) as a form without widgets:
// the record it edits, its lists, which entry each list selects, the rule of
// the two table options and what OK gives back. The dialog only lays the
// form out and forwards the user's choices.
#include "platform/win/ports.h"

#include <string>
#include <vector>

namespace boot {

// The record the boot dialog keeps and the form edits (all int, as stored).
struct CommSettingsRecord {
    int port = 1;
    int baudRate = 9600;
    int dataBits = 8;
    int stopBits = 1;
    int parity = 0;      // 0 none, 1 odd, 2 even
    int saveTable = 1;   // check box 1005: save the drive's table before the boot
    int writeTable = 1;  // 1006: write it back after the boot
    int writeMotor = 1;  // 1007: write the motor file after the boot

    bool operator==(const CommSettingsRecord&) const = default;
};

inline constexpr int kBaudList[] = {9600, 19200, 38400, 57600, 115200, 256000};
inline constexpr int kDataBitsList[] = {5, 6, 7, 8};
inline constexpr int kStopBitsList[] = {1, 2};
inline constexpr const char* kParityList[] = {"none", "odd", "even"};

// Control ids of dialog 347.
inline constexpr int kPortList = 1018;
inline constexpr int kBaudListControl = 1019;
inline constexpr int kDataBitsControl = 1020;
inline constexpr int kStopBitsControl = 1021;
inline constexpr int kParityControl = 1022;
inline constexpr int kSaveTableBox = 1005;
inline constexpr int kWriteTableBox = 1006;
inline constexpr int kWriteMotorBox = 1007;
inline constexpr int kDefaultButton = 3;
// Labels and frames and the texts of table 28 they show.
struct ControlText {
    int control;
    int text;
};
inline constexpr ControlText kSettingsControlTexts[] = {
    {1095, 16}, {1098, 17}, {1097, 18}, {1099, 19}, {1100, 20}, {1101, 21},
    {1096, 22}, {kSaveTableBox, 23}, {kWriteTableBox, 24}, {kWriteMotorBox, 64},
};

class CommSettingsForm {
public:
    struct View {
        std::vector<std::string> ports;  // the labels, in list order
        std::vector<std::string> bauds, dataBits, stopBits, parities;
        // Selected entry of each list; -1 for none.
        int portIndex = -1;
        int baudIndex = -1;
        int dataBitsIndex = -1;
        int stopBitsIndex = -1;
        int parityIndex = -1;
        // Only port and speed can be changed.
        bool frameListsEnabled = false;
        bool saveTable = false;
        bool writeTable = false;
        bool writeMotor = false;
        bool writeTableEnabled = false;
    };

    // ports: the ports present, as the port map and the machine give them
    // (win::EnumeratePorts). serviceMode: the process's service mode.
    CommSettingsForm(const CommSettingsRecord& record, std::vector<win::PortInfo> ports, bool serviceMode);

    const View& GetView() const { return view_; }

    // A list choice by the user; an index outside the list selects nothing.
    void SelectPort(int index);
    void SelectBaud(int index);
    // Check box 1005 clicked: outside the service mode 1006 can be checked
    // exactly while 1005 is, and is cleared with it.
    void SetSaveTable(bool checked);
    void SetWriteTable(bool checked);
    void SetWriteMotor(bool checked);
    // Button 3: COM1 (when present), 9600, 8, 1, none, all three options.
    void Default();
    // OK: the record with the user's choice; a list without a selection
    // keeps its field.
    CommSettingsRecord Accept() const;

private:
    CommSettingsRecord record_;
    std::vector<int> portNumbers_;
    bool serviceMode_;
    View view_;
};

// The index of a value in a list, -1 when it is not there.
int IndexIn(const int* list, int count, int value);
template <size_t N>
int IndexIn(const int (&list)[N], int value)
{
    return IndexIn(list, static_cast<int>(N), value);
}

}  // namespace boot
