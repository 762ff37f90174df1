#include "tests/support/qt/LanguageTestSupport.h"

#include "setup/ui/ShellResources.h"
#include "setup/ui/ToolkitTexts.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/core/TextTables.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/WidgetTestSupport.h"
#include "platform/win/textfile.h"
#include "setup/model/CMensaje.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace testsupport {

namespace {

// The "%s" and "%d" fields of a text, or nothing when it holds a '%' that is
// neither a field nor "%%" (a directive the filler would leave as written).
std::optional<int> CountFields(const std::string& text)
{
    int fields = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        if (i + 1 == text.size())
            return std::nullopt;
        if (text[i + 1] == 's' || text[i + 1] == 'd')
            ++fields;
        else if (text[i + 1] != '%')
            return std::nullopt;
        ++i;
    }
    return fields;
}

void ExpectFields(const std::string& text, int fields)
{
    EXPECT_NE(text, "");
    if (fields == kAnyFields)
        return;
    const std::optional<int> counted = CountFields(text);
    ASSERT_TRUE(counted.has_value()) << "a '%' that is no field: " << text;
    EXPECT_EQ(*counted, fields) << text;
}

// The text tables of a language file, read as the core reads them.
void ReadTextTables(const std::string& path, CListaGruposMensajes& tables)
{
    const auto lines = win::ReadLines(path);
    ASSERT_TRUE(lines.has_value()) << path;
    for (const std::string& line : *lines)
        if (line.find(';') == std::string::npos && line.find(',') != std::string::npos)
            tables.AddLine(line);
}

}  // namespace

void ExpectTextsInEveryLanguage(const TextList& list)
{
    for (const LanguageFiles& language : kShippedLanguageFiles) {
        SCOPED_TRACE(language.folder);
        LanguageLibrary library;
        ASSERT_TRUE(library.LoadFolder(SourcePath(std::string("data/lang/") + language.folder),
                                       [](const std::string& name, const UnreadLines*) {
                                           ADD_FAILURE() << name << " not read whole";
                                       }));
        CListaGruposMensajes tables;
        ReadTextTables(SourcePath(std::string("data/IDIOMA/") + language.setting + ".LEN"), tables);

        for (const TextList::String& string : list.strings) {
            SCOPED_TRACE("string " + std::to_string(string.id));
            ExpectFields(library.GetString(string.id), string.fields);
        }
        for (const TextList::Text& text : list.texts) {
            SCOPED_TRACE("text " + std::to_string(text.ref.table) + "," + std::to_string(text.ref.index));
            const CGrupoMensajes* table = tables.FindGroup(text.ref.table);
            ExpectFields(table ? table->GetText(text.ref.index) : std::string(), text.fields);
        }
        for (const TextList::Dialog& dialog : list.dialogs) {
            for (int control : dialog.controls) {
                EXPECT_NE(control == 0 ? library.GetDialogCaption(dialog.id)
                                       : library.GetDialogText(dialog.id, control),
                          "")
                    << "dialog " << dialog.id << " control " << control;
            }
        }
        for (const TextList::Menu& menu : list.menus) {
            SCOPED_TRACE("menu " + std::to_string(menu.id));
            const std::vector<MenuPopup> popups = LoadMenuResource(library, menu.id);
            ASSERT_EQ(popups.size(), menu.popups.size());
            for (size_t p = 0; p < popups.size(); ++p) {
                EXPECT_NE(popups[p].text, "") << "popup " << p;
                std::vector<int> commands;
                for (const MenuEntry& entry : popups[p].entries) {
                    commands.push_back(entry.command);
                    if (entry.command != 0) {
                        EXPECT_NE(entry.text, "") << "command " << entry.command;
                    }
                }
                EXPECT_EQ(commands, menu.popups[p]) << "popup " << p;
            }
        }
        for (int toolbar : list.toolbars)
            EXPECT_FALSE(LoadToolbarResource(library, toolbar).empty()) << "toolbar " << toolbar;
    }
}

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
    std::string folder = LanguageLibraryFolder(language);
    std::replace(folder.begin(), folder.end(), '\\', '/');
    auto library = std::make_shared<LanguageLibrary>();
    EXPECT_TRUE(library->LoadFolder(SourcePath("data/" + folder))) << "language " << language;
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
