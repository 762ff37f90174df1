// The digital inputs and outputs (dialog 253, tool slot 7).
#include "setup/monitor/ui/DigitalIoWindow.h"

#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CHardware.h"
#include "setup/model/CParametro.h"
#include "setup/model/CVariable.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/monitor/DigitalIoRules.h"
#include "setup/monitor/MonitorToolTexts.h"
#include "setup/monitor/ui/MonitorToolWidgets.h"
#include "setup/ui/CLEDCtrl.h"
#include "setup/ui/DriveIoRunner.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <map>

namespace {

DigitalIoFacts ReadFacts(int drive)
{
    DigitalIoFacts facts;
    const CGroupList* groups = NvTarvikInfo::GetGroups(drive);
    for (size_t i = 0; i < kDigitalIoVariables.size(); ++i)
        facts.hasVariable[i] = groups && groups->FindVariable(kDigitalIoVariables[i]) != nullptr;
    if (const CHardware* hardware = NvTarvikInfo::GetHardware(drive)) {
        facts.hv5 = hardware->GetValue(4);
        facts.hv8 = hardware->GetValue(7);
    }
    if (const NvDriveInfo* record = g_Drives.GetAt(drive))
        facts.paramReadMode = record->m_ParamReadMode;
    return facts;
}

// Texts of table 20 and their statics.
constexpr std::pair<int, int> kTexts[] = {{1, 1320}, {2, 1319}, {3, 1321},  {4, 1322},  {5, 1323},
                                          {6, 1324}, {10, 1346}, {11, 1347}, {12, 1348}, {13, 1349}};

class DigitalIoWindow : public MonitorToolWindow {
public:
    explicit DigitalIoWindow(QWidget* frame)
        : MonitorToolWindow(frame, ToolWindowKind::DigitalIO, kDialogDigitalIo, kDigitalIoTable),
          m_Facts(ReadFacts(NvTarvikInfo::GetCurrentDrive())), m_Presenter(m_Facts)
    {
        for (const auto& [text, id] : kTexts)
            m_Statics[id] = AddLabel(id);
        for (const LedBinding& binding : m_Presenter.Bindings()) {
            m_Leds[binding.led] = AddLed(binding.led);
            if (binding.button != 0) {
                m_Buttons[binding.button] = AddIconButton(binding.button, kIconOutputOff);
                connect(m_Buttons[binding.button], &QPushButton::clicked, this, [this, button = binding.button] {
                    if (button == 1345)
                        m_Presenter.ToggleOV5(CoreToolIo(Drive()));
                    else
                        m_Presenter.ToggleOutput(button - 1333, CoreToolIo(Drive()));
                });
            }
        }
        for (int id = 1311; id <= 1318; ++id)
            m_Assignments[id] = AddLabel(id);
        Lay();
        const DigitalIoGates gates = DigitalIoGatesOf(m_Facts);
        for (int id : {1339, 1340})
            m_Leds[id]->setVisible(gates.bv14Upper);
        for (int id : {1321, 1322})
            m_Statics[id]->setVisible(gates.bv14Upper);
        for (int id : {1335, 1336})
            m_Buttons[id]->setVisible(gates.outputs34);
        for (int id : {1331, 1332})
            m_Leds[id]->setVisible(gates.outputs34);
        for (int id : {1317, 1318})
            m_Assignments[id]->setVisible(gates.outputs34);
        m_Buttons[1345]->setVisible(gates.ov5);
        m_Leds[1342]->setVisible(gates.ov5);
        m_Statics[1324]->setVisible(gates.ov5);
        SetTexts();
        m_Timer.setObjectName(QString::number(kDigitalIoTimer));
        connect(&m_Timer, &QTimer::timeout, this, [this] {
            // The line is another window's while its work runs.
            if (DriveIoRunner::IsRunning())
                return;
            m_Presenter.Tick(CoreToolIo(Drive()));
            Show();
        });
        m_Timer.start(kDigitalIoPeriodMs);
    }

protected:
    void Notice(uint32_t code, win::LPARAM) override
    {
        switch (code) {
        case APPN_CONNECTION:
            if (!ClassEnabled(CC_DIGITALIO))
                CloseLater();
            break;
        case APPN_ACCESSLEVEL:
            UpdateSwitches();
            break;
        case APPN_VALUESREAD:
            LoadAssignments();
            UpdateSwitches();
            break;
        case APPN_LANGUAGE:
            SetTexts();
            break;
        case APPN_GV11STARTED:
            m_Timer.stop();
            m_Presenter.Pause();
            break;
        case APPN_GV11DONE:
            m_Presenter.Resume();
            m_Timer.start(kDigitalIoPeriodMs);
            break;
        default:
            break;
        }
    }
    void SetTexts() override
    {
        MonitorToolWindow::SetTexts();
        for (const auto& [text, id] : kTexts)
            m_Statics[id]->setText(Q(Text(text)));
        LoadAssignments();
        UpdateSwitches();
    }

private:
    void Lay()
    {
        auto* grid = new QGridLayout(this);
        // Inputs: LED and assignment; outputs: LED, switch and assignment.
        grid->addWidget(m_Statics[1320], 0, 0, 1, 3);
        for (int i = 0; i < 4; ++i) {
            grid->addWidget(m_Leds[1325 + i], 1 + i, 0);
            grid->addWidget(m_Assignments[1311 + i], 1 + i, 1, 1, 2);
        }
        grid->addWidget(m_Statics[1319], 5, 0, 1, 3);
        for (int i = 0; i < 4; ++i) {
            grid->addWidget(m_Leds[1329 + i], 6 + i, 0);
            grid->addWidget(m_Buttons[1333 + i], 6 + i, 1);
            grid->addWidget(m_Assignments[1315 + i], 6 + i, 2);
        }
        grid->addWidget(m_Leds[1342], 10, 0);
        grid->addWidget(m_Buttons[1345], 10, 1);
        grid->addWidget(m_Statics[1324], 10, 2);
        // The drive's own inputs and status bits.
        grid->addWidget(m_Statics[1323], 0, 3, 1, 2);
        const int bv14[] = {1338, 1337, 1341, 1339, 1340};
        for (int i = 0; i < 5; ++i)
            grid->addWidget(m_Leds[bv14[i]], 1 + i, 3);
        grid->addWidget(m_Statics[1321], 4, 4);
        grid->addWidget(m_Statics[1322], 5, 4);
        const int status[] = {1350, 1351, 1352, 1353};
        for (int i = 0; i < 4; ++i) {
            grid->addWidget(m_Leds[status[i]], 6 + i, 3);
            grid->addWidget(m_Statics[1346 + i], 6 + i, 4);
        }
        grid->setColumnStretch(2, 1);
    }
    void LoadAssignments()
    {
        const CGroupList* groups = NvTarvikInfo::GetGroups(Drive());
        if (!groups)
            return;
        const ItemNameLookup names = [groups](char letter, bool parameter,
                                              int number) -> std::optional<std::string> {
            const CGrupo* group = groups->FindGroup(letter);
            if (!group || number < 0 || number > 65535)
                return std::nullopt;
            const CItemRegulador* item =
                parameter ? static_cast<const CItemRegulador*>(group->FindParameter(static_cast<uint16_t>(number)))
                          : static_cast<const CItemRegulador*>(group->FindVariable(static_cast<uint16_t>(number)));
            if (!item)
                return std::nullopt;
            return item->GetName();
        };
        for (bool input : {true, false}) {
            const CGrupo* group = groups->FindGroup(input ? 'I' : 'O');
            for (int number = 1; number <= 4; ++number) {
                const CParametro* item = group ? group->FindParameter(static_cast<uint16_t>(9 + number)) : nullptr;
                std::optional<std::string> value;
                if (item)
                    value = item->GetSecondValueText(true, 0);
                const AssignmentLabel label = BuildAssignmentLabel(input, number, value, Text(9), names);
                m_Assignments[(input ? 1311 : 1315) + number - 1]->setText(Q(label.text));
                if (!input)
                    m_Presenter.SetOutputFree(number - 1, label.free);
            }
        }
    }
    void UpdateSwitches()
    {
        const int level = NvTarvikInfo::GetAccessLevel(Drive());
        for (const auto& [id, button] : m_Buttons)
            button->setEnabled(m_Presenter.SwitchEnabled(id, level));
    }
    void Show()
    {
        for (const LedBinding& binding : m_Presenter.Bindings()) {
            m_Leds[binding.led]->SetState(binding.lit ? 1 : 0);
            if (binding.button != 0 && m_Buttons[binding.button]->property("iconId").toInt() != binding.buttonIcon)
                SetIcon(m_Buttons[binding.button], binding.buttonIcon);
        }
    }

    DigitalIoFacts m_Facts;
    DigitalIoPresenter m_Presenter;
    QTimer m_Timer;
    std::map<int, QLabel*> m_Statics;
    std::map<int, CLEDCtrl*> m_Leds;
    std::map<int, QPushButton*> m_Buttons;
    std::map<int, QLabel*> m_Assignments;
};

}  // namespace

QWidget* CreateDigitalIoWindow(QWidget* frame)
{
    auto* window = new DigitalIoWindow(frame);
    window->show();
    return window;
}
