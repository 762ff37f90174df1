// The GRU profile: an items-file drive (GRU100, descriptor.cfg with its
// overlay) on Modbus RTU. Its model, its registers against the program's
// name map, and the library reading and writing it in process and over a
// pseudo-terminal.
#include "platform/vcom/ErrorCodes.h"
#include "platform/vcom/ModbusValues.h"
#include "platform/vcom/VCom.h"
#include "platform/win/numbers.h"
#include "platform/win/paths.h"
#include "platform/win/text.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/ItemsFile.h"
#include "sim/drive/DrivePeer.h"
#include "sim/drive/DrivePtyServer.h"
#include "sim/drive/DriveRegisters.h"
#include "sim/drive/DriveSimulator.h"
#include "tests/sim/drive/SimTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace vcom;
using drivesim::Status;

// The mnemonics of a descriptor file's item sections, read line by line
// apart from the model's reader.
std::vector<std::string> ItemMnemonics(const std::string& file)
{
    std::ifstream in(testsupport::SourcePath("data/DESCRIP/GRU100/" + file), std::ios::binary);
    std::vector<std::string> names;
    bool inItem = false;
    for (std::string line; std::getline(in, line);) {
        line = win::Trim(line);
        if (line.starts_with('['))
            inItem = line.starts_with("[ITEM_");
        else if (inItem && line.starts_with("Mnemonic="))
            names.push_back(win::Trim(line.substr(9)));
    }
    return names;
}

// The program's map of names to registers: the fixed names, then every
// item of the descriptor at its Modbus identifier + 1, (length + 1) / 2
// registers. Built from the program's own load of the descriptor.
class ProgramNameMap {
public:
    explicit ProgramNameMap(const NvDriveInfo& drive)
    {
        auto add = [this](const std::string& name, const CItemRegulador& item, int length, bool text) {
            std::optional<uint32_t> id = win::ParseUnsigned(win::Trim(item.GetIDModbus()));
            if (id && !entries_.contains(name))
                entries_[name] = {text ? 1 : 0, std::max(1, (length + 1) / 2), static_cast<int>(*id) + 1};
        };
        for (const auto& [name, entry] : kFixed)
            entries_[name] = entry;
        for (int g = 0; const CGrupo* group = drive.m_Groups.GetGroupAt(g); ++g) {
            auto nameOf = [group](const CData& item) {
                return std::string{group->GetLetter(), item.GetKindLetter()} + win::FormatUnsigned(item.GetNumber());
            };
            for (int i = 0; const CParametro* p = group->GetParameterAt(i); ++i)
                add(nameOf(*p), *p, p->GetLength(), p->GetDataType() == 1);
            for (int i = 0; const CVariable* v = group->GetVariableAt(i); ++i)
                add(nameOf(*v), *v, v->GetLength(), v->GetDataType() == 1);
        }
        for (int i = 0; const CVariable* v = drive.m_Variables.GetAt(i); ++i)
            add(v->GetName(), *v, v->GetLength(), v->GetDataType() == 1);
        for (int i = 0; const CComando* c = drive.m_Commands.GetAt(i); ++i)
            add(c->GetMnemonic(), *c, 2, false);
    }

    const std::map<std::string, ModbusMapEntry>& Entries() const { return entries_; }

    ModbusCallback Callback() const
    {
        return ModbusCallback{[this](int, const char* name, ModbusMapEntry* entry) {
                                  auto it = entries_.find(name);
                                  if (it == entries_.end())
                                      return -1;
                                  *entry = it->second;
                                  return 0;
                              },
                              0};
    }

private:
    static inline const std::map<std::string, ModbusMapEntry> kFixed{
        {"GV2", {1, 13, 61}},   {"GV9", {1, 8, 281}},   {"GP5", {0, 1, 9602}},
        {"AA1", {0, 2, 8195}}, {"AA6", {0, 2, 8205}}, {"HV5", {0, 1, 8784}},
    };
    std::map<std::string, ModbusMapEntry> entries_;
};

class GruDrive : public ::testing::Test {
protected:
    // The simulator alone has no program to register the items reader: the
    // drive registers the model's own when it loads.
    void SetUp() override
    {
        RegisterItemsFileReader(nullptr);
        profile_ = simtest::Profile("gru");
    }

