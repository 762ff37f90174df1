#pragma once
// The outside programs of the conversion dialog as argument vectors: the
// hex conversion utility, the flash programmer and the programmable-logic
// loading program. Each is executed directly (platform/win/process.h),
// never through a shell, so no path is split, quoted or expanded.
#include <string>
#include <vector>

namespace boot {

// What the converter writes into its working folder, where the programmer
// finds it.
inline constexpr const char* kConvertedFile = "tmp.hex";
// The help page of the families PUXi and BEXi, in the tools folder.
inline constexpr const char* kPuxHelpPage = "Config_C2Prog_DARVEN.html";
// The conversion is awaited this long at most, then stopped.
inline constexpr int kConversionTimeoutMs = 120000;

// hex utility -romwidth 16 -memwidth 16 -i -o tmp.hex <file to load>
std::vector<std::string> HexConversionCommand(const std::string& hexUtility, const std::string& fileToLoad);
// The programmer alone, with no arguments.
std::vector<std::string> ProgrammerCommand(const std::string& programmer);
// The logic loading program alone; it works in its own folder.
std::vector<std::string> LogicLoaderCommand(const std::string& program);
std::string LogicLoaderFolder(const std::string& program);

}  // namespace boot
