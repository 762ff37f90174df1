#pragma once
// The boot engine's own reporting layer: numbered texts in three languages
// from msg.cfg in the program folder, the module tables (modulos.cfg,
// hlox2.cfg) of the working folder, the one print routine (engine pane,
// boxes, debug log) and the one fatal report.
//
// msg.cfg: entries "#Msg<language>,<id>:<text>;" in any order; the text runs
// up to the next ';' and may span lines; anything between entries is ignored.
// Module tables: entries "Modulo<n>:<names separated by blanks or line
// breaks>;". Both files are Windows-1252 text.
#include "setup/boot/engine/BootState.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace boot {

// BootPrint flags. 1 and 2 mark informational texts and debug traces and
// change nothing in the routine; 4 keeps the text out of the pane and the
// log; 8, 0x10 and 0x20 show a box (error; warning; information with OK and
// Cancel, whose answer is returned).
inline constexpr int kPrintInfo = 0x01;
inline constexpr int kPrintTrace = 0x02;
inline constexpr int kPrintQuiet = 0x04;
inline constexpr int kPrintErrorBox = 0x08;
inline constexpr int kPrintWarningBox = 0x10;
inline constexpr int kPrintOkCancelBox = 0x20;

inline constexpr const char* kMessageFile = "msg.cfg";
inline constexpr const char* kModuleTableFile = "modulos.cfg";
inline constexpr const char* kHlox2ModuleTableFile = "hlox2.cfg";
inline constexpr const char* kDebugLogFile = "serie.hex";

// The box shown when closing the engine's files fails during a fatal report.
inline constexpr const char* kCloseFilesFailedText = "\xA1\xA1\xA1" "Error ejecutando _fcloseall !!!";

// The text of msg.cfg's entry (language, id) in `content`, matched as the
// engine does: the key "#Msg<language>,<id>:" is matched character by
// character and a character that breaks a partial match restarts it at the
// key's first character without being compared again. Empty optional when
// the key or its ';' is missing.
std::optional<std::string> FindBootText(std::string_view content, unsigned language, unsigned id);
// The list of module `module` in a module table's content ("" when absent; the
// text read when its ';' is missing).
std::string FindModuleList(std::string_view content, unsigned module);

// Paths of a file in the working / program folder, matched without regard to
// case when the exact name is missing (win::ResolvePathIn).
std::string BootWorkingPath(const BootEngine_st& engine, std::string_view name);
std::string BootProgramPath(const BootEngine_st& engine, std::string_view name);

// Writes to the debug log, when it is open (and the engine is not fatal).
void BootLog(BootEngine_st& engine, std::string_view text);
// Bytes as pairs of upper-case hex digits without separators.
void BootLogHex(BootEngine_st& engine, const uint8_t* bytes, size_t count);
// The give-up trace "\nERROR TERMINA BOOT:_EZALDAT <place>\n" of a step that
// fails without a fatal report.
void BootLogGiveUp(BootEngine_st& engine, unsigned place);
// BootPrint(text, flags) only with the debug flag (the engine's traces).
void BootDebugPrint(BootEngine_st& engine, std::string_view text, int flags = kPrintInfo);

// Text group of the engine's progress texts.
inline constexpr int kBootTextGroup = 28;
// Text `index` of group 28, "" without a report.
std::string BootGroupText(BootEngine_st& engine, int index);
// The line progress of the transfer: text 51 of group 28 and "n/total" with
// the engine's line number n; a bar step (and *step + 1) when
// n * 100 > total * step, else the text only. Line 1 sets *step to 1 first
// unless `continued` (the windowed regions carry the step on).
void BootLineProgress(BootEngine_st& engine, int* step, bool continued = false);
// Clears the progress display, unless the run has ended.
void BootClearProgress(BootEngine_st& engine);

}  // namespace boot

// The text of message `id` in the engine's language, from msg.cfg in the
// program folder. Missing file: "E <id>\n"; missing entry: "Can´t read <id> msg\n".
std::string GetBootText(BootEngine_st& engine, int id);
// The file list of a module from modulos.cfg (hlox2.cfg with the HLox2 flag)
// in the working folder. A missing table is a fatal report (message 32,
// detail 110, the path) and the failed result; a module without an entry
// gives "".
boot::BootValue<std::string> GetModuleList(BootEngine_st& engine, unsigned module, int hlox2);
// Pane, box, debug log as the flags say; the box's answer (win::IDOK or
// win::IDCANCEL), else IDOK. After a fatal report it does nothing.
int BootPrint(BootEngine_st& engine, std::string_view text, int flags);
// The fatal report: log line, port closed, debug log closed, error box with
// the text, the record's text, the context texts and " line char detail",
// the engine's files closed, engine.fatal set with the record's message id
// and detail. Returns the failed result with them. A second call in the same
// run shows nothing and returns the first report's result.
boot::BootResult BootFatal(BootEngine_st& engine, const BootError_st& record);
// BootFatal with a record built from its fields.
boot::BootResult BootFatal(BootEngine_st& engine, int messageId, uint32_t line, uint32_t character, uint32_t detail,
                           std::string_view text);
