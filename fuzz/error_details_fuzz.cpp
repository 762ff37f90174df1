// Arbitrary bytes as the value of an error's detail variable, formatted as
// the detail of 500, 502 (each drive kind), 504, 508 and a logic error.
// Besides not crashing: one line per detail, or one per logic record that
// names a known text, and at most one box.
#include <cstdint>
#include <string>
#include <string_view>

#include "setup/model/CErrorGroup.h"
#include "setup/model/CGrupo.h"
#include "setup/model/DriveFamily.h"
#include "setup/monitor/ErrorReports.h"

#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::Require;

struct NoDrive : ErrorDriveAccess {
    int ReadVar(int, const std::string&, std::string&) override { return 5; }
    int WriteVar(int, const std::string&, const std::string&) override { return 5; }
    int ReadDomainText(int, const std::string&, std::string&) override { return 5; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string value(reinterpret_cast<const char*>(data), size);
    static CErrorGroupList* groups = [] {
        auto* list = new CErrorGroupList;
        list->AddGroupLine("E500,E500,500,4");
        list->AddEntryLine("E500,0,0,500,Parameters");
        list->AddEntryLine("E500,0,2,502,Range");
        list->AddEntryLine("E500,0,4,504,Refused");
        list->AddEntryLine("E500,0,8,508,Unknown");
        list->AddGroupLine("PLC,PLC,300,1");
        list->AddEntryLine("PLC,0,0,300,Logic");
        return list;
    }();
    static CGroupList* items = [] {
        auto* list = new CGroupList;
        list->AddItemLine(false, "0602", "AP1,1,32769,2,2,1,0,0,0,0,2,1,0,0,65535");
        list->AddItemLine(false, "0602", "PP112,1,33969,2,2,1,1,1,0,0,4,-10000,0,0,99999999");
        return list;
    }();
    static const PlcErrorTexts plcTexts = {{1, "One"}, {10, "Ten"}};
    static const PlcErrorRanges plcRanges = {{300, {1, 10}}};
    NoDrive drive;
    const auto texts = [](TextRef) { return std::string("t"); };
    for (int kind = 0; kind < 4; ++kind) {
        ErrorDriveFacts facts;
        facts.errorGroups = groups;
        facts.groups = items;
        facts.plcTexts = &plcTexts;
        facts.plcRanges = &plcRanges;
        facts.isMcFamily = kind == 1;
        facts.family = kind == 2 ? FamilyZAL : FamilyKEL;
        facts.softwareVersion = kind == 3 ? "V04.00" : "V06.02";
        for (int code : {500, 502, 504, 508, 300}) {
            int boxes = 0;
            ActiveErrorPage page(facts, drive, texts, [&](int, const std::string&) { ++boxes; });
            page.FormatErrorDetail(code, value, "plain");
            Require(boxes <= 1);
            if (code == 300)
                Require(!page.Lines().empty() && page.Lines().size() <= size / 8 + 1);
            else
                Require(page.Lines().size() == 1);
        }
    }
    return 0;
}
