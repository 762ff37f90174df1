// Text forms of mode, event and successor, and the position units.
#include "setup/motion/table/TableTexts.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

TEST(TableTexts, ModesRoundTripAndOthersAreRefused)
{
    const struct {
        int mode;
        const char* text;
    } modes[] = {{-1, ""}, {1, "ABSOLUTE"}, {2, "INCREMENTAL"}, {3, "+INFINITE"}, {4, "-INFINITE"}, {5, "STOP"}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        std::string text = "junk";
        EXPECT_EQ(ModeToText(m.mode, &text), 1);
        EXPECT_EQ(text, m.text);
        int mode = 99;
        EXPECT_EQ(TextToMode(text, &mode), 1);
        EXPECT_EQ(mode, m.mode);
    }
    for (int mode : {0, 6, -2}) {
        std::string text = "junk";
        EXPECT_EQ(ModeToText(mode, &text), 0) << mode;
        EXPECT_EQ(text, "") << mode;
    }
    for (const char* text : {"absolute", "-", " STOP", "STOP ", "INFINITE"}) {
        int mode = 42;
        EXPECT_EQ(TextToMode(text, &mode), 0) << text;
        EXPECT_EQ(mode, 42) << text;
    }
}

TEST(TableTexts, EventsRoundTripAndOthersAreRefused)
{
    const char* events[] = {"NONE", "INRPOS", "INTPOS", "INBAND", "ACTSPEED", "NEXTSPEED"};
    for (int event = 0; event < 6; ++event) {
        std::string text;
        EXPECT_EQ(EventToText(event, &text), 1);
        EXPECT_EQ(text, events[event]);
        int back = -5;
        EXPECT_EQ(TextToEvent(text, &back), 1);
        EXPECT_EQ(back, event);
    }
    std::string text = "junk";
    EXPECT_EQ(EventToText(6, &text), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(EventToText(-1, &text), 0);
    int event = 3;
    EXPECT_EQ(TextToEvent("", &event), 0);
    EXPECT_EQ(TextToEvent("none", &event), 0);
    EXPECT_EQ(event, 3);
}

TEST(TableTexts, NextKinds)
{
    const struct {
        int kind;
        int result;
        const char* text;
    } kinds[] = {{1, 1, ""}, {2, 1, "NEXT"}, {3, 1, "END"}, {0, 0, ""}, {4, 0, ""}};
    for (const auto& k : kinds) {
        std::string text = "junk";
        EXPECT_EQ(NextKindToText(k.kind, &text), k.result) << k.kind;
        EXPECT_EQ(text, k.text) << k.kind;
    }
}

TEST(TableTexts, PositionsInThousandthsOrTenThousandthsWhateverTheLocale)
{
    // Qt sets the process locale; a decimal comma must never appear.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(FormatPosition(12345, true), "12.345");
    EXPECT_EQ(FormatPosition(12345, false), "1.2345");
    EXPECT_EQ(FormatPosition(-5, false), "-0.0005");
    EXPECT_EQ(FormatFixed(2.5, 0), "2");  // as printf: ties to even
    EXPECT_EQ(FormatFixed(1e20, 6), "100000000000000000000.000000");
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(PositionFactor(true), 1000.0);
    EXPECT_EQ(PositionFactor(false), 10000.0);
}

}  // namespace
