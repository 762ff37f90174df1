// Reading all parameters: one read per parameter, the parameter text file,
// the %V30 stream, and the identifier parameter files.
#include "setup/core/NvTarvikInfo.h"

#include "platform/vcom/ErrorCodes.h"

#include "platform/win/messagebox.h"
#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "platform/win/textfile.h"
#include "platform/win/window.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/ReadFailureReport.h"
#include "setup/core/ParameterFileCheck.h"
#include "setup/core/TextTables.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CParametro.h"
#include "setup/model/NvDriveInfo.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

constexpr const char* kTableCopy = "TMP\\TMP.TMP";
constexpr const char* kStreamName = "%V30";
const std::string kFailedReadText = "-";
constexpr win::LPARAM kValuesReadByCore = 100;
constexpr int kReadValue = 0;
constexpr int kReadSecondValue = 1;
constexpr int kReadBoth = 2;
constexpr uint32_t kStreamPauseMs = 50;
// Bits 12-14 of a SERCOS identification number hold the parameter set.
constexpr uint32_t kIdnSetMask = 0x7000;
constexpr int kIdnSetShift = 12;

bool ConnectionLost()
{
    return g_ConnStatus.load() == kDisconnected;
}

bool StopRequested()
{
    return g_StopRequested.load() != 0;
}

// The progress task of a read (handle 0 when the registry refused it).
class ReadTask {
public:
    explicit ReadTask(int drive)
    {
        NvTask task;
        task.m_Drive = drive;
        task.m_TextId = kStringReadParameters;
        task.m_Text = LoadResourceString(kStringReadParameters);
        NvTarvikInfo::AddTask(task, &handle_);
    }
    ~ReadTask() { Remove(); }
    ReadTask(const ReadTask&) = delete;
    ReadTask& operator=(const ReadTask&) = delete;

    void Step()
    {
        if (handle_ != 0)
            NvTarvikInfo::StepTask(handle_);
    }
    void Remove()
    {
        if (handle_ != 0)
            NvTarvikInfo::RemoveTask(handle_);
        handle_ = 0;
    }

private:
    uint32_t handle_ = 0;
};

// Every part of text ended by a line feed, trimmed, into the drive's values
// (which 0); a last part without its line feed is not whole and is dropped.
void ApplyLinesTo(int drive, std::string_view text)
{
    NvDriveInfo* record = g_Drives.GetAt(drive);
    if (!record)
        return;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
        record->m_Groups.SetParameterFromLine(win::Trim(text.substr(start, end - start)), kReadValue);
        start = end + 1;
    }
}

// The parameter at (group, index) of the drive, looked up afresh: a read may
// show a box, and the drive's items may have changed meanwhile.
CParametro* ParameterAt(int drive, int group, int index, char* letter)
{
    const NvDriveInfo* record = g_Drives.GetAt(drive);
    const CGrupo* owner = record ? record->m_Groups.GetGroupAt(group) : nullptr;
    if (!owner)
        return nullptr;
    *letter = owner->GetLetter();
    return owner->GetParameterAt(index);
}

// A failure that every later read would meet too: the drive no longer
// answers, or the line is gone.
bool IsLinkFailure(int code)
{
    return code == vcom::kNoAnswer || code == vcom::kPortLost || code == vcom::kBadHandle;
}

// How the reading of one parameter ended.
enum class ParameterRead { Done, LinkLost, Stopped };

