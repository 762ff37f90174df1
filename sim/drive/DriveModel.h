#pragma once
// One simulated drive: its descriptor (loaded with the model from the
// version folder its profile names) and everything it holds: the value of
// every parameter in every set and of every variable, its access level, its
// commands with their status words, its active errors, its controller
// memory, its positioning table and its files. It answers reads and writes
// by name as a drive does, whatever protocol carries them:
//   - item mnemonics (GV2, PP159), a parameter of one set (PP159.3; without
//     a suffix, set 0), names its profile adds (S375, RG1, ...);
//   - commands: writing 3 starts one, reading gives its status word (4 while
//     it runs, 8 when it failed, 0 otherwise), writing 0 resets it;
//   - the special variables %V1/%V5 and %V3/%V7 (memory cells), %V28
//     (memory block), %V30 (parameter stream), %V60-%V69 (64-bit numbers).
// Results are the drive statuses of the native protocol (PROTOCOL.md 1.7).
//
// Values are the drive's raw texts: numbers in decimal, texts as they are.
// Not thread-safe: DriveSimulator serialises every call.
#include "platform/vcom/NativeMessages.h"
#include "platform/win/clock.h"
#include "setup/model/NvDriveInfo.h"
#include "sim/drive/DriveFaults.h"
#include "sim/drive/ControllerMemory.h"
#include "sim/drive/DriveProfile.h"
#include "sim/drive/DrivePositionTable.h"
#include "sim/drive/DriveTableRunner.h"
#include "sim/drive/DriveMotionProgram.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drivesim {

class ScopeRecorder;
using Status = vcom::native::DriveStatus;

// Status words of a command.
inline constexpr uint16_t kCommandRunning = 4;
inline constexpr uint16_t kCommandFailed = 8;
// The values written to a command's mnemonic.
inline constexpr std::string_view kCommandStart = "3";
inline constexpr std::string_view kCommandReset = "0";

// The drive state in the status word DV31 (0 starting, 1-3 running states).
inline constexpr uint16_t kStatusStateBits = 0xC000;
inline constexpr int kStatusStateShift = 14;
// Bits of the status word DV31 that follow the active errors.
inline constexpr uint16_t kStatusErrorBit = 0x2000;
inline constexpr uint16_t kStatusWarningBit = 0x1000;
// Bit 15 of an error code marks a warning.
inline constexpr uint16_t kWarningFlag = 0x8000;

// The largest file the drive keeps, and a %V28 block in bytes (its reply
// of 4 hexadecimal digits per 2 bytes fits one value).
inline constexpr size_t kMaxDriveFileBytes = 1u << 20;
inline constexpr uint32_t kMaxMemoryBlockBytes = 508;
// A domain larger than this is served only up to it.
inline constexpr uint32_t kMaxDomainBytes = 1u << 20;
// Texts of the parameter stream %V30: whole lines, at most this long.
inline constexpr size_t kStreamTextBytes = 1023;
// The file extensions a drive keeps when its profile does not list them.
inline constexpr std::array<std::string_view, 9> kDefaultFileTypes = {"PAR", "BEX", "MOT", "MCC", "PCD",
                                                                      "CAM", "CFG", "CAN", "PSW"};
inline constexpr std::string_view kParameterTableFile = "1.PAR";
inline constexpr std::string_view kPositionTableFile = "1.BEX";

class DriveModel {
public:
    struct LoadResult {
        std::unique_ptr<DriveModel> model;
        std::string error;  // what failed when model is null
    };
    // Loads the descriptor of the profile's folder below DESCRIP of its data
    // folder (the program folder when the profile names none) and gives every
    // item its start value. clock: the time of command runs (the program's
    // clock when null).
    static LoadResult Load(const DriveProfile& profile, win::Clock* clock = nullptr);

    ~DriveModel();
    DriveModel(const DriveModel&) = delete;
    DriveModel& operator=(const DriveModel&) = delete;

    Status Read(std::string_view name, std::string& value);
    Status Write(std::string_view name, std::string_view value);
    // The whole content of a memory domain (a two-number variable of the
    // descriptor: address and size, or a [Domains] entry of the profile).
    // offset: where the read that asks starts (a recorder buffer is one
    // snapshot from offset 0 on).
    Status ReadDomain(std::string_view name, std::vector<uint8_t>& bytes, uint32_t offset = 0);

    // Files, in the drive's own order: 1.PAR, 1.BEX (when kept), then the
    // others in the order they arrived. Names match without regard to case;
    // patterns take '*' and '?'.
    std::vector<std::string> ListFiles(std::string_view pattern) const;
    // The first file a name or pattern matches, as it stands now (1.PAR and
    // 1.BEX are made from the current values); empty when none matches.
    std::optional<DriveFile> FindFile(std::string_view nameOrPattern) const;
    // Whether the drive keeps a file of this name (one of its extensions, no
    // wildcard); FileRefused from StoreFile otherwise.
    bool KeepsFileName(std::string_view name) const;
    // Stores a file whole. 1.PAR sets the parameters it names (lines the
    // drive refuses are skipped), 1.BEX the positioning table.
    Status StoreFile(std::string_view name, std::string bytes);

    // The parameter table text (1.PAR): every parameter of every group in
    // the parameter-table text form, "mnemonic value", every set of a
    // parameter with sets, an empty line after each group; CR LF line ends.
    std::string ParameterTableText() const;

    // Active errors and warnings (bit 15). Raising an active code changes
    // nothing; DC1 and a restart clear them.
    void RaiseError(uint16_t code);
    void ClearErrors();
    const std::vector<uint16_t>& ActiveErrors() const { return errors_; }

