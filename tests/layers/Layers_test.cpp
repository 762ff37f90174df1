// Which folder may include which: lower layers never include higher ones,
// the shell's frame includes none of the windows above it, the window kit
// includes nothing of the frame, and no subsystem's windows include
// another's. Only the Qt folders include Qt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
    const char* folder;                  // the files below it (the longest match holds)
    std::vector<const char*> mayInclude;  // folders its includes may name
    bool qt;                              // may include Qt
};

const std::vector<const char*> kPlatform = {"platform/win/", "platform/serial/", "platform/vcom/", "platform/pln/",
                                            "platform/ftdi/"};

std::vector<const char*> With(std::vector<const char*> base, std::initializer_list<const char*> more)
{
    base.insert(base.end(), more);
    return base;
}

const std::vector<const char*> kBelowKit = With(kPlatform, {"setup/model/", "setup/core/"});
const std::vector<const char*> kWindowFloor = With(kBelowKit, {"platform/win/qt/", "platform/chart/", "platform/camedit/",
                                                              "setup/ui/", "setup/grid/"});

std::vector<Layer> Layers()
{
    return {
        {"platform/win/", {"platform/win/"}, false},
        {"platform/win/qt/", {"platform/win/"}, true},
        {"platform/serial/", {"platform/serial/", "platform/win/"}, false},
        {"platform/vcom/", {"platform/vcom/", "platform/serial/", "platform/win/"}, false},
        {"platform/pln/", {"platform/pln/", "platform/serial/", "platform/win/"}, false},
        {"platform/ftdi/", {"platform/ftdi/"}, false},
        {"platform/chart/", {"platform/chart/", "platform/win/"}, true},
        {"platform/camedit/", {"platform/camedit/", "platform/win/"}, true},
        {"setup/model/", {"setup/model/", "platform/win/"}, false},
        {"setup/core/", With(kPlatform, {"setup/model/", "setup/core/"}), false},
        {"setup/ui/", With(kBelowKit, {"platform/win/qt/", "setup/ui/"}), true},
        {"setup/app/", With(kBelowKit, {"platform/win/qt/", "setup/ui/", "setup/app/"}), true},
        {"setup/grid/", With(kBelowKit, {"platform/win/qt/", "setup/ui/", "setup/grid/"}), true},
        {"setup/params/", With(kWindowFloor, {"setup/params/"}), true},
        {"setup/monitor/", With(kWindowFloor, {"setup/monitor/"}), true},
        {"setup/scope/", With(kWindowFloor, {"setup/scope/"}), true},
        {"setup/wizards/", With(kWindowFloor, {"setup/wizards/"}), true},
        {"setup/motion/", With(kWindowFloor, {"setup/motion/"}), true},
        {"setup/boot/", With(kWindowFloor, {"setup/boot/"}), true},
        {"setup/boot/engine/", {"setup/boot/engine/", "platform/pln/", "platform/serial/", "platform/win/"}, false},
        {"tools/", With(kPlatform, {"tools/"}), true},
        {"sim/", With(kPlatform, {"setup/model/", "sim/"}), false},
    };
}

const Layer* LayerOf(const std::vector<Layer>& layers, const std::string& file)
{
    const Layer* found = nullptr;
    for (const Layer& layer : layers) {
        const std::string folder = layer.folder;
        if (file.rfind(folder, 0) == 0 && (!found || folder.size() > std::string(found->folder).size()))
            found = &layer;
    }
    return found;
}

bool Allowed(const Layer& layer, const std::string& include)
{
    for (const char* folder : layer.mayInclude) {
        if (include.rfind(folder, 0) == 0)
            return true;
    }
    return false;
}

struct Include {
    std::string name;
    bool quoted;  // "name", else <name>
};

// The header an #include line names, if the line is one.
std::optional<Include> IncludeOf(const std::string& line)
{
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#')
        return std::nullopt;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0)
        return std::nullopt;
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || (line[at] != '"' && line[at] != '<'))
        return std::nullopt;
    const char close = line[at] == '"' ? '"' : '>';
    const size_t end = line.find(close, at + 1);
    if (end == std::string::npos)
        return std::nullopt;
    return Include{line.substr(at + 1, end - at - 1), close == '"'};
}

// QWidget, QtCore/QString and the like.
bool IsQtHeader(const std::string& name)
{
    if (name.size() < 2 || name[0] != 'Q')
        return false;
    return (name[1] >= 'A' && name[1] <= 'Z') || (name[1] == 't' && name.find('/') != std::string::npos);
}

// Every include of the program's own folders that its layer forbids, as
// "file: include".
std::vector<std::string> Violations(const fs::path& root)
{
    const std::vector<Layer> layers = Layers();
    std::vector<std::string> found;
    for (const char* top : {"platform", "setup", "sim", "tools"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
                continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            const Layer* layer = LayerOf(layers, file);
            if (!layer || std::string(layer->folder) == "setup/program/")
                continue;
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                const std::optional<Include> include = IncludeOf(line);
                if (!include)
                    continue;
                if (include->quoted) {
                    if (include->name.find('/') != std::string::npos && !Allowed(*layer, include->name))
                        found.push_back(file + ": " + include->name);
                } else if (!layer->qt && IsQtHeader(include->name)) {
                    found.push_back(file + ": <" + include->name + ">");
                }
            }
        }
    }
    return found;
}

TEST(Layers, NoFolderIncludesWhatItsLayerMayNotUse)
{
    const std::vector<std::string> violations = Violations(TARVIK_SOURCE_DIR);
    std::string list;
    for (const std::string& v : violations)
        list += "\n  " + v;
    EXPECT_TRUE(violations.empty()) << violations.size() << " includes cross their layer:" << list;
}

// The check itself: a frame file that includes a window, a kit file that
// includes the frame, a grid file that includes the parameter windows and a
// subsystem that includes another are each found.
TEST(Layers, TheCheckFindsEachKindOfCrossing)
{
    const fs::path root = fs::temp_directory_path() / ("tarvik-layers-" + std::to_string(::getpid()));
    struct Case {
        const char* file;
        const char* include;
    };
    const Case cases[] = {
        {"setup/app/Frame.cpp", "setup/params/View.h"},
        {"setup/ui/Kit.cpp", "setup/app/NvTarvikMainFrm.h"},
        {"setup/grid/Grid.cpp", "setup/params/View.h"},
        {"setup/scope/Scope.cpp", "setup/monitor/Watch.h"},
        {"setup/core/Core.cpp", "setup/ui/Kit.h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs::remove_all(root);
        for (const char* top : {"platform", "setup", "sim", "tools"})
            fs::create_directories(root / top);
        fs::create_directories((root / c.file).parent_path());
        std::ofstream(root / c.file) << "#include \"" << c.include << "\"\n";
        const std::vector<std::string> violations = Violations(root);
        ASSERT_EQ(violations.size(), 1u);
        EXPECT_EQ(violations[0], std::string(c.file) + ": " + c.include);
    }
    fs::remove_all(root);
}

}  // namespace
