// The hardware and software identification (dialog 212), filled once.
#include "setup/monitor/ui/HardSoftWindow.h"

#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CHardware.h"
#include "setup/model/CMensaje.h"
#include "setup/model/CParametro.h"
#include "setup/monitor/HardSoftRules.h"
#include "setup/monitor/MonitorToolTexts.h"
#include "setup/monitor/ui/MonitorToolWidgets.h"
#include "setup/ui/DialogSupport.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <map>

namespace {

// A label and the value beside it (placed by us), under the two headings.
struct HardSoftLine {
    int label;
    int text;
    int value;
};
constexpr HardSoftLine kDriveLines[] = {
    {1127, 1, 1139}, {1128, 2, 1140}, {1129, 3, 1141}, {1134, 4, 1147},
    {1130, 5, 1143}, {1131, 6, 1144}, {1132, 7, 1145}, {1133, 8, 1146},
};
constexpr HardSoftLine kMotorLine{1135, 9, 1148};

class HardSoftWindow : public MonitorToolWindow {
public:
    explicit HardSoftWindow(QWidget* frame)
        : MonitorToolWindow(frame, ToolWindowKind::HardSoft, kDialogHardSoft, kHardSoftTable)
    {
        auto* grid = new QGridLayout(this);
        m_Heading = AddLabel(1124);
        m_MotorHeading = AddLabel(1104);
        QFont italic = m_Heading->font();
        italic.setBold(true);
        italic.setItalic(true);
        m_Heading->setFont(italic);
        m_MotorHeading->setFont(italic);
        int row = 0;
        grid->addWidget(m_Heading, row++, 0, 1, 2);
        for (const HardSoftLine& line : kDriveLines)
            AddLine(grid, line, row++);
        grid->addWidget(m_MotorHeading, row++, 0, 1, 2);
        AddLine(grid, kMotorLine, row++);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
        QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
        ok->setObjectName(QStringLiteral("1"));
        SetIcon(ok, kIconOk);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::close);
        grid->addWidget(buttons, row, 0, 1, 2);
        SetTexts();
        ShowValues();
    }

protected:
    void Notice(uint32_t, win::LPARAM) override {}
    void SetTexts() override
    {
        MonitorToolWindow::SetTexts();
        m_Heading->setText(Q(Text(10)));
        m_MotorHeading->setText(Q(Text(11)));
        for (const auto& [id, label] : m_Labels)
            label->setText(Q(Text(m_TextOf[id])));
    }

private:
    void AddLine(QGridLayout* grid, const HardSoftLine& line, int row)
    {
        QLabel* label = AddLabel(line.label);
        QFont underlined = label->font();
        underlined.setBold(true);
        underlined.setUnderline(true);
        label->setFont(underlined);
        m_Labels[line.label] = label;
        m_TextOf[line.label] = line.text;
        m_Values[line.value] = AddLabel(line.value);
        m_Values[line.value]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(label, row, 0);
        grid->addWidget(m_Values[line.value], row, 1);
    }
    void ShowValues()
    {
        const int drive = Drive();
        HardSoftFacts facts;
        const CGroupList* groups = NvTarvikInfo::GetGroups(drive);
        if (groups) {
            if (const CParametro* pld = groups->FindItem("DP142"))
                facts.dp142 = pld->GetValueText(true, 0);
            if (const CGrupo* motor = groups->FindGroup('M'))
                if (const CParametro* mp1 = motor->FindParameter(1))
                    facts.mp1 = mp1->GetSecondValueText(true, 0);
        }
        facts.softwareVersion = NvTarvikInfo::GetSoftwareVersion(drive);
        facts.hardwareReference = NvTarvikInfo::GetHardwareReference(drive);
        facts.driveKind = NvTarvikInfo::GetDriveKind(drive);
        if (const CHardware* hardware = NvTarvikInfo::GetHardware(drive))
            for (int i = 0; i < 9; ++i)
                facts.hv[i] = hardware->GetValue(i);
        facts.hardwareText = [drive](int group, uint32_t id) -> std::string {
            const CListaGruposMensajes* texts = NvTarvikInfo::GetDriveTexts(drive);
            const CGrupoMensajes* found = texts ? texts->FindGroup(group) : nullptr;
            return found ? found->GetText(static_cast<int>(id)) : std::string();
        };
        facts.noMotorText = Text(12);
        const HardSoftFields fields = BuildHardSoftFields(facts);
        const std::pair<int, const std::string*> shown[] = {
            {1139, &fields.pld},     {1140, &fields.version}, {1141, &fields.reference},
            {1147, &fields.hv8Text}, {1143, &fields.hv3Text}, {1144, &fields.hv4Text},
            {1145, &fields.power},   {1146, &fields.hv2Text}, {1148, &fields.motor},
        };
        for (const auto& [id, text] : shown)
            m_Values[id]->setText(Q(*text));
    }

    QLabel* m_Heading;
    QLabel* m_MotorHeading;
    std::map<int, QLabel*> m_Labels;
    std::map<int, int> m_TextOf;
    std::map<int, QLabel*> m_Values;
};

}  // namespace

QWidget* CreateHardSoftWindow(QWidget* frame)
{
    auto* window = new HardSoftWindow(frame);
    window->show();
    return window;
}
