#include "tests/support/qt/LanguageTestSupport.h"

#include "setup/ui/ToolkitTexts.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/core/TextTables.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace testsupport {

void UseLanguage(const std::string& language)
{
    CMMISettings settings = NvTarvikInfo::GetMmiSettings();
    settings.Language = language;
    NvTarvikInfo::SetMmiSettings(settings);
    g_Texts.RemoveAll();
    EXPECT_EQ(NvTarvikInfo::LoadLanguage(), 1) << "language " << language;
    InstallToolkitTranslations();
}

void UseLanguageLibrary(const std::string& language)
{
    std::string path = LanguageLibraryPath(language);
    std::replace(path.begin(), path.end(), '\\', '/');
    auto library = std::make_shared<LanguageLibrary>();
    EXPECT_TRUE(library->Load(SourcePath("data/" + path))) << "language " << language;
    SetCurrentLanguageLibrary(std::move(library));
}

void ExpectWholeTextsInEachLanguage(const WindowInLanguage& window, const std::string& screenshot)
{
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        QWidget* widget = window.open ? window.open() : nullptr;
        EXPECT_NE(widget, nullptr);
        if (!widget)
            continue;
        widget->show();
        ProcessEvents(20);
        if (window.prepare)
            window.prepare(widget);
        ProcessEvents(20);
        const std::vector<std::string> cut = FindCutTexts(widget);
        EXPECT_TRUE(cut.empty()) << (cut.empty() ? std::string() : cut.front());
        if (std::string(language) == "ENGLISH") {
            EXPECT_FALSE(SaveScreenshot(widget, screenshot).empty());
        }
        if (window.close)
            window.close(widget);
        ProcessEvents();
    }
    UseLanguage("ENGLISH");
}

void ExpectWholeTexts(const std::function<std::unique_ptr<QWidget>()>& make, const std::string& screenshot,
                      const std::function<void(QWidget*)>& prepare)
{
    std::unique_ptr<QWidget> owned;
    ExpectWholeTextsInEachLanguage({[&] {
                                        owned = make();
                                        return owned.get();
                                    },
                                    prepare, [&](QWidget*) { owned.reset(); }},
                                   screenshot);
}

}  // namespace testsupport
