// Reading a PLC errors file of 16,000 information texts (160 errors of 100
// texts, about 340 KB), as a descriptor load does. Bound: 60 ms per read.
#include "platform/win/numbers.h"
#include "setup/model/PlcErrorsFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kErrors = 160;
constexpr int kTextsPerError = 100;

// The file in a folder of its own, written once and removed at exit.
class GeneratedFile {
public:
    GeneratedFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        folder_ = pattern;
        std::string text = "[FILE_TYPE_INFO]\r\nTipoFichero=PLC Errors Definition File\r\nVersion=1.0\r\n";
        for (int e = 0; e < kErrors; ++e) {
            const int base = 1000 + e * kTextsPerError;
            text += "\r\n[ERROR_INFO_" + win::FormatInt(e) + "]\r\nErrorNumber=" + win::FormatInt(e + 1) +
                    "\r\nErrorInfoBaseNumber=" + win::FormatInt(base) +
                    "\r\nErrorInfoLimitNumber=" + win::FormatInt(base + kTextsPerError - 1) + "\r\n";
            for (int t = 0; t < kTextsPerError; ++t)
                text += "Error" + win::FormatInt(base + t) + "=Fault " + win::FormatInt(t) + "\r\n";
        }
        path_ = (folder_ / "ERRORPLCINFO.ENG").string();
        std::ofstream(path_, std::ios::binary) << text;
        bytes_ = text.size();
    }
    ~GeneratedFile()
    {
        std::error_code ignored;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ignored);
    }
    const std::string& Path() const { return path_; }
    size_t Bytes() const { return bytes_; }

private:
    std::filesystem::path folder_;
    std::string path_;
    size_t bytes_ = 0;
};

void BM_ReadPlcErrorsFile(benchmark::State& state)
{
    static GeneratedFile file;
    PlcErrorTexts texts;
    PlcErrorRanges ranges;
    for (auto _ : state) {
        if (ReadPlcErrorsFile(file.Path(), texts, ranges) != 1 || texts.size() != kErrors * kTextsPerError) {
            state.SkipWithError("the file did not read whole");
            break;
        }
        benchmark::DoNotOptimize(texts);
    }
    state.counters["texts"] = static_cast<double>(texts.size());
    state.counters["KB"] = static_cast<double>(file.Bytes()) / 1024.0;
}
BENCHMARK(BM_ReadPlcErrorsFile)->Unit(benchmark::kMillisecond);

}  // namespace
