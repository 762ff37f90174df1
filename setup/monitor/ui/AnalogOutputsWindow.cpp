// The analogue outputs (dialog 109, tool slot 3).
#include "setup/monitor/ui/AnalogOutputsWindow.h"

#include "platform/win/numbers.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CParametro.h"
#include "setup/model/DriveArray.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/model/ParameterKinds.h"
#include "setup/monitor/AnalogOutputsRules.h"
#include "setup/monitor/MonitorToolTexts.h"
#include "setup/monitor/ui/MonitorToolWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

std::array<AnalogParameter, 4> ReadParameters(int drive, bool mc)
{
    std::array<AnalogParameter, 4> parameters;
    CGroupList* groups = NvTarvikInfo::GetGroups(drive);
    const CGrupo* group = groups ? groups->FindGroup('O') : nullptr;
    for (int i = 0; i < 4; ++i) {
        CParametro* item = group ? group->FindParameter(static_cast<uint16_t>(i + 1)) : nullptr;
        AnalogParameter& parameter = parameters[static_cast<size_t>(i)];
        if (!item)
            continue;
        parameter.present = true;
        parameter.hasSets = item->HasSets();
        // The item is looked up at every use: a reload rebuilds the groups.
        const auto find = [drive, number = static_cast<uint16_t>(i + 1)]() -> CParametro* {
            CGroupList* now = NvTarvikInfo::GetGroups(drive);
            const CGrupo* output = now ? now->FindGroup('O') : nullptr;
            return output ? output->FindParameter(number) : nullptr;
        };
        parameter.valueOfSet = [find](int set) {
            const CParametro* now = find();
            return now ? now->GetValueText(true, set) : std::string();
        };
        parameter.store = [find](const std::string& text, int set) {
            if (CParametro* now = find())
                now->SetValueText(text, true, set);
        };
        parameter.validate = [find](const std::string& text) {
            const CParametro* now = find();
            return now && now->ValidateText(text);
        };
        parameter.extraText = item->GetExtraText();
        parameter.parseNumber = [find](const std::string& text) -> std::optional<long> {
            const CParametro* now = find();
            if (!now)
                return std::nullopt;
            const std::optional<int64_t> value = now->TextToNumber(text, true);
            if (!value)
                return std::nullopt;
            return static_cast<long>(*value);
        };
        if (i < 2 && mc && item->HasEnumeratedValues()) {
            if (const auto* numeric = dynamic_cast<const CVParameter*>(item)) {
                for (int k = 0; k < numeric->GetEnumCount(); ++k)
                    parameter.options.push_back(
                        {numeric->GetEnumValueText(k), numeric->GetEnumValueText(k) + "  " + numeric->GetEnumText(k)});
            } else if (const auto* listed = dynamic_cast<const CSParameter*>(item)) {
                for (int k = 0; k < listed->GetListCount(); ++k)
                    parameter.options.push_back(
                        {listed->GetListValue(k), listed->GetListValue(k) + "  " + listed->GetListText(k)});
            }
        }
    }
    return parameters;
}

bool IsMc(int drive)
{
    const NvDriveInfo* record = g_Drives.GetAt(drive);
    return record && record->m_IsMcFamily;
}

