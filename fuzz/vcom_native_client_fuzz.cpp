// The program's side of the native link on any answers: the native client
// (its line exchange with the echo drop and the answer matching, and the
// payload readers of every operation) against a scripted line
// (ScriptedTransport.h) whose answers are built against each request, so
// that matching answers, stale and foreign ones, echoes, noise and broken
// frames all reach it. Besides not crashing or hanging, checks that every
// result is a known code and that what an operation delivers stays within
// its bounds.
#include "fuzz/FuzzSupport.h"
#include "fuzz/ScriptedTransport.h"
#include "platform/vcom/Checksums.h"
#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/NativeClient.h"

#include <cstdlib>
#include <string>

namespace {

using namespace vcom::native;
using fuzzsupport::FuzzInput;
using fuzzsupport::Require;

std::string Text(FuzzInput& input)
{
    std::vector<uint8_t> bytes = input.Take(input.Byte());
    return std::string(bytes.begin(), bytes.end());
}

// A payload in the layout of the request's function, with contents from the input.
Bytes WellFormedPayload(const Frame& request, FuzzInput& input)
{
    switch (static_cast<Function>(request.function)) {
    case Function::ReadVar: return ReadVarAnswer(Text(input)).value_or(Bytes{});
    case Function::ReadDomain: return ReadDomainAnswer(input.Word(), input.Take(input.Byte())).value_or(Bytes{});
    case Function::FileList: {
        std::vector<std::string> names(input.Byte() % 4);
        for (std::string& name : names)
            name = Text(input);
        return FileListAnswer(names, static_cast<uint16_t>(input.Byte() % 3));
    }
    case Function::FileReadBegin:
        return FileReadBeginAnswer(input.Word(), input.Word(), Text(input)).value_or(Bytes{});
    case Function::FileReadChunk: {
        std::optional<DriveRequest> asked = ParseRequest(request.function, request.payload);
        size_t count = asked ? asked->count : 0;
        return FileReadChunkAnswer(input.Take(input.Byte() % 2 ? count : input.Word() % (kChunkBytes + 8)))
            .value_or(Bytes{});
    }
    default: return {};
    }
}

std::vector<uint8_t> Answer(std::span<const uint8_t> requestBytes, FuzzInput& input)
{
    FrameDecoder decoder(FrameKind::Request);
    decoder.Feed(requestBytes);
    std::optional<Frame> request = decoder.Take();
    Require(request.has_value());  // the client sends whole frames only
    const uint8_t how = input.Byte();
    Frame answer;
    answer.kind = FrameKind::Answer;
    answer.node = request->node;
    answer.function = request->function;
    answer.sequence = request->sequence;
    switch (how & 3) {
    case 1: answer.node = input.Byte(); break;
    case 2: answer.function = input.Byte(); break;
    case 3: answer.sequence = static_cast<uint8_t>(answer.sequence - 1 - input.Byte() % 4); break;
    default: break;
    }
    if (how & 4)
        answer.status = input.Byte();
    answer.payload = how & 8 ? input.Take(input.Word() % (kMaxPayload + 1)) : WellFormedPayload(*request, input);
    std::vector<uint8_t> bytes = EncodeFrame(answer);
    if ((how & 16) && !bytes.empty())
        bytes[input.Byte() % bytes.size()] ^= static_cast<uint8_t>(1u << (input.Byte() % 8));
    if (how & 32)
        bytes.resize(input.Byte() % (bytes.size() + 1));
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    fuzzsupport::ScriptedTransport line(input, Answer);
    const uint8_t setup = input.Byte();
    const uint8_t nodes[] = {kAnyNode, 1, 2, 254};
    line.Open(115200, {});
    NativeClient client(line, nodes[setup & 3]);
    int code = vcom::kOk;
    switch ((setup >> 2) % 6) {
    case 0: {
        std::string value = "kept";
        code = client.ReadVar("GV2", value);
        Require(value.size() <= kMaxValueBytes || code != vcom::kOk);
        break;
    }
    case 1: code = client.WriteVar("GV7", "6293"); break;
    case 2: {
        std::vector<uint8_t> domain;
        uint32_t total = 0;
        const size_t capacity = input.Word() % 3000;
        code = client.ReadDomain("S17", capacity, domain, total);
        Require(domain.size() <= capacity);
        Require(code != vcom::kOk || domain.size() == std::min<size_t>(total, capacity));
        break;
    }
    case 3: {
        std::vector<std::string> names;
        code = client.ListFiles("*.*", names);
        break;
    }
    case 4: {
        std::vector<uint8_t> content;
        std::string taken;
        int calls = 0;
        code = client.ReadFile("*.PAR", content, taken, [&](int done, int total) {
            Require(done >= 0 && done <= total);
            return ++calls > 2 && (setup & 0x80) ? 1 : 0;
        });
        // Content is delivered only whole and with its CRC checked.
        Require(code == vcom::kOk || content.empty());
        break;
    }
    default: {
        std::vector<uint8_t> content = input.Take(input.Word() % 2500);
        code = client.WriteFile("1.MOT", content, {});
        break;
    }
    }
    Require(code == vcom::kOk || vcom::IsKnownError(code));
    Require(code != vcom::kOk || line.writes > 0);
    return 0;
}
