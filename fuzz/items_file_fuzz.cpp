// Reads any bytes as a descriptor.cfg, alone and with itself as overlay. A
// failure always names what failed; when the item sections have distinct
// names, the file overlaid with itself reads exactly as the file alone
// (every key, the axis and spindle flags included, comes back the same);
// group letters stay unique and listed values stay within their bound.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/model/ItemsFile.h"
#include "setup/model/CData.h"
#include "setup/model/CIniFile.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/model/ParameterKinds.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void Describe(const CData& item, std::vector<std::string>& out)
{
    out.push_back(std::string(1, item.GetKindLetter()) + win::FormatUnsigned(item.GetNumber()) + "|" +
                  item.GetName() + "|" + item.GetDescription() + "|" + item.GetUnits() + "|" +
                  item.GetIDModbus() + "|" + win::FormatInt(item.GetDriveKindMask()) + "|" +
                  win::FormatInt(item.GetMotorKind()) + "|" + (item.IsVisible() ? "v" : "h") + "|" +
                  win::FormatInt(item.GetAccessLevel()) + "|" + win::FormatInt(item.GetScale()));
    if (const auto* numeric = dynamic_cast<const CVParameter*>(&item)) {
        Check(numeric->GetEnumCount() <= kMaxListedValues);
        out.back() += "|" + win::FormatUnsigned(numeric->GetMaximum()) + "|" + win::FormatInt(numeric->GetEnumCount());
    }
}

std::vector<std::string> Summary(const NvDriveInfo& drive)
{
    std::vector<std::string> out;
    std::set<char> letters;
    for (int g = 0; g < drive.m_Groups.GetGroupCount(); ++g) {
        const CGrupo* group = drive.m_Groups.GetGroupAt(g);
        Check(letters.insert(group->GetLetter()).second);
        out.push_back(std::string("G") + group->GetLetter() + group->GetName());
        for (int i = 0; i < group->GetParameterCount(3, 3); ++i)
            Describe(*group->GetParameterAt(i), out);
        for (int i = 0; i < group->GetVariableCount(3, 3); ++i)
            Describe(*group->GetVariableAt(i), out);
    }
    for (int i = 0; i < drive.m_Commands.GetCount(); ++i) {
        const CComando* command = drive.m_Commands.GetAt(i);
        out.push_back("C" + command->GetMnemonic() + "|" + command->GetDescription() + "|" +
                      win::FormatUnsigned(command->GetCommandDelay()));
    }
    for (int i = 0; i < drive.m_Variables.GetSize(); ++i)
        Describe(*drive.m_Variables.GetAt(i), out);
    return out;
}

bool ItemNamesDistinct(const CIniFile& ini)
{
    std::set<std::string> names;
    for (const CIniLine* line = ini.GetFirstSection(); line; line = ini.GetNextSection(line)) {
        const std::string name = win::AsciiUpper(ItemsSectionName(ini.GetLineText(line)));
        if (name.find("ITEM_") != std::string::npos && !names.insert(name).second)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CIniFile ini;
    if (!ini.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;

    NvDriveInfo alone;
    const ItemsFileResult read = ReadItemsIni(alone, ini, nullptr, "ENGLISH");
    Check(read.ok == read.Describe().empty());
    Check(read.ok || !read.reason.empty());
    const std::vector<std::string> aloneSummary = Summary(alone);

    NvDriveInfo merged;
    const ItemsFileResult overlaid = ReadItemsIni(merged, ini, &ini, "ENGLISH");
    Check(overlaid.ok == overlaid.Describe().empty());
    const std::vector<std::string> mergedSummary = Summary(merged);
    if (ItemNamesDistinct(ini)) {
        Check(overlaid.ok == read.ok);
        Check(overlaid.Describe() == read.Describe());
        Check(overlaid.dropped == read.dropped);
        Check(mergedSummary == aloneSummary);
    }

    NvDriveInfo spanish;
    ReadItemsIni(spanish, ini, nullptr, "CASTELLANO");
    Summary(spanish);
    return 0;
}
