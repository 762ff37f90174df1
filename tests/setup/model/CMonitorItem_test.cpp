#include "setup/model/CMonitorItem.h"

#include "setup/model/CData.h"
#include "setup/model/CVariable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

DataFields Fields(int32_t scale, uint16_t length, bool isSigned)
{
    DataFields f;
    f.number = 7;
    f.scale = scale;
    f.length = length;
    f.isSigned = isSigned;
    return f;
}

TEST(MonitorItem, DefaultsCopyAndSet)
{
    CMonitorItem entry;
    EXPECT_EQ(entry.GetAxis(), 1);
    EXPECT_EQ(entry.GetMnemonic(), "");
    EXPECT_EQ(entry.GetItem(), nullptr);
    EXPECT_EQ(entry.GetKind(), 2);

    CVVariable variable(Fields(1, 2, false), "0", "100");
    entry.Set("SV7", &variable, 1, 3);
    CMonitorItem copy(entry);
    EXPECT_EQ(copy.GetMnemonic(), "SV7");
    EXPECT_EQ(copy.GetItem(), &variable);
    EXPECT_EQ(copy.GetKind(), 1);
    EXPECT_EQ(copy.GetAxis(), 3);
}

TEST(MonitorItem, FormatValue)
{
    CVVariable scaled(Fields(-100, 2, true), "-30000", "30000");
    CBVariable bits(Fields(1, 1, false));
    CData notAVariable(Fields(-100, 2, true));

    struct Case { const char* name; CItemRegulador* item; int32_t kind; std::string raw; std::string shown; };
    const Case cases[] = {
        {"kind 1 scales", &scaled, 1, "1234", "12.34"},
        {"kind 1 trims first", &scaled, 1, " \t-250 \r\n", "-2.5"},
        {"kind 1 bit field", &bits, 1, "5", "00000101"},
        {"kind 2 trims only", &scaled, 2, "  1234  ", "1234"},
        {"kind 2 without item", nullptr, 2, " 17 ", "17"},
        {"kind 1 without item", nullptr, 1, "1234", ""},
        {"kind 1 item is no variable", &notAVariable, 1, " 1234 ", "1234"},
        {"empty text", &scaled, 2, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMonitorItem entry;
        entry.Set("SV7", c.item, c.kind, 1);
        EXPECT_EQ(entry.FormatValue(c.raw), c.shown);
    }
}

}  // namespace
