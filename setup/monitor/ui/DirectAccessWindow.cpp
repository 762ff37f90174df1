// Direct access to a drive variable by its mnemonic (dialog 190, tool slot 5).
#include "setup/monitor/ui/DirectAccessWindow.h"

#include "setup/core/NvTarvikInfo.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/model/NvMicroAddressList.h"
#include "setup/monitor/DirectAccessRules.h"
#include "setup/monitor/MonitorToolTexts.h"
#include "setup/monitor/ui/MonitorToolWidgets.h"
#include "setup/ui/DialogSupport.h"
#include "setup/ui/ShellDialogs.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

class DirectAccessWindow : public MonitorToolWindow {
public:
    explicit DirectAccessWindow(QWidget* frame)
        : MonitorToolWindow(frame, ToolWindowKind::DirectAccess, kDialogDirectAccess, kDirectAccessTable),
          m_Presenter(DriveRecord() ? DriveRecord()->m_Family : 0,
                      NvTarvikInfo::GetSoftwareVersion(NvTarvikInfo::GetCurrentDrive()))
    {
        m_MnemonicLabel = AddLabel(1102);
        m_ValueLabel = AddLabel(1101);
        m_Mnemonic = AddEdit(1066);
        m_Value = AddEdit(1067);
        m_Execute = AddIconButton(1029, kIconRead);
        m_Pick = new QPushButton(Q(m_Presenter.View().pickCaption), this);
        m_Pick->setObjectName(QStringLiteral("1411"));
        m_Pick->setToolTip(DialogText(kDialogDirectAccess, 1411));
        m_Pick->setFixedWidth(kSymbolButtonRoom + 10);
        auto* grid = new QGridLayout(this);
        grid->addWidget(m_MnemonicLabel, 0, 0);
        grid->addWidget(m_Mnemonic, 0, 1, 1, 2);
        grid->addWidget(m_ValueLabel, 1, 0);
        grid->addWidget(m_Value, 1, 1);
        grid->addWidget(m_Pick, 1, 2);
        grid->addWidget(m_Execute, 0, 3, 2, 1);
        setTabOrder(m_Mnemonic, m_Value);
        setTabOrder(m_Value, m_Execute);
        m_Mnemonic->installEventFilter(this);
        m_Value->installEventFilter(this);
        m_Pick->installEventFilter(this);
        connect(m_Execute, &QPushButton::clicked, this, [this] { Execute(); });
        connect(m_Pick, &QPushButton::clicked, this, [this] { PickSymbol(); });
        // Enter runs Execute in the mode of the field it is pressed in.
        m_Execute->setDefault(true);
        m_Pick->setAutoDefault(false);
        SetTexts();
        Show();
    }

protected:
    void Notice(uint32_t code, win::LPARAM) override
    {
        if (code == APPN_ACCESSLEVEL || (code == APPN_CONNECTION && !ClassEnabled(CC_DIRECTACCESS)))
            CloseLater();
        else if (code == APPN_LANGUAGE)
            SetTexts();
    }
    void SetTexts() override
    {
        MonitorToolWindow::SetTexts();
        m_MnemonicLabel->setText(Q(Text(1)));
        m_ValueLabel->setText(Q(Text(2)));
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && watched == m_Mnemonic) {
            m_Presenter.FocusMnemonic();
            Show();
        } else if (event->type() == QEvent::FocusIn && watched == m_Value) {
            m_Presenter.FocusValue(win::qt::FromQString(m_Mnemonic->text()), win::qt::FromQString(m_Value->text()));
            m_Mnemonic->setText(Q(m_Presenter.View().mnemonic));
            Show();
        } else if (event->type() == QEvent::MouseButtonPress && watched == m_Pick &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            m_Presenter.ToggleList();
            m_Pick->setText(Q(m_Presenter.View().pickCaption));
            return true;
        }
        return MonitorToolWindow::eventFilter(watched, event);
    }

private:
    void Show()
    {
        const DirectAccessView& view = m_Presenter.View();
        SetIcon(m_Execute, view.executeIcon);
        m_Pick->setVisible(view.pickShown);
    }
    void Execute()
    {
        m_Execute->setEnabled(false);
        setEnabled(false);
        m_Presenter.Execute(win::qt::FromQString(m_Mnemonic->text()), win::qt::FromQString(m_Value->text()), CoreToolIo(Drive()),
                            [this] { Inform(Text(kTextDoubleRefused.index)); });
        m_Mnemonic->setText(Q(m_Presenter.View().mnemonic));
        m_Value->setText(Q(m_Presenter.View().value));
        setEnabled(true);
        m_Execute->setEnabled(true);
        m_Mnemonic->setFocus();
        m_Presenter.FocusMnemonic();
        Show();
    }
    void PickSymbol()
    {
        const int drive = Drive();
        const bool first = m_Presenter.View().listSelector == 1;
        NvMicroAddressList* list = first ? NvTarvikInfo::GetFirmwareSymbols(drive) : NvTarvikInfo::GetBootSymbols(drive);
        if (!list)
            return;
        std::vector<std::string> names;
        list->GetNames(names);
        const std::optional<int> chosen = CurrentShellDialogs().ChooseFromList(this, first ? "Dsp" : "165", names, -1);
        if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(names.size()))
            return;
        m_Presenter.PickAddress(static_cast<int>(list->GetAddress(*chosen)));
        m_Value->setText(Q(m_Presenter.View().value));
    }

    DirectAccessPresenter m_Presenter;
    QLabel* m_MnemonicLabel;
    QLabel* m_ValueLabel;
    QLineEdit* m_Mnemonic;
    QLineEdit* m_Value;
    QPushButton* m_Execute;
    QPushButton* m_Pick;
};

}  // namespace

QWidget* CreateDirectAccessWindow(QWidget* frame)
{
    auto* window = new DirectAccessWindow(frame);
    window->show();
    window->findChild<QLineEdit*>(QStringLiteral("1066"))->setFocus();
    return window;
}
