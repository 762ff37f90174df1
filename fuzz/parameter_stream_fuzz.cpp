// The drive's parameter stream (%V30) as text: the input cut at its NUL bytes
// into the texts of successive reads.
//   - ApplyParameterLines takes each text into the current drive: a
//     parameter whose group and kind letters the text does not hold keeps
//     its value, and a text without a line feed changes nothing.
//   - ReadParameterStream reads them from a drive (in process) that answers
//     the texts in turn and fails once they are used up: it reads at most
//     kMaxStreamReads, leaves no progress task, and leaves the values that
//     applying the texts it was given, up to one equal to the first, leaves.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcom/NativeFrame.h"
#include "platform/vcom/NativeMessages.h"
#include "platform/vcom/PeerTransport.h"
#include "platform/vcom/PortTransport.h"
#include "platform/win/clock.h"
#include "platform/win/paths.h"
#include "platform/win/text.h"
#include "platform/win/textfile.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CParametro.h"
#include "setup/model/DriveArray.h"
#include "setup/model/NvDriveInfo.h"

#include "fuzz/FuzzSupport.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using fuzzsupport::Require;
namespace native = vcom::native;

// PAR.DSC and VAR.DSC lines of the 0602 folder: parameters with and without
// sets, a text parameter with sets, variables.
constexpr const char* kItemLines[] = {
    "AP1,1,32769,2,2,1,0,0,0,0,2,1,0,0,65535",
    "MP1,1,32891,2,2,1,0,1,1",
    "OP1,1,32928,2,2,1,0,0,3",
    "PP1,1,33858,2,2,1,1,0,0,0,4,-1000,0,1,30000000",
    "PP2,1,33859,2,2,1,1,1,0,0,4,-1000,0,1,100000000",
    "PP112,1,33969,2,2,1,1,1,0,0,4,-10000,0,0,99999999",
    "SV2,1,40,2,0,3,0,0,1,4,-10,0,-300000,300000",
    "XV1,1,32997,2,0,3,0,0,0,1,1,0,1,1",
};

constexpr int kStreamDrive = 0;
constexpr int kAppliedDrive = 1;
constexpr int kReferenceDrive = 2;

void LoadItems(NvDriveInfo& drive)
{
    drive.m_Groups.RemoveAll();
    for (const char* line : kItemLines)
        drive.m_Groups.AddItemLine(false, "0602", line);
}

// Every value of every set of every parameter, in list order.
std::vector<std::string> Values(const NvDriveInfo& drive)
{
    std::vector<std::string> values;
    for (int g = 0; const CGrupo* group = drive.m_Groups.GetGroupAt(g); ++g)
        for (int i = 0; const CParametro* p = group->GetParameterAt(i); ++i)
            for (int set = 0; set < p->GetNumberOfSets(); ++set)
                values.push_back(p->GetMnemonic(group->GetLetter(), -1) + "." + std::to_string(set) + "=" +
                                 p->GetValueText(false, set));
    return values;
}

// The drive's side: every ReadVar is answered with the next text of the
// script, then with an unknown-name failure.
class StreamPeer : public vcom::Peer {
public:
    void SetScript(std::vector<std::string> texts)
    {
        std::lock_guard lock(mutex_);
        texts_ = std::move(texts);
        served_.clear();
    }
    std::vector<std::string> Served()
    {
        std::lock_guard lock(mutex_);
        return served_;
    }

    void LineOpened(uint32_t, const serial::SerialSettings&, vcom::PeerLink&) override {}
    void LineChanged(uint32_t) override {}
    void LineClosed() override {}
    void Received(std::span<const uint8_t> bytes, vcom::PeerLink& link) override
    {
        decoder_.Feed(bytes);
        while (std::optional<native::Frame> request = decoder_.Take()) {
            native::Frame answer;
            answer.kind = native::FrameKind::Answer;
            answer.node = request->node;
            answer.function = request->function;
            answer.sequence = request->sequence;
            std::optional<native::Bytes> payload;
            {
                std::lock_guard lock(mutex_);
                if (served_.size() < texts_.size()) {
                    payload = native::ReadVarAnswer(texts_[served_.size()]);
                    if (payload)
                        served_.push_back(texts_[served_.size()]);
                }
            }
            if (payload)
                answer.payload = *payload;
            else
                answer.status = static_cast<uint8_t>(native::DriveStatus::UnknownName);
            link.Send(native::EncodeFrame(answer));
        }
    }

private:
    std::mutex mutex_;
    std::vector<std::string> texts_;
    std::vector<std::string> served_;
    native::FrameDecoder decoder_{native::FrameKind::Request};
};

