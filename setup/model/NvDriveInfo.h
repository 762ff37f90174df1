#pragma once
// The record of one configured drive: its link and serial settings, the
// window slots of the windows open for it, its identification, version,
// family and the flags derived from them, its access level, and the whole
// descriptor model (groups, commands, texts, errors, hardware data, motors,
// positioning table, controller symbols). Nothing in it is shared between
// drives. The record has no lock: the core serialises a reload against use.
#include "platform/win/window.h"
#include "setup/model/CComando.h"
#include "setup/model/CErrorGroup.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CHardware.h"
#include "setup/model/CMensaje.h"
#include "setup/model/CMotor.h"
#include "setup/model/CVariable.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/NvDeviceInfo.h"
#include "setup/model/NvMicroAddressList.h"
#include "setup/model/NvTableInfo.h"
#include "setup/model/PlcErrorsFile.h"

#include <array>
#include <cstdint>
#include <string>

// The loader (DescriptorLoader.h) fills this record; its types are only named
// here, and the load members are defined with the loader (DescriptorLoader.cpp).
class DescriptorFiles;
struct DescriptorLoadResult;

class NvDriveInfo : public NvDeviceInfo {
public:
    static constexpr int kWindowSlots = 12;
    static constexpr int kToolFlagCount = 3;

    // Drive kinds.
    static constexpr int kKindNone = 0;
    static constexpr int kKindAxis = 1;
    static constexpr int kKindSpindle = 2;

    // Parameter read modes: one read per parameter, the drive's parameter
    // table file, the parameter stream.
    static constexpr int kReadOneByOne = 0;
    static constexpr int kReadTable = 1;
    static constexpr int kReadStream = 2;

    // Out of line: the record is large, and every file that makes one would
    // otherwise build its whole constructor and destructor.
    NvDriveInfo();
    ~NvDriveInfo() override;

    // Parses the drive's identification text (the value of GV2, for example
    // "V06.02 AXIS") and stores the upper-cased text, the version (the text
    // up to its first blank), the kind, the read mode and the version flags.
    // Call it after the family, m_IsMcFamily and the capability flags are set;
    // it never changes those. The identification, version and flags are
    // stored whatever the text says, so nothing of a drive identified before
    // survives; a text with neither AXIS nor SPINDLE leaves the kind not set
    // (0) on a family whose kind the text decides.
    void SetVersionString(const std::string& identification);

    // Empties the groups (and with them every item), then ClearLists.
    void ClearItems();
    // Empties the error groups, warning texts, commands, hardware texts and
    // drive-level variables. Motors, PLC error maps, symbols and the table
    // stay.
    void ClearLists();

    // set false clears the three tool flags; set true sets the flag of each
    // comma field of a TOOLS.DSC line that reads as 0, 1 or 2 (an empty or
    // non-numeric field reads 0). Flags are only ever set by lines.
    void SetToolFlags(bool set, const std::string& line);

    // Window slots by number 0-11: 0 (no window) outside them, and a set
    // outside them changes nothing and gives false.
    win::WindowId GetDocWindow(int slot) const;
    bool SetDocWindow(int slot, win::WindowId window);
    win::WindowId GetToolWindow(int slot) const;
    bool SetToolWindow(int slot, win::WindowId window);

    // The parameter set chosen in the toolbar: 0-7; any other set changes
    // nothing and gives false.
    bool SetActiveSet(int set);

    // Queries of well-known items; every one gives a neutral answer when the
    // drive has no groups or the item is missing.
    // The value text of PP76 (shown form, set 0) for a numeric or text
    // parameter; empty otherwise.
    std::string GetPP76Text() const;
    // True when PP76 reads as an integer with bit 1 set and bit 0 clear.
    bool IsPP76Level2() const;
    // True when AP2 is numeric and its value's leading integer is 1.
    bool IsAP2Set() const;
    // 2 when the maximum of numeric JP15 is above 3.0, else 1.
    int GetJP15Class() const;
    // MP50's value 1 means an asynchronous motor; without MP50 a spindle
    // drive has one.
    bool IsAsynchronousMotor() const;
    // Writes the motor kind into MP50: "1" for kind 1, "0" for any other.
    void SetMotorKind(int kind);

