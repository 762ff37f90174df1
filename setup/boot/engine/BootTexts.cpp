#include "setup/boot/engine/BootTexts.h"

#include "platform/win/messagebox.h"
#include "platform/win/numbers.h"
#include "platform/win/paths.h"
#include "platform/win/textfile.h"
#include "setup/boot/engine/HexImage.h"

#include <algorithm>
#include <string>

namespace boot {

namespace {

constexpr const char* kOpeningFile = "ABRIENDO FICHERO";
// The fatal box shows at most this much of the record's text.
constexpr size_t kFatalTextLimit = 255;

// Position just past the key, or npos. A character that breaks a partial
// match restarts the match without being compared with the key's start.
size_t FindKey(std::string_view content, std::string_view key) {
    size_t matched = 0;
    for (size_t i = 0; i < content.size(); ++i) {
        if (content[i] == key[matched]) {
            if (++matched == key.size())
                return i + 1;
        } else {
            matched = 0;
        }
    }
    return std::string_view::npos;
}

void LogOpening(BootEngine_st& engine, const std::string& path) {
    BootLog(engine, std::string("\n") + kOpeningFile + "\t" + path + "\n");
}

}  // namespace

std::optional<std::string> FindBootText(std::string_view content, unsigned language, unsigned id) {
    std::string key = "#Msg" + win::FormatUnsigned(language) + "," + win::FormatUnsigned(id) + ":";
    size_t start = FindKey(content, key);
    if (start == std::string_view::npos)
        return std::nullopt;
    size_t end = content.find(';', start);
    if (end == std::string_view::npos)
        return std::nullopt;
    return std::string(content.substr(start, end - start));
}

std::string FindModuleList(std::string_view content, unsigned module) {
    std::string key = "Modulo" + win::FormatUnsigned(module) + ":";
    size_t start = FindKey(content, key);
    if (start == std::string_view::npos)
        return {};
    size_t end = content.find(';', start);
    if (end == std::string_view::npos)
        end = content.size();
    return std::string(content.substr(start, end - start));
}

std::string BootWorkingPath(const BootEngine_st& engine, std::string_view name) {
    return win::ResolvePath(engine.workingFolder + std::string(name));
}

std::string BootProgramPath(const BootEngine_st& engine, std::string_view name) {
    std::string folder = engine.programFolder.empty() ? win::ProgramFolder() : engine.programFolder;
    return win::ResolvePathIn(folder, name);
}

void BootLog(BootEngine_st& engine, std::string_view text) {
    if (!engine.fatal)
        engine.debugLog.Write(text);
}

void BootLogHex(BootEngine_st& engine, const uint8_t* bytes, size_t count) {
    if (engine.fatal || !engine.debugLog.IsOpen() || bytes == nullptr)
        return;
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    engine.debugLog.Write(text);
}

void BootLogGiveUp(BootEngine_st& engine, unsigned place) {
    BootLog(engine, std::string("\nERROR TERMINA BOOT:") + kEngineSourceName + " " + win::FormatUnsigned(place) + "\n");
}

void BootDebugPrint(BootEngine_st& engine, std::string_view text, int flags) {
    if (engine.debug)
        BootPrint(engine, text, flags);
}

std::string BootGroupText(BootEngine_st& engine, int index) {
    return engine.report != nullptr ? engine.report->GroupText(kBootTextGroup, index) : std::string();
}

void BootLineProgress(BootEngine_st& engine, int* step, bool continued) {
    if (engine.report == nullptr || engine.fatal)
        return;
    if (!continued && engine.lineNumber == 1)
        *step = 1;
    std::string text = BootGroupText(engine, 51) + win::FormatUnsigned(engine.lineNumber) + "/" + win::FormatUnsigned(engine.totalLines);
    // Exact: n > (total / 100) * step.
    if (static_cast<uint64_t>(engine.lineNumber) * 100 >
        static_cast<uint64_t>(engine.totalLines) * static_cast<uint64_t>(std::max(*step, 0))) {
        engine.report->StepProgress(text);
        ++*step;
    } else {
        engine.report->ShowProgressText(text);
    }
}

void BootClearProgress(BootEngine_st& engine) {
    if (engine.report != nullptr && !engine.fatal)
        engine.report->ClearProgress();
}

}  // namespace boot