class AnalogOutputsWindow : public MonitorToolWindow {
public:
    explicit AnalogOutputsWindow(QWidget* frame)
        : MonitorToolWindow(frame, ToolWindowKind::AnalogOutputs, kDialogAnalogOutputs, kAnalogTable),
          m_Presenter(IsMc(NvTarvikInfo::GetCurrentDrive()),
                      ReadParameters(NvTarvikInfo::GetCurrentDrive(), IsMc(NvTarvikInfo::GetCurrentDrive())),
                      [](int index) { return ToolText(kAnalogTable, index); },
                      {[this](const std::string& message, int focus) { Refuse(message, focus); },
                       [] { NvTarvikInfo::Notify(APPN_VALUESREAD, kAnalogOutputsBroadcast); }})
    {
        auto* grid = new QGridLayout(this);
        const int outputLabels[2] = {1110, 1111};
        const int sourceLabels[2] = {1106, 1108};
        const int numberLabels[2] = {1107, 1109};
        const int combos[2] = {1048, 1047};
        const int sourceEdits[2] = {1084, 1082};
        const int numberEdits[2] = {1035, 1037};
        for (int i = 0; i < 2; ++i) {
            m_OutputLabel[i] = AddLabel(outputLabels[i]);
            m_SourceLabel[i] = AddLabel(sourceLabels[i]);
            m_NumberLabel[i] = AddLabel(numberLabels[i]);
            m_Combo[i] = AddCombo(combos[i]);
            m_SourceEdit[i] = AddEdit(sourceEdits[i]);
            m_Number[i] = AddEdit(numberEdits[i]);
            m_Number[i]->setValidator(new QIntValidator(m_Number[i]));
            m_Combo[i]->setVisible(m_Presenter.MotionController());
            m_SourceEdit[i]->setVisible(!m_Presenter.MotionController());
            const int row = i * 3;
            grid->addWidget(m_OutputLabel[i], row, 0, 1, 3);
            grid->addWidget(m_SourceLabel[i], row + 1, 0);
            grid->addWidget(m_Combo[i], row + 1, 1);
            grid->addWidget(m_SourceEdit[i], row + 1, 2);
            grid->addWidget(m_NumberLabel[i], row + 2, 0);
            grid->addWidget(m_Number[i], row + 2, 1, 1, 2);
        }
        m_SetLabel = AddLabel(1105);
        m_Set = AddCombo(1088);
        grid->addWidget(m_SetLabel, 6, 0);
        grid->addWidget(m_Set, 6, 1, 1, 2);
        m_SetLabel->setVisible(m_Presenter.View().setComboShown);
        m_Set->setVisible(m_Presenter.View().setComboShown);
        m_Read = AddIconButton(1029, kIconRead);
        m_Apply = AddIconButton(1030, kIconWrite);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(m_Read);
        buttons->addWidget(m_Apply);
        buttons->addStretch();
        grid->addLayout(buttons, 7, 0, 1, 3);
        connect(m_Set, &QComboBox::activated, this, [this](int index) {
            m_Presenter.ChooseSet(m_Set->itemData(index).toInt());
            Show();
        });
        connect(m_Read, &QPushButton::clicked, this, [this] {
            m_Read->setEnabled(false);
            m_Presenter.Read(CoreToolIo(Drive()));
            m_Read->setEnabled(true);
            Show();
        });
        connect(m_Apply, &QPushButton::clicked, this, [this] {
            if (!Take())
                return;
            m_Apply->setEnabled(false);
            m_Presenter.Apply(CoreToolIo(Drive()));
            m_Apply->setEnabled(true);
        });
        FillSources();
        SetTexts();
        m_Presenter.ShowAll();
        Show();
    }

protected:
    void Notice(uint32_t code, win::LPARAM argument) override
    {
        switch (m_Presenter.Notify(code, static_cast<int>(argument), ClassEnabled(CC_DAOUTPUT))) {
        case AnalogNotice::Close:
            CloseLater();
            break;
        case AnalogNotice::ShowAll:
            m_Presenter.ShowAll();
            Show();
            break;
        case AnalogNotice::TextsAgain:
            SetTexts();
            break;
        case AnalogNotice::None:
            break;
        }
    }
    void SetTexts() override
    {
        MonitorToolWindow::SetTexts();
        m_SetLabel->setText(Q(Text(1)));
        for (int i = 0; i < 2; ++i) {
            m_OutputLabel[i]->setText(Q(Text(2) + " " + std::to_string(i + 1)));
            m_SourceLabel[i]->setText(Q(Text(3)));
            m_NumberLabel[i]->setText(Q(Text(4)));
        }
        m_Set->clear();
        for (int set = 0; set < 8; ++set) {
            QString text = Q(Text(1) + " ").toUpper() + QString::number(set);
            m_Set->addItem(text, set);
        }
        m_Set->setCurrentIndex(m_Presenter.View().set);
    }

private:
    void FillSources()
    {
        // The options were read with the parameters; the presenter keeps them.
        std::array<AnalogParameter, 4> parameters = ReadParameters(Drive(), m_Presenter.MotionController());
        for (int i = 0; i < 2; ++i) {
            m_Combo[i]->clear();
            for (const AnalogOption& option : parameters[static_cast<size_t>(i)].options)
                m_Combo[i]->addItem(Q(option.text), Q(option.value));
        }
    }
    // The fields into the presenter; false, after a message, when a number
    // is not a whole number (nothing is applied then).
    bool Take()
    {
        for (int i = 0; i < 2; ++i) {
            const std::optional<int32_t> number = win::ParseInt(win::qt::FromQString(m_Number[i]->text()));
            if (!number) {
                Refuse(Text(2) + " " + std::to_string(i + 1) + " : " + Text(5), i == 0 ? 1035 : 1037);
                return false;
            }
        }
        for (int i = 0; i < 2; ++i) {
            m_Presenter.SetSource(i, m_Combo[i]->currentIndex(), win::qt::FromQString(m_SourceEdit[i]->text()));
            m_Presenter.SetNumber(i, *win::ParseInt(win::qt::FromQString(m_Number[i]->text())));
        }
        return true;
    }
    void Show()
    {
        const AnalogOutputsView& view = m_Presenter.View();
        for (int i = 0; i < 2; ++i) {
            m_Combo[i]->setCurrentIndex(view.sourceSelection[static_cast<size_t>(i)]);
            m_SourceEdit[i]->setText(Q(view.sourceText[static_cast<size_t>(i)]));
            m_Number[i]->setText(QString::number(view.number[static_cast<size_t>(i)]));
        }
    }
    void Refuse(const std::string& message, int focus)
    {
        Inform(message);
        if (QLineEdit* edit = findChild<QLineEdit*>(QString::number(focus))) {
            edit->setFocus();
            edit->selectAll();
        }
    }

    AnalogOutputsPresenter m_Presenter;
    QLabel* m_OutputLabel[2];
    QLabel* m_SourceLabel[2];
    QLabel* m_NumberLabel[2];
    QComboBox* m_Combo[2];
    QLineEdit* m_SourceEdit[2];
    QLineEdit* m_Number[2];
    QLabel* m_SetLabel;
    QComboBox* m_Set;
    QPushButton* m_Read;
    QPushButton* m_Apply;
};

}  // namespace

QWidget* CreateAnalogOutputsWindow(QWidget* frame)
{
    auto* window = new AnalogOutputsWindow(frame);
    window->show();
    return window;
}
