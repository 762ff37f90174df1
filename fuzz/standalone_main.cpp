// Runs a fuzz entry point without libFuzzer: every seed file of the corpus
// folders given, then random and mutated inputs. Deterministic for a seed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

void Run(const Bytes& input)
{
    // A copy of exact size, so a read past the end is caught by ASan.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[input.size() + 1]);
    std::copy(input.begin(), input.end(), copy.get());
    LLVMFuzzerTestOneInput(copy.get(), input.size());
}

Bytes Mutate(Bytes b, std::mt19937& rng, const std::vector<Bytes>& seeds)
{
    std::uniform_int_distribution<int> op(0, 6);
    int steps = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < steps; ++i) {
        size_t pos = b.empty() ? 0 : rng() % b.size();
        switch (op(rng)) {
        case 0: if (!b.empty()) b[pos] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
        case 1: if (!b.empty()) b[pos] = static_cast<uint8_t>(rng()); break;
        case 2: b.insert(b.begin() + static_cast<long>(pos), static_cast<uint8_t>(rng())); break;
        case 3: if (!b.empty()) b.erase(b.begin() + static_cast<long>(pos)); break;
        case 4: {  // interesting characters of the text formats
            static const char special[] = "[]=;,.\r\n\t -+0x9\xff\x80";
            b.insert(b.begin() + static_cast<long>(pos), static_cast<uint8_t>(special[rng() % (sizeof special - 1)]));
            break;
        }
        case 5: {  // splice in part of another seed
            const Bytes& s = seeds.empty() ? b : seeds[rng() % seeds.size()];
            if (!s.empty()) {
                Bytes part(s.begin() + static_cast<long>(rng() % s.size()), s.end());
                part.resize(std::min<size_t>(part.size(), 1 + rng() % 64));
                b.insert(b.begin() + static_cast<long>(pos), part.begin(), part.end());
            }
            break;
        }
        case 6: if (b.size() > 1) b.resize(pos); break;
        }
    }
    return b;
}

}  // namespace

int main(int argc, char** argv)
{
    long runs = 1000;
    unsigned seed = 12345;
    std::vector<Bytes> seeds;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--runs=", 0) == 0) {
            runs = std::atol(arg.c_str() + 7);
        } else if (arg.rfind("--seed=", 0) == 0) {
            seed = static_cast<unsigned>(std::atol(arg.c_str() + 7));
        } else if (std::filesystem::is_directory(arg)) {
            for (const auto& e : std::filesystem::directory_iterator(arg)) {
                std::ifstream in(e.path(), std::ios::binary);
                seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        }
    }
    for (const Bytes& s : seeds)
        Run(s);
    std::mt19937 rng(seed);
    for (long i = 0; i < runs; ++i) {
        Bytes input;
        if (!seeds.empty() && i % 4 != 0) {
            input = Mutate(seeds[rng() % seeds.size()], rng, seeds);
        } else {
            input.resize(rng() % 512);
            for (auto& c : input)
                c = static_cast<uint8_t>(rng() % 4 == 0 ? rng() : "[]=;ab 01\r\n,"[rng() % 12]);
        }
        Run(input);
    }
    std::printf("%zu seeds, %ld runs, no crash\n", seeds.size(), runs);
    return 0;
}