    drivesim::DriveProfile profile_;
};

TEST_F(GruDrive, ProfileLoadsEveryItemWithTheOverlay)
{
    EXPECT_EQ(profile_.descriptorFolder, "GRU100");
    EXPECT_EQ(profile_.protocol, drivesim::kProtocolModbusRtu);
    EXPECT_EQ(profile_.node, 1);
    EXPECT_EQ(profile_.bauds, std::vector<uint32_t>{19200});
    std::unique_ptr<drivesim::DriveModel> model = simtest::Model(profile_);
    ASSERT_TRUE(model);
    EXPECT_NE(GetItemsFileReader(), nullptr);

    // Every item of the main file answers, a parameter with sets in each set.
    std::vector<std::string> names = ItemMnemonics("descriptor.cfg");
    ASSERT_EQ(names.size(), 115u);
    const std::set<std::string> withSets{"CP20", "NP1", "NP2", "PP1", "PP2", "SP1", "SP2"};
    std::string value;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(model->Read(name, value), Status::Done);
        if (withSets.contains(name)) {
            EXPECT_EQ(model->Read(name + ".7", value), Status::Done);
        }
    }
    // The overlay's own item has no main section, so the drive lacks it.
    EXPECT_EQ(ItemMnemonics("descriptorEx.cfg").back(), "SP99");
    EXPECT_EQ(model->Read("SP99", value), Status::UnknownName);

    // Overlay ranges: SP1 up to 8000 (main file 5000), SP60 up to 2000 (1000).
    ASSERT_EQ(model->Read("SP1.7", value), Status::Done);
    EXPECT_EQ(value, "7999");
    EXPECT_EQ(model->Write("SP60", "1500"), Status::Done);
    EXPECT_EQ(model->Write("SP60", "2001"), Status::ValueRefused);
    EXPECT_EQ(model->Write("SP1", "8001"), Status::ValueRefused);
    // The other overlay keys, in the drive's descriptor.
    const NvDriveInfo& drive = model->Descriptor();
    const CParametro* np4 = drive.m_Groups.FindGroup('N')->FindParameter(4);
    ASSERT_NE(np4, nullptr);
    EXPECT_EQ(np4->GetName(), "Reversal backlash");
    const CParametro* dp4 = drive.m_Groups.FindGroup('D')->FindParameter(4);
    ASSERT_NE(dp4, nullptr);
    EXPECT_FALSE(dp4->IsVisible());

    // Start values of the profile, per set where it says so.
    const std::pair<const char*, const char*> starts[] = {
        {"GV2", "V01.00"}, {"GV9", "GRU-M1-2-04"}, {"GP5", "100"},     {"GV7", "5817"},
        {"AP3", "750"},    {"PP5", "-2000000"},    {"MP1", "MQG22.30A"}, {"SP1.0", "300"},
        {"SP1.3", "450"},  {"SP1.4", "300"},       {"CP20.2", "1250"}, {"RG1", "-77"},
    };
    for (const auto& [name, expected] : starts) {
        SCOPED_TRACE(name);
        ASSERT_EQ(model->Read(name, value), Status::Done);
        EXPECT_EQ(value, expected);
    }
    EXPECT_EQ(model->AccessLevel(), 0);
}

// Numbers by the item's sign from one or two registers, high word first.
int64_t RegistersAsNumber(const std::vector<uint16_t>& registers, bool isSigned)
{
    if (registers.size() == 1)
        return isSigned ? int64_t{static_cast<int16_t>(registers[0])} : int64_t{registers[0]};
    uint32_t word = (uint32_t{registers[0]} << 16) | registers[1];
    return isSigned ? int64_t{static_cast<int32_t>(word)} : int64_t{word};
}