    // Reads the descriptor set of m_VersionFolder below DESCRIP into this
    // record (never into another drive), in the fixed order of
    // DescriptorLoader.h. language is the Language setting ("ENGLISH" reads
    // the .ENG files). The result says whether every file that had to be read
    // was read and names the first that failed.
    DescriptorLoadResult LoadDescriptor(const std::string& language);
    DescriptorLoadResult LoadDescriptor(const std::string& language, DescriptorFiles& files);

    // boot false fills m_FirmwareSymbols, true m_BootSymbols, from the
    // symbol file of the version folder that the family, the motor kind and
    // AP2 choose (see DescriptorLoader.h). 0 when the list was loaded, -1
    // when the file cannot be opened, when the folder name is not safe, and
    // for the boot list when the folder name does not start with a number.
    int LoadMicroAddressLists(bool boot);

    // Link and serial settings.
    int m_Handle = 0;          // handle of the drive's link in the communication library
    int m_Port = 0;            // serial port number
    int m_CommProtocol = 0;    // 0 or 1 native protocol, 2 or 3 Modbus
    int m_CommConnection = 0;  // 2 opens the library in its mode 3, any other in mode 2
    int m_BaudRate = 0;
    int m_Node = 0;            // the drive's node address on the bus
    int m_ConnStatus = 0;      // copy of the connection status: 0 off, 1 on, 2 boot, 3 connecting

    // Window slots, one per document template and per tool; 0 = no window.
    // Tool slot 11 stays empty: the boot window is held once for all drives.
    std::array<win::WindowId, kWindowSlots> m_DocWindows{};
    std::array<win::WindowId, kWindowSlots> m_ToolWindows{};

    // Identification.
    std::string m_HV5Text;          // HV5 of a motion controller; "XXX" when its read failed
    std::string m_SoftwareVersion;  // "V06.02"
    std::string m_IdentText;        // the whole identification, upper-cased
    std::string m_VersionFolder;    // the descriptor folder below DESCRIP
    int m_DriveKind = kKindNone;
    int m_AccessLevel = 0;          // 0-3
    std::string m_PlcOptionText;    // GV35; empty without the logic option
    std::string m_McOptionText;     // GV36; empty without the motion-control option
    CHardware m_Hardware;
    int m_Family = FamilyNone;
    int m_ActiveSet = 0;            // parameter set 0-7 chosen in the toolbar (SetActiveSet)
    NvTableInfo m_Table;

    // Capabilities of the family, set by identification and the offline
    // set-up; every one is on until the drive is identified.
    bool m_HasScope = true;
    bool m_HasMcOption = true;
    bool m_HasPlcOption = true;
    bool m_HasHardSoft = true;
    bool m_HasActiveErrors = true;
    bool m_HasErrorMask = true;
    bool m_HasGenerator = true;
    bool m_HasMemView = true;
    bool m_IsMcFamily = false;

    // From the family and the software version.
    int m_ParamReadMode = kReadStream;
    bool m_HasGC4 = false;          // the command list holds GC4
    bool m_HasMotorFile = false;    // the drive keeps a motor file of its own
    bool m_FileTypeFlag4 = false;   // file types of the extension list's fourth flag column
    bool m_ErrorsInDV31 = false;    // active errors through DV31 instead of DV14
    bool m_FileTypeFlag6 = false;   // file types of the sixth flag column

    // The descriptor.
    CGroupList m_Groups;
    NvMicroAddressList m_FirmwareSymbols;
    NvMicroAddressList m_BootSymbols;
    CCommandList m_Commands;
    CVariableList m_Variables;              // items-file variables of no group
    CListaGruposMensajes m_DriveTexts;      // HARD file
    CMotorList m_Motors;
    CErrorGroupList m_ErrorGroups;          // ERROR file
    CGrupoMensajes m_WarningTexts;          // WARNING file
    PlcErrorTexts m_PlcErrorTexts;          // ERRORPLCINFO: text number -> text
    PlcErrorRanges m_PlcErrorRanges;        // ERRORPLCINFO: error number -> text numbers
    // TOOLS file: [0] digital inputs/outputs window, [1] drive-status bar,
    // [2] operation-status window.
    std::array<int, kToolFlagCount> m_ToolFlags{};
};
