// Loading a whole DSC descriptor folder of 3000 parameters and 1000
// variables (with their texts, commands, errors, warnings and hardware texts)
// into a drive record. Bound: 30 ms per load.
#include "platform/win/numbers.h"
#include "platform/win/paths.h"
#include "setup/model/DescriptorLoader.h"
#include "setup/model/NvDriveInfo.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kParameters = 3000;
constexpr int kVariables = 1000;
constexpr int kGroups = 10;  // letters A-J

std::string Number(int value)
{
    return win::FormatInt(value);
}

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A program folder with DESCRIP/0602, written once and removed at exit.
class GeneratedFolder {
public:
    GeneratedFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        root_ = pattern;
        const std::filesystem::path folder = root_ / "DESCRIP" / "0602";
        std::filesystem::create_directories(folder);

        std::string parDsc, parEng, varDsc, varEng;
        for (int g = 0; g < kGroups; ++g) {
            const std::string letter(1, static_cast<char>('A' + g));
            parEng += letter + ",Group " + letter + "\r\n";
            varEng += letter + ",Group " + letter + "\r\n";
        }
        for (int i = 0; i < kParameters; ++i) {
            const std::string letter(1, static_cast<char>('A' + i % kGroups));
            const std::string mnemonic = letter + "P" + Number(i / kGroups);
            const bool listed = i % 7 == 0;
            // visible, IDSercos, access mode, motor kind, level, affects, sets,
            // kind, signed, length, scale, listed values, then limits or values.
            parDsc += mnemonic + ",1," + Number(i) + ",2,2," + Number(i % 4) + ",0," + Number(i % 5 == 0 ? 1 : 0) +
                      ",0,1,4,-10," + (listed ? "1,3,0,1,2" : "0,-10000,10000") + "\r\n";
            parEng += mnemonic + ",Parameter " + Number(i) + ",rpm,Help text of parameter " + Number(i) +
                      (listed ? ",Off,On,Auto" : "") + "\r\n";
        }
        for (int i = 0; i < kVariables; ++i) {
            const std::string letter(1, static_cast<char>('A' + i % kGroups));
            const std::string mnemonic = letter + "V" + Number(i / kGroups);
            // visible, IDSercos, motor kind, level, affects, access mode,
            // class, signed, length, scale, listed values, limits.
            varDsc += mnemonic + ",1," + Number(20000 + i) + ",2,0,0,0,0,1,2,-100,0,-3000,3000\r\n";
            varEng += mnemonic + ",Variable " + Number(i) + ",A,Help text of variable " + Number(i) + "\r\n";
        }
        WriteFile(folder / "PAR.DSC", parDsc);
        WriteFile(folder / "PAR.ENG", parEng);
        WriteFile(folder / "VAR.DSC", varDsc);
        WriteFile(folder / "VAR.ENG", varEng);

        std::string commands, errors, warnings, hard;
        for (int i = 1; i <= 40; ++i)
            commands += "GC" + Number(i) + ",1,0,Command " + Number(i) + ",Runs command " + Number(i) + ",100\r\n";
        for (int g = 0; g < 8; ++g) {
            errors += "E" + Number(g) + ",Error group " + Number(g) + "," + Number(g) + ",16\r\n";
            for (int e = 0; e < 16; ++e)
                errors += "E" + Number(g) + ",0," + Number(g * 100 + e) + "," + Number(g * 16 + e) + ",Error text " +
                          Number(e) + "\r\n";
        }
        for (int i = 0; i < 100; ++i) {
            warnings += Number(i) + ",Warning " + Number(i) + "\r\n";
            hard += Number(i / 10) + "," + Number(i) + ",Hardware text " + Number(i) + "\r\n";
        }
        WriteFile(folder / "COMMAND.ENG", commands);
        WriteFile(folder / "ERROR.ENG", errors);
        WriteFile(folder / "WARNING.ENG", warnings);
        WriteFile(folder / "HARD.ENG", hard);
        WriteFile(folder / "TOOLS.DSC", "0,1,2\r\n");
        win::SetProgramFolder(root_.string());
    }

    ~GeneratedFolder()
    {
        win::SetProgramFolder("");
        std::error_code ec;
        if (!root_.empty())
            std::filesystem::remove_all(root_, ec);
    }

    bool Ready() const { return !root_.empty(); }

private:
    std::filesystem::path root_;
};

void BM_LoadDescriptor(benchmark::State& state)
{
    static GeneratedFolder folder;
    if (!folder.Ready()) {
        state.SkipWithError("cannot create the temporary folder");
        return;
    }
    NvDriveInfo drive;
    drive.m_Family = FamilyKEL;
    drive.m_SoftwareVersion = "V06.02";
    drive.m_VersionFolder = "0602";
    for (auto _ : state) {
        const DescriptorLoadResult result = drive.LoadDescriptor("ENGLISH");
        if (!result.Succeeded()) {
            state.SkipWithError(result.Describe().c_str());
            return;
        }
        benchmark::DoNotOptimize(drive.m_Groups.GetGroupCount());
    }
    int parameters = 0;
    int variables = 0;
    for (int g = 0; g < drive.m_Groups.GetGroupCount(); ++g) {
        parameters += drive.m_Groups.GetGroupAt(g)->GetParameterCount(3, 3);
        variables += drive.m_Groups.GetGroupAt(g)->GetVariableCount(3, 3);
    }
    state.counters["parameters"] = parameters;
    state.counters["variables"] = variables;
}

BENCHMARK(BM_LoadDescriptor)->Unit(benchmark::kMillisecond);

}  // namespace