// Reads every set of one parameter (a parameter with sets as .0 to .7, any
// other once) and stores each text unscaled; a failed read stores "-" and
// goes to the report. A lost link ends the whole read (the rest would fail
// alike, each after its time-out), and so does the user's answer to the
// report's question.
ParameterRead ReadParameter(int drive, int group, int index, int which, ReadFailureReport& report)
{
    char letter = 0;
    const CParametro* parameter = ParameterAt(drive, group, index, &letter);
    if (!parameter)
        return ParameterRead::Done;
    // The item's own kind letter: a variable kept in the parameter table is
    // read as itself, never as the parameter of its number.
    const int sets = parameter->HasSets() ? CParametro::kMaxSets : 1;
    std::vector<std::string> names;
    for (int set = 0; set < sets; ++set)
        names.push_back(parameter->GetMnemonic(letter, parameter->HasSets() ? set : -1));
    for (int set = 0; set < sets; ++set) {
        const std::string& name = names[static_cast<size_t>(set)];
        std::string read;
        const int code = NvTarvikInfo::ReadVar(drive, name, read, false);
        ParameterRead outcome = ParameterRead::Done;
        if (code != 0 && IsLinkFailure(code)) {
            if (MayReportReadFailures())
                win::MessageBox(g_hMainWnd.load(), ReadFailureText(code, name), "Error",
                                win::MB_OK | win::MB_ICONINFORMATION);
            outcome = ParameterRead::LinkLost;
        } else if (code != 0 && !report.Add(code, name)) {
            outcome = ParameterRead::Stopped;
        }
        const std::string& text = code != 0 ? kFailedReadText : read;
        CParametro* target = ParameterAt(drive, group, index, &letter);
        if (!target || target->GetMnemonic(letter, target->HasSets() ? set : -1) != name)
            return outcome;
        if (which == kReadValue || which == kReadBoth)
            target->SetValueText(text, false, set);
        if (which == kReadSecondValue || which == kReadBoth)
            target->SetSecondValueText(text, false, set);
        if (outcome != ParameterRead::Done)
            return outcome;
    }
    return ParameterRead::Done;
}

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

// The mnemonic line of one "IDN=value" line, or nothing when the line names
// no parameter of the drive.
std::optional<std::string> ConvertIdLine(const CGroupList& groups, const std::string& line)
{
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
        return std::nullopt;
    const std::string idn = line.substr(0, equals);
    std::string value = win::Trim(std::string_view(line).substr(equals + 1));
    const std::string mnemonic = groups.GetMnemonicOfSercosIdn(idn);
    if (mnemonic.empty())
        return std::nullopt;
    const std::string name = mnemonic.substr(0, mnemonic.find('.'));
    const CParametro* item = groups.FindItem(name);
    if (!item)
        return std::nullopt;
    // The set bits of an identifier name a set; a parameter without sets
    // has only set 0, and another set's value must not land on it.
    const std::optional<uint32_t> number = win::ParseUnsigned(win::Trim(idn));
    if (number && ((*number & kIdnSetMask) >> kIdnSetShift) != 0 && !item->HasSets())
        return std::nullopt;
    if (item->IsIdnValue()) {
        // An identifier that names no item would blank the parameter when
        // the file is loaded.
        value = groups.GetMnemonicOfSercosId(value);
        if (value.empty())
            return std::nullopt;
    }
    return mnemonic + " " + value;
}

}  // namespace

int NvTarvikInfo::LoadParameterTextFile(int drive, const std::string& path, int which, ParameterFileFaults* faults)
{
    if (faults)
        *faults = {};
    NvDriveInfo* record = g_Drives.GetAt(drive);
    if (!record)
        return 0;
    const std::string file = path.empty() ? GetFullPath(kTableCopy) : path;
    // The whole file is checked first: a damaged one changes nothing.
    const ParameterFileFaults found = CheckParameterFile(record->m_Groups, file, ParameterFileForms::Mnemonic);
    if (faults)
        *faults = found;
    if (!found.Clean())
        return 0;
    win::TextReader in;
    if (!in.Open(file))
        return 0;
    std::string line;
    while (in.ReadLine(line)) {
        const std::string text = win::Trim(line);
        if (IsSkippedParameterLine(text))
            continue;
        if ((record = g_Drives.GetAt(drive)) == nullptr)
            break;
        record->m_Groups.SetParameterFromLine(text, which);
    }
    return 1;
}

