#include "setup/ui/ToolkitTexts.h"

#include "platform/win/qt/QtHost.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <memory>
#include <utility>

namespace {

// Answers from the [TOOLKIT] section of a language library.
class LibraryTranslator : public QTranslator {
public:
    LibraryTranslator(std::shared_ptr<const LanguageLibrary> library, QObject* parent)
        : QTranslator(parent), library_(std::move(library))
    {
    }

    QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        if (!library_ || !context || !source)
            return {};
        const std::string* text = library_->Find(kToolkitSection, ToolkitTextKey(context, source));
        return text ? win::qt::ToQString(*text) : QString();
    }

    bool isEmpty() const override { return !library_ || library_->GetSection(kToolkitSection).empty(); }

private:
    std::shared_ptr<const LanguageLibrary> library_;
};

// Owned by the application, so they go with it.
QPointer<QTranslator> g_system;
QPointer<QTranslator> g_own;

void Remove(QPointer<QTranslator>& translator)
{
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator.data();
    }
    translator = nullptr;
}

}  // namespace

std::string ToolkitLanguageCode(const std::string& language)
{
    if (language == "CASTELLANO")
        return "es";
    if (language == "EUSKERA")
        return "eu";
    if (language == "ENGLISH")
        return "en";
    return {};
}

std::string ToolkitTextKey(const char* context, const char* source)
{
    std::string key = std::string(context) + '|';
    for (const char* c = source; *c; ++c) {
        if (*c == '\n')
            key += "\\n";
        else
            key += *c;
    }
    // The library trims its keys ("Show " is one of Qt's texts).
    while (!key.empty() && key.back() == ' ')
        key.pop_back();
    return key;
}

void InstallToolkitTranslations()
{
    QCoreApplication* app = QCoreApplication::instance();
    Remove(g_system);
    Remove(g_own);
    const std::string code = ToolkitLanguageCode(NvTarvikInfo::GetMmiSettings().Language);
    if (!app || code.empty() || code == "en")
        return;
    // Qt asks the translator installed last first: the system's, then ours.
    auto* own = new LibraryTranslator(CurrentLanguageLibrary(), app);
    if (!own->isEmpty() && QCoreApplication::installTranslator(own))
        g_own = own;
    else
        delete own;
    auto* system = new QTranslator(app);
    if (system->load(QString::fromStdString("qtbase_" + code), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(system))
        g_system = system;
    else
        delete system;
}
