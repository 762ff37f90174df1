#include "setup/app/AboutDialog.h"

#include "setup/ui/DialogSupport.h"

#include "platform/win/qt/QtHost.h"
#include "setup/ui/AppIcons.h"
#include "setup/core/LanguageLibrary.h"

#include <QHideEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef TARVIK_VERSION_MAJOR
#define TARVIK_VERSION_MAJOR 1
#define TARVIK_VERSION_MINOR 0
#define TARVIK_VERSION_PATCH 0
#define TARVIK_VERSION_BUILD 0
#endif

namespace {

constexpr int kAboutDialog = 100;
constexpr int kVersionControl = 1030;
constexpr int kProductControl = 1031;

class AboutBox : public QDialog {
public:
    explicit AboutBox(QWidget* frame) : QDialog(frame), frame_(frame)
    {
        setObjectName(QString::number(kAboutDialog));
        setAttribute(Qt::WA_DeleteOnClose);
        const auto library = CurrentLanguageLibrary();
        setWindowTitle(win::qt::ToQString(library->GetDialogCaption(kAboutDialog)));

        auto* icon = new QLabel(this);
        icon->setPixmap(AppPixmap(128, 48));
        icon->setAlignment(Qt::AlignTop);
        auto* product = new QLabel(win::qt::ToQString(library->GetDialogText(kAboutDialog, kProductControl)), this);
        product->setObjectName(QString::number(kProductControl));
        QFont bold = product->font();
        bold.setBold(true);
        product->setFont(bold);
        auto* version = new QLabel(win::qt::ToQString(AboutVersionText(TARVIK_VERSION_MAJOR, TARVIK_VERSION_MINOR,
                                                                        TARVIK_VERSION_PATCH, TARVIK_VERSION_BUILD,
                                                                        ProgramBuildDate())),
                                   this);
        version->setObjectName(QString::number(kVersionControl));
        auto* ok = new QPushButton(AppIcon(141), win::qt::ToQString(library->GetDialogText(kAboutDialog, 1)), this);
        ok->setObjectName(QStringLiteral("1"));
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);

        auto* texts = new QVBoxLayout;
        texts->addWidget(product);
        texts->addWidget(version);
        texts->addStretch();
        auto* top = new QHBoxLayout;
        top->addWidget(icon);
        top->addSpacing(12);
        top->addLayout(texts, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(ok);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(top);
        layout->addLayout(buttons);
        // Wide enough for its whole title.
        layout->addStrut(TitleBarWidth(this));
        setFixedSize(sizeHint());
    }
    ~AboutBox() override
    {
        if (frame_)
            frame_->setEnabled(true);
    }

protected:
    // OK, Escape and the close box all hide the box first.
    void hideEvent(QHideEvent* event) override
    {
        if (frame_)
            frame_->setEnabled(true);
        QDialog::hideEvent(event);
    }

private:
    QPointer<QWidget> frame_;
};

}  // namespace

std::string AboutVersionText(int major, int minor, int patch, int build, const std::string& buildDate)
{
    char text[64];
    std::snprintf(text, sizeof text, " %d.%d.%d.%d - ", major, minor, patch, build);
    return text + buildDate;
}

std::string ProgramBuildDate()
{
    // __DATE__ is "Mmm dd yyyy".
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* date = __DATE__;
    int month = 1;
    for (int i = 0; i < 12; ++i) {
        if (std::strncmp(date, months[i], 3) == 0)
            month = i + 1;
    }
    const int day = std::atoi(date + 4);
    const int year = std::atoi(date + 7);
    char text[40];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", year, month, day);
    return text;
}

void ShowAboutBox(QWidget* frame)
{
    auto* box = new AboutBox(frame);
    if (frame)
        frame->setEnabled(false);
    box->setEnabled(true);
    box->show();
}
