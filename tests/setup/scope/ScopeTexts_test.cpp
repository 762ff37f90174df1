// Every text the oscilloscope shows is held by the shipped files of all
// three languages, read as the program reads them, with the fields its
// messages fill; and the fields are filled in order.
#include "setup/scope/ScopeTexts.h"

#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "tests/setup/core/SimulatedDrive.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int Fields(const std::string& text)
{
    int count = 0;
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 2))
        if (at + 1 < text.size() && (text[at + 1] == 's' || text[at + 1] == 'd'))
            ++count;
    return count;
}

TEST(ScopeTexts, EveryLanguageHoldsEveryText)
{
    coretest::SimulatedDrive sim;
    const struct {
        const char* language;
        const char* title;
    } languages[] = {{"ENGLISH", "Oscilloscope"}, {"CASTELLANO", "Osciloscopio"}, {"EUSKERA", "Osziloskopioa"}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language);
        CMMISettings settings = NvTarvikInfo::GetMmiSettings();
        settings.Language = l.language;
        NvTarvikInfo::SetMmiSettings(settings);
        g_Texts.RemoveAll();
        ASSERT_EQ(NvTarvikInfo::LoadLanguage(), 1);
        for (int index : scope::kScopeTableTexts)
            EXPECT_NE(NvTarvikInfo::GetText(index, scope::kScopeTable), "") << "22," << index;
        for (int index : scope::kDigitalSetupTexts)
            EXPECT_NE(NvTarvikInfo::GetText(index, scope::kDigitalSetupTable), "") << "23," << index;
        EXPECT_EQ(NvTarvikInfo::GetText(scope::kTextScopeTitle), l.title);
        EXPECT_EQ(Fields(NvTarvikInfo::GetText(scope::kTextDrivePeriodQuestion)), 3);
        const std::string filter = NvTarvikInfo::GetText(scope::kTextSettingsFilter);
        EXPECT_EQ(filter.substr(filter.size() - 2), "||");
        const auto library = CurrentLanguageLibrary();
        ASSERT_TRUE(library);
        for (int id : scope::kScopeStrings)
            EXPECT_NE(library->GetString(id), "") << id;
        const struct {
            int id;
            int fields;
        } fields[] = {{scope::kStringDriveValueOutOfRange, 2}, {scope::kStringChannelWordNotRestored, 1},
                      {scope::kStringSettingsNotWritten, 1},   {scope::kStringCaptureNotWritten, 2},
                      {scope::kStringTraceFileNotWritten, 2},  {scope::kStringAliasesNotWritten, 1},
                      {scope::kStringCaptureNotLoaded, 0}};
        for (const auto& f : fields)
            EXPECT_EQ(Fields(library->GetString(f.id)), f.fields) << f.id;
        for (int dialog : {scope::kScopeForm, scope::kDigitalSetupDialog})
            EXPECT_NE(library->GetDialogCaption(dialog), "") << dialog;
        for (int control : {1253, 1256, 1360, 1361, 1362, 1378, 1379, 1380, 1381, 1382, 1383})
            EXPECT_NE(library->GetDialogText(scope::kScopeForm, control), "") << control;
        for (int control : {1405, 1403, 1402, 1, 2})
            EXPECT_NE(library->GetDialogText(scope::kDigitalSetupDialog, control), "") << control;
    }
}

TEST(ScopeTexts, FieldsAreFilledInOrder)
{
    EXPECT_EQ(scope::FormatText("%s = %s.", {"JP9", "0"}), "JP9 = 0.");
    EXPECT_EQ(scope::FormatText("muestra %d", {"7"}), "muestra 7");
    EXPECT_EQ(scope::FormatText("100%% of %s %s", {"it"}), "100% of it ");
    EXPECT_EQ(scope::FormatText("%x %", {"a"}), "%x %");
}

}  // namespace