using namespace boot;

std::string GetBootText(BootEngine_st& engine, int id) {
    std::string path = BootProgramPath(engine, kMessageFile);
    boot::LogOpening(engine, path);
    std::optional<std::string> content = win::ReadFileBytes(path);
    if (!content)
        return "E " + win::FormatInt(id) + "\n";
    std::optional<std::string> text =
        FindBootText(*content, static_cast<unsigned>(engine.languageIndex), static_cast<unsigned>(id));
    if (!text)
        return "Can\xB4t read " + win::FormatUnsigned(static_cast<uint32_t>(id)) + " msg\n";
    return *text;
}

boot::BootValue<std::string> GetModuleList(BootEngine_st& engine, unsigned module, int hlox2) {
    std::string path = BootWorkingPath(engine, hlox2 ? kHlox2ModuleTableFile : kModuleTableFile);
    boot::LogOpening(engine, path);
    std::optional<std::string> content = win::ReadFileBytes(path);
    if (!content)
        return BootValue<std::string>::Failed(BootFatal(engine, 32, 0, 0, 110, path));
    return BootValue<std::string>::Ok(FindModuleList(*content, module));
}

int BootPrint(BootEngine_st& engine, std::string_view text, int flags) {
    if (engine.fatal)
        return win::IDOK;
    std::string owned(text);
    bool quiet = (flags & kPrintQuiet) != 0;
    if (!quiet && engine.report != nullptr)
        engine.report->AppendEnginePane(owned);
    int answer = win::IDOK;
    if (engine.report != nullptr) {
        if (flags & kPrintErrorBox)
            engine.report->ShowBox(owned, win::MB_ICONERROR | win::MB_OK);
        else if (flags & kPrintWarningBox)
            engine.report->ShowBox(owned, win::MB_ICONWARNING | win::MB_OK);
        else if (flags & kPrintOkCancelBox)
            answer = engine.report->ShowBox(owned, win::MB_ICONINFORMATION | win::MB_OKCANCEL) == win::IDCANCEL
                         ? win::IDCANCEL
                         : win::IDOK;
    }
    if (!quiet)
        BootLog(engine, owned);
    return answer;
}

boot::BootResult BootFatal(BootEngine_st& engine, const BootError_st& record) {
    if (engine.fatal)
        return BootEndedResult(engine);
    BootLog(engine, "\n Error PC " + win::FormatInt(record.messageId) + " en la linea " +
                        win::FormatInt(static_cast<int32_t>(record.line)) + " en el caracter " +
                        win::FormatInt(static_cast<int32_t>(record.character)) + "\n");
    BootClosePort(engine);
    engine.debugLog.Close();

    std::string box = GetBootText(engine, record.messageId) + "  " + record.text.substr(0, kFatalTextLimit);
    for (int i = 0; i < kContextEntries && engine.context[i] != 0; ++i)
        box += "\n" + GetBootText(engine, engine.context[i]);
    box += " " + win::FormatUnsigned(record.line) + " " + win::FormatUnsigned(record.character) + " " +
           win::FormatUnsigned(record.detail) + "\n";
    // From here on the run is over: nothing is sent, received or logged.
    engine.fatal = true;
    engine.fatalMessageId = record.messageId;
    engine.fatalDetail = record.detail;
    if (engine.report != nullptr)
        engine.report->ShowBox(box, win::MB_ICONERROR | win::MB_OK);

    bool closed = engine.files.CloseAll();
    if (engine.image)
        CloseImageFiles(*engine.image);
    if (!closed && engine.report != nullptr)
        engine.report->ShowBox(kCloseFilesFailedText, win::MB_OK);
    return BootEndedResult(engine);
}

boot::BootResult BootFatal(BootEngine_st& engine, int messageId, uint32_t line, uint32_t character, uint32_t detail,
                           std::string_view text) {
    BootError_st record;
    record.messageId = static_cast<int16_t>(messageId);
    record.line = line;
    record.character = character;
    record.detail = detail;
    record.text = std::string(text);
    return BootFatal(engine, record);
}
