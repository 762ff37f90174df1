#include "setup/ui/DialogSupport.h"

#include "setup/ui/AppIcons.h"
#include "platform/win/text.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"

#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>

QString Cp1252Text(const std::string& bytes)
{
    return QString::fromStdString(win::Cp1252ToUtf8(bytes));
}

std::string Cp1252Bytes(const QString& text)
{
    return win::Utf8ToCp1252(text.toStdString());
}

QString DialogText(int dialog, int control)
{
    const auto library = CurrentLanguageLibrary();
    if (!library)
        return {};
    return Cp1252Text(control == 0 ? library->GetDialogCaption(dialog) : library->GetDialogText(dialog, control));
}

QString DialogCaption(int dialog)
{
    return Cp1252Text(CurrentLanguageLibrary()->GetDialogCaption(dialog));
}

QString TableText(int table, int index)
{
    return Cp1252Text(NvTarvikInfo::GetText(index, table));
}

QString StringText(int id)
{
    return Cp1252Text(LoadResourceString(id));
}

QPushButton* MakeButton(QWidget* parent, int id, const QString& text, int icon)
{
    auto* button = WithId(new QPushButton(text, parent), id);
    if (icon != 0)
        button->setIcon(AppIcon(icon));
    button->setAutoDefault(false);
    return button;
}

QHBoxLayout* MakeOkCancelRow(QDialog* dialog, int dialogId, QPushButton** ok, QPushButton** cancel, int cancelIcon)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* okButton = MakeButton(dialog, kIdOk, DialogText(dialogId, kIdOk), kIconOk);
    QPushButton* cancelButton = MakeButton(dialog, kIdCancel, DialogText(dialogId, kIdCancel), cancelIcon);
    okButton->setDefault(true);
    QObject::connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addWidget(okButton);
    row->addWidget(cancelButton);
    if (ok)
        *ok = okButton;
    if (cancel)
        *cancel = cancelButton;
    return row;
}

int TitleBarWidth(const QWidget* window)
{
    QFont font = window->font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(window->windowTitle()) + kTitleBarRoom;
}