TEST_F(GruDrive, EveryItemSitsWhereTheProgramMapsIt)
{
    std::unique_ptr<drivesim::DriveModel> model = simtest::Model(profile_);
    ASSERT_TRUE(model);
    std::unique_ptr<NvDriveInfo> program = simtest::ProgramSideDrive(profile_);
    ProgramNameMap map(*program);
    drivesim::DriveRegisters registers(*model);

    // The program's descriptor: every item with an identifier, none sharing
    // a register with another.
    ASSERT_GE(map.Entries().size(), 114u);
    std::map<int, std::string> owner;
    for (const auto& [name, entry] : map.Entries()) {
        for (int r = entry.address; r < entry.address + entry.registers; ++r) {
            auto [it, added] = owner.emplace(r, name);
            EXPECT_TRUE(added) << name << " and " << it->second << " at " << r;
        }
    }

    for (const auto& [name, entry] : map.Entries()) {
        SCOPED_TRACE(name);
        std::string value;
        if (model->Read(name, value) != Status::Done)
            continue;  // AA6 is fixed in the map, and no drive's item here
        const uint16_t first = static_cast<uint16_t>(entry.address - 1);
        EXPECT_EQ(registers.NameAt(first), name);
        EXPECT_EQ(registers.NameAt(static_cast<uint16_t>(first + entry.registers - 1)), name);
        EXPECT_NE(registers.NameAt(static_cast<uint16_t>(first + entry.registers)), name);

        std::vector<uint16_t> words;
        ASSERT_EQ(registers.Read(first, static_cast<uint16_t>(entry.registers), words), std::nullopt);
        ASSERT_EQ(words.size(), static_cast<size_t>(entry.registers));
        if (entry.dataType == modbus::kTextType) {
            EXPECT_EQ(modbus::RegistersToText(words), value);
            continue;
        }
        const CData* item = program->m_Groups.FindAnyItem(name);
        const bool isSigned = item ? item->IsSigned() : true;
        EXPECT_EQ(RegistersAsNumber(words, isSigned), win::ParseInt64(value).value_or(-1)) << value;
    }

    // A parameter's sets at the set stride, each its own value.
    const ModbusMapEntry sp1 = map.Entries().at("SP1");
    for (int set = 0; set <= modbus::kMaxSet; ++set) {
        SCOPED_TRACE(set);
        std::string value;
        ASSERT_EQ(model->Read("SP1." + win::FormatInt(set), value), Status::Done);
        std::vector<uint16_t> words;
        const uint16_t address = static_cast<uint16_t>(sp1.address - 1 + set * modbus::kModbusSetStride);
        ASSERT_EQ(registers.Read(address, 1, words), std::nullopt);
        EXPECT_EQ(win::FormatUnsigned(words.at(0)), value);
    }
}

// ---------------------------------------------------------------- library

struct Route {
    const char* name;
    bool overPty;
};

void PrintTo(const Route& route, std::ostream* out)
{
    *out << route.name;
}

constexpr Route kRoutes[] = {{"InProcess", false}, {"OverPty", true}};

// Port 1 leads to the GRU, in process or over a pseudo-terminal; the link
// is open with the program's name map.
class GruLink : public ::testing::TestWithParam<Route> {
protected:
    void SetUp() override
    {
        RegisterDefaultItemsFileReader();
        win::SetProgramFolder(home_.Path());
        registry_ = drivesim::SimulatorRegistry::Create(testsupport::SourcePath("sim/profiles"),
                                                        testsupport::SourcePath("data"));
        SetSimulatorPeerFactory(registry_->PeerFactory());
        std::string error;
        sim_ = registry_->Get("gru", &error);
        ASSERT_TRUE(sim_) << error;
        std::string target = "sim:gru";
        if (GetParam().overPty) {
            ASSERT_EQ(server_.Start(sim_), serial::SerialError::Ok);
            target = server_.PortPath();
        }
        home_.Write("Config/ports.ini", "[PORTS]\r\n1=" + target + "\r\n");

        program_ = simtest::ProgramSideDrive(simtest::Profile("gru"));
        win::SetProgramFolder(home_.Path());
        map_ = std::make_unique<ProgramNameMap>(*program_);
        callback_ = map_->Callback();
        ASSERT_EQ(DRIVE_OpenMODBUS(1, 19200, kModeFullDuplex, kModbusRtuFlag, 1, &handle_), kOk);
        ASSERT_EQ(DRIVE_SetCallback(handle_, &callback_), kOk);
    }

    void TearDown() override
    {
        if (handle_ != 0)
            VCOM_Close(handle_);
        server_.Stop();
        SetSimulatorPeerFactory({});
        win::SetProgramFolder("");
    }