    int AccessLevel() const { return accessLevel_; }
    // The command running now, "" when none.
    std::string RunningCommand();
    // True while GV11 restarts the drive: it hears nothing.
    bool IsRestarting();
    // True for the profile's StartTime after power-up (the load) and after a
    // restart: DV31 reports state 0 then.
    bool IsStarting() const;

    // Sets a value as the drive's own software would, past access modes,
    // levels and the command logic; the text must still be a value of the
    // item. Status as Write. Setting the input word takes it over from the
    // profile's [Inputs] patterns for good.
    Status SetValue(std::string_view name, std::string_view value);

    BlockWords GetTableBlock(int block) const;
    void SetTableBlock(int block, const BlockWords& words);
    // The table as the drive runs it (DriveTableRunner.h).
    const TableRunner& Runner() const { return runner_; }
    // The motion program as the drive runs it (DriveMotionProgram.h).
    const MotionProgram& Program() const { return program_; }

    ControllerMemory& Memory() { return memory_; }
    // The oscilloscope recorder (JV5, JV6, JV10, JV11, JV16).
    ScopeRecorder& Recorder() { return *recorder_; }
    const NvDriveInfo& Descriptor() const { return *drive_; }
    const DriveProfile& Profile() const { return profile_; }

    // RefusedNames and FailingCommands of the faults.
    void SetFaults(const DriveFaults& faults) { faults_ = faults; }

private:
    enum class EntryKind { Parameter, Variable, Extra };
    struct Entry {
        EntryKind kind = EntryKind::Extra;
        const CData* item = nullptr;
        bool hasSets = false;
        std::array<std::string, 8> values;
        std::array<std::string, 8> saved;  // what GC1 stored
        std::array<std::string, 8> defaults;  // what GC2 restores
    };
    struct CommandState {
        const CComando* command = nullptr;
        uint16_t status = 0;
    };
    struct Running {
        std::string name;
        uint32_t startTick = 0;
        uint32_t durationMs = 0;
        bool fails = false;
    };
    struct Name {
        std::string key;  // canonical mnemonic, or the name as given
        int set = -1;
    };

    DriveModel(const DriveProfile& profile, win::Clock* clock);
    std::string LoadDescriptor();
    void BuildEntries();
    std::string ApplyStartValues();

    static std::optional<Name> ParseName(std::string_view name);
    bool IsRefused(std::string_view name) const;
    Entry* FindEntry(const std::string& key);
    const Entry* FindEntry(const std::string& key) const;
    // Checks a raw text against an item and gives it in the drive's form.
    Status CheckValue(const Entry& entry, std::string_view text, std::string& stored) const;
    Status WriteEntry(Entry& entry, int set, std::string_view text, bool asDrive);
    Status ReadEntry(const std::string& key, const Entry& entry, int set, std::string& value) const;

    Status ReadSpecial(std::string_view name, std::string& value);
    Status WriteSpecial(std::string_view name, std::string_view value);
    Status ReadCommand(CommandState& state, std::string& value);
    Status WriteCommand(const std::string& key, CommandState& state, std::string_view value);
    void UpdateCommands();
    void FinishCommand(const Running& run);

    // Derived values: the access code and level, the status and error words.
    bool ReadDerived(const std::string& key, const Entry* entry, std::string& value) const;
    std::string ErrorCodeText(bool errors, bool warnings) const;
    std::string ErrorWordsText(bool asText) const;
    // DV14 of data type 3: its words are read as a domain holding text.
    bool ErrorWordsAreDomain() const;
    std::string CodeOfLevel(int level) const;
    void RestoreAfterRestart();
    uint32_t Now() const;
    // The profile's [Inputs] patterns, each a value of the input word; the
    // load's error, empty when they fit (DriveInputs.cpp).
    std::string CheckInputWiring() const;
    // Sets the input word to the pattern of this time.
    void UpdateInputs();

    // The table runner's view of the values (DriveFiles.cpp).
    int64_t RawNumber(std::string_view name) const;
    void SetRawNumber(std::string_view name, int64_t value);
    void UpdateTable();
    bool IsTableVariable(const std::string& key) const;
    // The motion program's variables while the drive holds 1.MCC
    // (DriveProgramVariables.cpp): no value for any other name.
    bool SyncProgram();
    std::optional<Status> ReadProgramVariable(const std::string& key, std::string& value);
    std::optional<Status> WriteProgramVariable(const std::string& key, std::string_view value);

    std::vector<std::string> StreamLines() const;
    std::string NextStreamText();
    Status ApplyParameterTable(std::string_view text);

    DriveProfile profile_;
    win::Clock* clock_;
    std::unique_ptr<NvDriveInfo> drive_;
    std::map<std::string, Entry> entries_;
    std::map<std::string, CommandState> commands_;
    std::optional<Running> running_;
    std::vector<uint16_t> errors_;
    int accessLevel_ = 0;
    uint32_t startedTick_ = 0;  // power-up or the end of the last restart
    uint32_t poweredTick_ = 0;  // power-up: the input patterns start here
    bool inputsHeld_ = false;  // SetValue took the input word over
    DriveFaults faults_;
    ControllerMemory memory_;
    std::map<std::string, MemoryDomain> domains_;
    PositionTable table_{};
    TableRunner runner_;
    MotionProgram program_;
    std::vector<DriveFile> files_;
    std::vector<std::string> fileTypes_;

    // Special variables.
    uint32_t address16_ = 0;  // %V1
    uint32_t address32_ = 0;  // %V3
    std::optional<std::array<uint16_t, 5>> memoryRequest_;  // %V28
    std::array<std::string, 10> float64_;  // %V60-%V69
    std::vector<std::string> streamTexts_;  // %V30
    size_t streamNext_ = 0;
    std::unique_ptr<ScopeRecorder> recorder_;
};

}  // namespace drivesim
