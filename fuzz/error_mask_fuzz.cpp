// Arbitrary bytes as the drive's DP1 text and an error number (the first
// two bytes). Besides not crashing: a bit is read only inside the text and
// from a hexadecimal digit; a write changes at most that one character and
// reads back as written; a page over the text writes nothing when the text
// is not all hexadecimal digits.
#include <cstdint>
#include <string>

#include "setup/model/CErrorGroup.h"
#include "setup/monitor/ErrorMask.h"
#include "setup/monitor/ErrorReports.h"

#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::Require;

struct Mask : ErrorDriveAccess {
    std::string value;
    int writes = 0;
    int ReadVar(int, const std::string&, std::string& out) override
    {
        out = value;
        return 0;
    }
    int WriteVar(int, const std::string&, const std::string& in) override
    {
        ++writes;
        value = in;
        return 0;
    }
    int ReadDomainText(int, const std::string&, std::string&) override { return 5; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int error = data[0] << 8 | data[1];
    const std::string mask(reinterpret_cast<const char*>(data + 2), size - 2);
    const int state = ReadMaskBit(mask, error);
    const MaskBit place = MaskBitOf(error);
    if (state >= 0)
        Require(place.index >= 0 && place.index < static_cast<int>(mask.size()));
    for (bool set : {true, false}) {
        std::string written = mask;
        Require(WriteMaskBit(written, error, set) == (state >= 0));
        Require(written.size() == mask.size());
        int changed = 0;
        for (size_t i = 0; i < mask.size(); ++i)
            changed += written[i] != mask[i];
        Require(changed <= 1);
        if (state >= 0)
            Require(ReadMaskBit(written, error) == (set ? 1 : 0));
    }

    static CErrorGroupList* groups = [] {
        auto* list = new CErrorGroupList;
        list->AddGroupLine("A,A,0,3");
        list->AddEntryLine("A,0,0,0,Zero");
        list->AddEntryLine("A,0,31,31,Last");
        list->AddEntryLine("A,0,40,40,Outside");
        return list;
    }();
    Mask drive;
    drive.value = mask;
    ErrorMaskPage page(0, groups, drive, nullptr);
    page.Activate(1);
    for (int i = 0; i < static_cast<int>(page.Lines().size()); ++i)
        page.SetChecked(i, !page.Lines()[static_cast<size_t>(i)].checked);
    const bool written = page.WriteMask(nullptr);
    Require(written == (drive.writes == 1));
    if (!IsMaskText(page.Mask()))
        Require(drive.writes == 0);
    return 0;
}