    std::string Read(const char* name)
    {
        std::string value;
        int code = VCOM_ReadVar(handle_, name, value);
        return code == kOk ? value : "error " + win::FormatInt(code);
    }

    std::string DriveValue(const std::string& name)
    {
        std::string value;
        sim_->With([&](drivesim::DriveModel& model) {
            if (model.Read(name, value) != Status::Done)
                value = "unknown";
        });
        return value;
    }

    testsupport::TempDir home_;
    std::shared_ptr<drivesim::SimulatorRegistry> registry_;
    std::shared_ptr<drivesim::DriveSimulator> sim_;
    drivesim::DrivePtyServer server_;
    std::unique_ptr<NvDriveInfo> program_;
    std::unique_ptr<ProgramNameMap> map_;
    ModbusCallback callback_;
    int handle_ = 0;
};

TEST_P(GruLink, ConnectReadsWhatTheProgramExpects)
{
    // The identification as the version texts read it, the reference that
    // names the family, the digits of the folder GRU + GP5.
    EXPECT_TRUE(Read("GV2").starts_with("V01.00"));
    EXPECT_NE(Read("GV9").find("GRU"), std::string::npos);
    EXPECT_EQ(Read("GP5"), "100");
    EXPECT_EQ(VersionFolderFor(FamilyGRU, Read("GP5")), "GRU100");
    EXPECT_EQ(Read("RV7"), "GRU-M1 power stage, resolver");
    // No GV8 in the folder: the program reads the access code GV7.
    EXPECT_EQ(program_->m_Groups.FindAnyItem("GV8"), nullptr);
    EXPECT_EQ(Read("GV7"), "5817");

    ASSERT_EQ(VCOM_WriteVar(handle_, "GV7", "6293"), kOk);
    sim_->With([](drivesim::DriveModel& model) { EXPECT_EQ(model.AccessLevel(), 1); });
    ASSERT_EQ(VCOM_WriteVar(handle_, "GV7", "5817"), kOk);
    sim_->With([](drivesim::DriveModel& model) { EXPECT_EQ(model.AccessLevel(), 0); });
    EXPECT_EQ(Read("GV7"), "5817");
    // A code of no level is refused and the level stays.
    EXPECT_EQ(VCOM_WriteVar(handle_, "GV7", "1234"), kRefusedValue);
    sim_->With([](drivesim::DriveModel& model) { EXPECT_EQ(model.AccessLevel(), 0); });
}

TEST_P(GruLink, ParametersOfEveryLengthReadAndWritten)
{
    struct Case {
        const char* name;
        const char* start;
        const char* written;
    };
    const Case cases[] = {
        {"AP3", "750", "9000"},                         // one register, unsigned
        {"PP7", "-250", "-3000"},                       // one register, signed
        {"NP3", "123456", "1000000"},                   // two registers
        {"PP5", "-2000000", "-2147483648"},             // two registers, signed
        {"OP3", "CV3", "TV1"},                          // text of 4 registers
        {"MP1", "MQG22.30A", "MQG40.20B-01"},           // text of 6, filled
        {"GP7", "CELL 3 LEFT", "CELL 12 RIGHT"},        // text of 8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.name), c.start);
        ASSERT_EQ(VCOM_WriteVar(handle_, c.name, c.written), kOk);
        EXPECT_EQ(Read(c.name), c.written);
        EXPECT_EQ(DriveValue(c.name), c.written);
    }
    // The neighbours of a two-register value and of a text are untouched.
    EXPECT_EQ(Read("NP4"), "0");
    EXPECT_EQ(Read("OP4"), "0");
    EXPECT_EQ(DriveValue("MP2"), "0");
}

TEST_P(GruLink, ParameterWithSetsReadPerSet)
{
    const char* const start[] = {"300", "300", "300", "450", "300", "300", "300", "7999"};
    for (int set = 0; set <= modbus::kMaxSet; ++set) {
        std::string name = "SP1." + win::FormatInt(set);
        EXPECT_EQ(Read(name.c_str()), start[set]) << name;
    }
    EXPECT_EQ(Read("SP1"), "300");  // no suffix: set 0
    ASSERT_EQ(VCOM_WriteVar(handle_, "SP1.5", "1234"), kOk);
    EXPECT_EQ(DriveValue("SP1.5"), "1234");
    EXPECT_EQ(DriveValue("SP1.4"), "300");
    EXPECT_EQ(DriveValue("SP1.6"), "300");
    EXPECT_EQ(Read("CP20.2"), "1250");
    EXPECT_EQ(Read("CP20.3"), "1400");
    // Two-register values with sets.
    ASSERT_EQ(VCOM_WriteVar(handle_, "NP1.7", "65535"), kOk);
    EXPECT_EQ(Read("NP1.7"), "65535");
    EXPECT_EQ(Read("NP1.6"), "1");
}