struct Setup {
    Setup() : scratch("stream", "unused"), peer(std::make_shared<StreamPeer>())
    {
        // The pauses between reads move this clock instead of taking time.
        win::SetClock(&clock);
        config = scratch.Folder() + "/Config";
        Require(::mkdir(config.c_str(), 0755) == 0);
        Require(win::SaveFileSafely(config + "/ports.ini", "[PORTS]\r\n1=sim:stream\r\n"));
        win::SetProgramFolder(scratch.Folder());
        vcom::SetSimulatorPeerFactory([this](const std::string&) -> std::shared_ptr<vcom::Peer> { return peer; });
        g_Drives.SetSize(3);
        for (int d = 0; d < 3; ++d)
            LoadItems(*g_Drives.GetAt(d));
        NvDriveInfo& drive = *g_Drives.GetAt(kStreamDrive);
        drive.m_Port = 1;
        drive.m_BaudRate = 19200;
        drive.m_CommProtocol = 0;
        drive.m_Node = 0;
        Require(NvTarvikInfo::OpenDrive(kStreamDrive) == 0);
        g_ConnStatus = kConnected;
    }
    ~Setup()
    {
        ::unlink((config + "/ports.ini").c_str());
        ::rmdir(config.c_str());
    }

    win::FakeClock clock{1700000000};
    std::string config;
    fuzzsupport::Scratch scratch;
    std::shared_ptr<StreamPeer> peer;
};

std::vector<std::string> SplitAtNul(std::string_view bytes)
{
    std::vector<std::string> parts;
    for (;;) {
        const size_t nul = bytes.find('\0');
        parts.emplace_back(bytes.substr(0, nul));
        if (nul == std::string_view::npos)
            return parts;
        bytes.remove_prefix(nul + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    const std::vector<std::string> texts = SplitAtNul(std::string_view(reinterpret_cast<const char*>(data), size));

    // Each text into the current drive by itself.
    NvDriveInfo& applied = *g_Drives.GetAt(kAppliedDrive);
    g_Drives.SetCurrentIndex(kAppliedDrive);
    for (const std::string& text : texts) {
        LoadItems(applied);
        const std::vector<std::string> before = Values(applied);
        NvTarvikInfo::ApplyParameterLines(text);
        const std::vector<std::string> after = Values(applied);
        Require(before.size() == after.size());
        if (text.find('\n') == std::string::npos)
            Require(after == before);
        const std::string upper = win::AsciiUpper(text);
        for (size_t i = 0; i < after.size(); ++i) {
            // A parameter whose group and kind letters the text does not
            // hold keeps its value.
            if (after[i] != before[i])
                Require(upper.find(after[i].substr(0, 2)) != std::string::npos);
        }
    }

    // The same texts as a stream from the drive, read for a drive that is
    // not the current one.
    NvDriveInfo& stream = *g_Drives.GetAt(kStreamDrive);
    LoadItems(stream);
    setup.peer->SetScript(texts);
    g_StopRequested = 0;
    NvTarvikInfo::ReadParameterStream(kStreamDrive);
    const std::vector<std::string> served = setup.peer->Served();
    Require(served.size() <= static_cast<size_t>(NvTarvikInfo::kMaxStreamReads));
    Require(NvTarvikInfo::GetTaskCount() == 0);

    NvDriveInfo& reference = *g_Drives.GetAt(kReferenceDrive);
    LoadItems(reference);
    g_Drives.SetCurrentIndex(kReferenceDrive);
    for (size_t i = 0; i < served.size(); ++i) {
        if (i > 0 && served[i] == served[0])
            break;
        NvTarvikInfo::ApplyParameterLines(served[i]);
    }
    Require(Values(stream) == Values(reference));
    g_Drives.SetCurrentIndex(kAppliedDrive);
    return 0;
}
