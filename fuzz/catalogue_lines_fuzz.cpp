// Arbitrary file bytes through the catalogue readers: error groups, text
// catalogue and warning texts, motor catalogue, hardware references, symbol
// and define files. Besides not crashing, each checks what it promises:
// bounded entry access, lookups that find what was added, one motor per
// line, a hardware decode that depends on the reference alone, and loaders
// that read a file exactly as its lines fed one by one.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/textfile.h"
#include "setup/model/CErrorGroup.h"
#include "setup/model/CHardware.h"
#include "setup/model/CMensaje.h"
#include "setup/model/CMotor.h"
#include "setup/model/Helpers.h"
#include "setup/model/NvMicroAddressList.h"

#include "fuzz/FuzzSupport.h"

namespace {


using fuzzsupport::Require;

// One scratch file for the whole run.
class Scratch : public fuzzsupport::Scratch {
public:
    Scratch() : fuzzsupport::Scratch("catalogue", "lines.txt") {}
};

void CheckErrorGroups(const std::vector<std::string>& lines)
{
    // Routed as the language loader routes an error file.
    CErrorGroupList groups;
    for (const std::string& line : lines) {
        if (line.find(';') != std::string::npos || line.find(',') == std::string::npos)
            continue;
        if (std::count(line.begin(), line.end(), ',') == 3)
            groups.AddGroupLine(line);
        else
            groups.AddEntryLine(line);
    }
    Require(groups.GetAt(-1) == nullptr && groups.GetAt(groups.GetCount()) == nullptr);
    for (int g = 0; g < groups.GetCount(); ++g) {
        const CErrorGroup* group = groups.GetAt(g);
        Require(group != nullptr);
        int count = group->GetEntryCount();
        Require(count >= 0 && count <= CErrorGroup::kMaxEntries);
        Require(group->GetEntryNumber(-1) == -1 && group->GetEntryNumber(count) == -1);
        Require(group->GetEntryCode(count) == 0 && group->GetEntryText(-1).empty());
        Require(groups.FindByName(group->GetName()) != nullptr);
        for (int i = 0; i < std::min(count, 64); ++i) {
            uint16_t code = group->GetEntryCode(i);
            const CErrorGroup* byCode = groups.FindByCode(code);
            Require(byCode != nullptr && byCode->HasCode(code));
            // The lowest entry of the code has the text GetTextOfCode gives.
            int lowest = 0;
            while (group->GetEntryCode(lowest) != code)
                ++lowest;
            Require(group->GetTextOfCode(code) == group->GetEntryText(lowest));
        }
    }
}

void CheckTexts(const std::vector<std::string>& lines)
{
    CListaGruposMensajes catalogue;
    CGrupoMensajes warnings;
    for (const std::string& line : lines) {
        catalogue.AddLine(line);
        std::string rest = line;
        uint16_t number = TextToUShort(GetNextToken(rest, ','), 10);
        const CGrupoMensajes* group = catalogue.FindGroup(number);
        Require(group != nullptr && !group->IsEmpty());
        // A text added later never replaces one of the same id.
        std::string idRest = rest;
        uint16_t id = TextToUShort(GetNextToken(idRest, ','), 10);
        std::string first = group->GetText(id);
        catalogue.AddLine(line);
        Require(catalogue.FindGroup(number)->GetText(id) == first);

        warnings.AddLine(line);
    }
    Require(catalogue.GetCount() <= static_cast<int>(lines.size()));
    Require(warnings.GetTexts().GetCount() == static_cast<int>(lines.size()));
    for (int i = 0; i < catalogue.GetCount(); ++i)
        Require(catalogue.FindGroup(catalogue.GetAt(i)->GetNumber()) == catalogue.GetAt(i));
}

void CheckMotors(const std::vector<std::string>& lines)
{
    CMotorList motors;
    int added = 0;
    for (const std::string& line : lines) {
        motors.AddLine(line);
        motors.AddMotor(line, static_cast<int>(line.size() % 3));
        added += 2;
        Require(motors.GetCount(0) + motors.GetCount(1) == added);
    }
    for (int kind = 0; kind < 2; ++kind) {
        for (int i = 0; i < motors.GetCount(kind); ++i) {
            const CMotor* m = motors.GetMotorOfKindAt(i, kind);
            Require(m != nullptr);
            Require(motors.FindMotorOfKind(m->GetCode(), kind) != nullptr);
            Require(!m->GetTorqueText().empty() && !m->GetPowerText().empty());
            Require(m->GetSpeed1Text() == std::to_string(m->GetSpeed1()));
        }
        Require(motors.GetMotorOfKindAt(motors.GetCount(kind), kind) == nullptr);
    }
}

void CheckHardware(const std::vector<std::string>& lines)
{
    CHardware used;
    for (const std::string& line : lines) {
        used.SetReference(line);
        CHardware fresh;
        fresh.SetReference(line);
        for (int i = -1; i <= CHardware::kValueCount; ++i)
            Require(used.GetValue(i) == fresh.GetValue(i));
        Require(used.GetValue(1) <= 9 && used.GetValue(7) <= 2 && used.GetValue(8) <= 1);
        Require(used.GetValue(9) == 2 && used.GetReference() == line);
    }
}

bool SameSymbols(const NvMicroAddressList& a, const NvMicroAddressList& b)
{
    if (a.GetCount() != b.GetCount())
        return false;
    for (int i = 0; i < a.GetCount(); ++i)
        if (a.GetAt(i)->name != b.GetAt(i)->name || a.GetAt(i)->address != b.GetAt(i)->address)
            return false;
    return true;
}

void CheckSymbols(const std::string& path, const std::vector<std::string>& lines)
{
    NvMicroAddressList symbols;
    NvMicroAddressList defines;
    NvMicroAddressList::DefineBases bases;
    for (const std::string& line : lines) {
        int before = symbols.GetCount();
        Require(symbols.AddSymbolLine(line) == (symbols.GetCount() == before + 1));
        before = defines.GetCount();
        Require(defines.AddDefineLine(line, bases) == (defines.GetCount() == before + 1));
    }
    for (int i = 0; i < symbols.GetCount(); ++i)
        Require(!symbols.GetAt(i)->name.empty());

    NvMicroAddressList loaded;
    loaded.Add({1, "stale"});
    Require(loaded.LoadSymbolFile(path) == 0 && SameSymbols(loaded, symbols));
    Require(loaded.LoadDefineFile(path) == 0 && SameSymbols(loaded, defines));
    std::vector<std::string> names;
    Require(loaded.GetNames(names) == 0 && static_cast<int>(names.size()) == loaded.GetCount());
}

Scratch& TheScratch()
{
    static Scratch scratch;
    return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = TheScratch().Write(data, size);
    std::optional<std::vector<std::string>> lines = win::ReadLines(path);
    Require(lines.has_value());

    CheckErrorGroups(*lines);
    CheckTexts(*lines);
    CheckMotors(*lines);
    CheckHardware(*lines);
    CheckSymbols(path, *lines);
    return 0;
}