TEST_P(GruLink, RefusalsGiveTheLibrarysCodes)
{
    struct Case {
        const char* what;
        const char* name;
        const char* value;  // null: a read
        int expected;
    };
    const Case cases[] = {
        {"above the range", "CP1", "10001", kRefusedValue},
        {"below the range", "CP2", "0", kRefusedValue},
        {"above the overlay's range", "SP1.2", "8001", kRefusedValue},
        {"read-only parameter", "GP5", "200", kRefusedValue},
        {"read-only variable", "DV31", "1", kRefusedValue},
        {"read-only text", "GV9", "OTHER", kRefusedValue},
        {"no 16-bit number", "AP3", "70000", kRefusedValue},
        {"not a number", "PP7", "12a", kRefusedValue},
        {"text longer than its registers", "OP3", "ABCDEFGHI", kRefusedValue},
        {"no such item", "XP999", "1", kRefusedName},
        {"item of the overlay alone", "SP99", nullptr, kRefusedName},
        {"no such set", "SP1.8", nullptr, kRefusedName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string value = "stale";
        if (c.value) {
            EXPECT_EQ(VCOM_WriteVar(handle_, c.name, c.value), c.expected);
        } else {
            EXPECT_EQ(VCOM_ReadVar(handle_, c.name, value), c.expected);
            EXPECT_EQ(value, "");
        }
    }
    // Nothing refused changed the drive.
    EXPECT_EQ(DriveValue("CP1"), "0");
    EXPECT_EQ(DriveValue("CP2"), "1");
    EXPECT_EQ(DriveValue("SP1.2"), "300");
    EXPECT_EQ(DriveValue("GP5"), "100");
    EXPECT_EQ(DriveValue("AP3"), "750");
    EXPECT_EQ(DriveValue("OP3"), "CV3");
}

// ---------------------------------------------------------------- program

// The program in a process of its own, which registers no items reader.
TEST(GruProgram, ServesTheProfileOnItsLink)
{
    std::string program = simtest::DrivesimProgram();
    if (program.empty())
        GTEST_SKIP() << "tarvik-drivesim is not built beside the tests";
    testsupport::TempDir dir;
    const std::string link = dir / "gru.link";
    const std::string log = dir / "out.txt";
    bool linked = false;
    pid_t child = simtest::StartDrivesim(program, simtest::ProfilePath("gru"), link, log, {}, &linked);
    ASSERT_GT(child, 0);
    std::string value;
    int code = -1;
    if (linked) {
        win::SetProgramFolder(dir.Path());
        dir.Write("Config/ports.ini", "[PORTS]\r\n1=" + link + "\r\n");
        // The fixed names need no descriptor on the program's side.
        ModbusCallback callback{[](int, const char* name, ModbusMapEntry* entry) {
                                    if (std::string(name) != "GV9")
                                        return -1;
                                    *entry = {modbus::kTextType, 8, 281};
                                    return 0;
                                },
                                0};
        int handle = 0;
        if (DRIVE_OpenMODBUS(1, 19200, kModeFullDuplex, kModbusRtuFlag, 1, &handle) == kOk) {
            DRIVE_SetCallback(handle, &callback);
            code = VCOM_ReadVar(handle, "GV9", value);
            VCOM_Close(handle);
        }
        win::SetProgramFolder("");
    }
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string text = simtest::ReadWholeFile(log);
    ASSERT_TRUE(linked) << text;
    EXPECT_EQ(code, kOk);
    EXPECT_EQ(value, "GRU-M1-2-04");
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
}

std::string RouteName(const ::testing::TestParamInfo<Route>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Simulator, GruLink, ::testing::ValuesIn(kRoutes), RouteName);

}  // namespace
