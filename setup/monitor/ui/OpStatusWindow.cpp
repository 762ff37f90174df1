// The operation status (dialog 248, tool slot 8): seven LEDs over DV10.
#include "setup/ui/DriveIoRunner.h"
#include "setup/monitor/ui/OpStatusWindow.h"

#include "setup/core/NvTarvikInfo.h"
#include "setup/monitor/MonitorToolTexts.h"
#include "setup/monitor/OpStatusRules.h"
#include "setup/monitor/ui/MonitorToolWidgets.h"
#include "setup/ui/CLEDCtrl.h"

#include <QGridLayout>
#include <QLabel>
#include <QTimer>

#include <map>

namespace {

// Each LED and its label, top to bottom (placed by us).
struct OpStatusLine {
    int led;
    int label;
    int text;
};
constexpr OpStatusLine kLines[] = {
    {1263, 1252, 1}, {1260, 1253, 2}, {1262, 1255, 3}, {1258, 1270, 4},
    {1259, 1264, 5}, {1261, 1271, 6}, {1257, 1256, 7},
};

class OpStatusWindow : public MonitorToolWindow {
public:
    explicit OpStatusWindow(QWidget* frame)
        : MonitorToolWindow(frame, ToolWindowKind::OpStatus, kDialogOpStatus, kOpStatusTable)
    {
        auto* grid = new QGridLayout(this);
        int row = 0;
        for (const OpStatusLine& line : kLines) {
            m_Leds[line.led] = AddLed(line.led);
            m_Labels[line.label] = AddLabel(line.label);
            grid->addWidget(m_Leds[line.led], row, 0);
            grid->addWidget(m_Labels[line.label], row, 1);
            ++row;
        }
        SetTexts();
        m_Timer.setObjectName(QString::number(kOpStatusTimer));
        connect(&m_Timer, &QTimer::timeout, this, [this] { Tick(); });
        m_Timer.start(kOpStatusPeriodMs);
    }

protected:
    void Notice(uint32_t code, win::LPARAM) override
    {
        if (code == APPN_CONNECTION && !ClassEnabled(CC_OPSTATUS))
            CloseLater();
        else if (code == APPN_LANGUAGE)
            SetTexts();
    }
    void SetTexts() override
    {
        MonitorToolWindow::SetTexts();
        for (const OpStatusLine& line : kLines)
            m_Labels[line.label]->setText(Q(Text(line.text)));
    }

private:
    void Tick()
    {
        // The line is another window's while its work runs.
        if (DriveIoRunner::IsRunning())
            return;
        for (const LedState& state : m_Poller.Tick(CoreToolIo(Drive())))
            m_Leds[state.control]->SetState(state.on ? 1 : 0);
        if (!m_Poller.Polling())
            m_Timer.stop();
    }

    OpStatusPoller m_Poller;
    QTimer m_Timer;
    std::map<int, CLEDCtrl*> m_Leds;
    std::map<int, QLabel*> m_Labels;
};

}  // namespace

QWidget* CreateOpStatusWindow(QWidget* frame)
{
    auto* window = new OpStatusWindow(frame);
    window->show();
    return window;
}