void NvTarvikInfo::ReadParameterStream(int drive)
{
    ReadTask task(drive);
    // Ends on a failed read, a disconnect, a stop request or the read bound,
    // all without the notification: the table did not arrive whole.
    int reads = 0;
    auto readText = [&](std::string& text) {
        if (StopRequested() || ConnectionLost() || reads >= NvTarvikInfo::kMaxStreamReads)
            return false;
        ++reads;
        return ReadVar(drive, kStreamName, text, true) == 0;
    };
    std::string first;
    if (!readText(first))
        return;
    ApplyLinesTo(drive, first);
    int emptyReads = 0;
    for (;;) {
        std::string text;
        if (!readText(text))
            return;
        if (text == first)
            break;
        ApplyLinesTo(drive, text);
        if (text.empty() && ++emptyReads >= 2)
            break;
        task.Step();
        WaitPumping(kStreamPauseMs);
    }
    task.Remove();
    Notify(APPN_VALUESREAD, kValuesReadByCore);
}

void NvTarvikInfo::ApplyParameterLines(const std::string& text)
{
    ApplyLinesTo(g_Drives.GetCurrentIndex(), text);
}

bool NvTarvikInfo::ReadAllParameters(int drive, int which)
{
    ReadTask task(drive);
    ReadFailureReport report(g_ConnStatus.load() == kConnecting);
    // A lost connection or link ends the read without the notification; a
    // stop request, and the user's stop at a failure, end it with the
    // values read so far.
    bool stopped = false;
    for (int group = 0; !StopRequested() && !stopped; ++group) {
        if (ConnectionLost())
            return true;
        const NvDriveInfo* record = g_Drives.GetAt(drive);
        if (!record || !record->m_Groups.GetGroupAt(group))
            break;
        for (int index = 0; !StopRequested(); ++index) {
            if (ConnectionLost())
                return true;
            char letter = 0;
            if (!ParameterAt(drive, group, index, &letter))
                break;
            const ParameterRead outcome = ReadParameter(drive, group, index, which, report);
            if (outcome == ParameterRead::LinkLost)
                return true;
            if (outcome == ParameterRead::Stopped) {
                stopped = true;
                break;
            }
        }
        task.Step();
    }
    task.Remove();
    if (!stopped)
        report.ShowSummary();
    Notify(APPN_VALUESREAD, kValuesReadByCore);
    return !stopped;
}

void NvTarvikInfo::WriteParameterTable(win::TextWriter& file)
{
    const NvDriveInfo* record = g_Drives.GetCurrent();
    if (!record)
        return;
    record->m_Groups.WriteParameterTable(file, record->m_DriveKind, record->IsAsynchronousMotor() ? 1 : 0, false);
}

int NvTarvikInfo::ConvertIdParameterFile(const std::string& source, const std::string& target, bool* mnemonicForm)
{
    if (mnemonicForm)
        *mnemonicForm = false;
    // A conversion that does not finish leaves no work file: an older one,
    // or the lines converted so far, would be sent or loaded in its place.
    const bool inPlace = SameFile(source, target);
    auto fail = [&] {
        if (!inPlace) {
            std::error_code ec;
            std::filesystem::remove(target, ec);
        }
        return 0;
    };
    const NvDriveInfo* record = g_Drives.GetCurrent();
    if (!record)
        return fail();
    win::TextReader in;
    if (!in.Open(source))
        return fail();
    win::TextWriter out;
    if (!out.Open(target))
        return fail();
    std::string line;
    bool firstDataLine = true;
    while (in.ReadLine(line)) {
        const std::string text = win::Trim(line);
        if (text.empty() || text.front() == '[' || text.front() == ';')
            continue;
        if (IsAsciiLetter(text.front())) {
            // Mnemonic lines: already converted when the first data line is
            // one, else a file that turns to another form part-way.
            if (mnemonicForm)
                *mnemonicForm = firstDataLine;
            in.Close();
            out.Abandon();
            return fail();
        }
        firstDataLine = false;
        if (std::optional<std::string> converted = ConvertIdLine(record->m_Groups, text))
            out.WriteLine(*converted);
    }
    in.Close();
    return out.Close() ? 1 : fail();
}
