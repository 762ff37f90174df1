// The signal generator's three dialogs over one presenter.
#include "setup/monitor/ui/GeneratorWindow.h"

#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CVariable.h"
#include "setup/model/Helpers.h"
#include "setup/monitor/GeneratorRules.h"
#include "setup/monitor/MonitorToolTexts.h"
#include "setup/monitor/ui/MonitorToolWidgets.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <map>

namespace {

// Labels (placed beside their fields) and their texts of table 13.
struct GeneratorLabel {
    int label;
    int text;
    int field;
};
constexpr GeneratorLabel kLabels[] = {
    {1160, 1, 1161}, {1113, 2, 1025}, {1114, 3, 1026}, {1115, 4, 1027},
    {1116, 7, 1028}, {1118, 8, 1031}, {1117, 9, 1030},
};

GeneratorVariables ReadVariables(int drive, GeneratorVariant variant)
{
    GeneratorVariables variables;
    const CGroupList* groups = NvTarvikInfo::GetGroups(drive);
    for (const char* name : {"WV1", "WV2", "WV3", "WV4", "WV6", "WV7", "WV8", "WV9"}) {
        GeneratorVariable variable;
        const CVariable* item = groups ? groups->FindVariable(name) : nullptr;
        if (item) {
            variable.present = true;
            // Looked up at every use: a reload rebuilds the groups.
            variable.validate = [drive, mnemonic = std::string(name)](const std::string& text) {
                const CGroupList* now = NvTarvikInfo::GetGroups(drive);
                const CVariable* found = now ? now->FindVariable(mnemonic) : nullptr;
                return found && found->ValidateText(text);
            };
            variable.extraText = item->GetExtraText();
            if (const auto* numeric = dynamic_cast<const CVVariable*>(item)) {
                for (int i = 0; i < numeric->GetEnumCount(); ++i)
                    variable.options.push_back(
                        {numeric->GetEnumText(i), TextToInt(numeric->GetEnumValueText(i), 10)});
            } else if (const auto* listed = dynamic_cast<const CSVariable*>(item);
                       listed && variant == GeneratorVariant::V5) {
                for (int i = 0; i < listed->GetEnumCount(); ++i)
                    variable.options.push_back({listed->GetEnumText(i), TextToInt(listed->GetEnumValueText(i), 10)});
            }
        }
        variables[name] = variable;
    }
    return variables;
}

ToolWindowKind KindOf(GeneratorVariant variant)
{
    switch (variant) {
    case GeneratorVariant::V5:
        return ToolWindowKind::GeneratorV5;
    case GeneratorVariant::Classic:
        return ToolWindowKind::Generator;
    case GeneratorVariant::V4:
        break;
    }
    return ToolWindowKind::GeneratorV4;
}

int DialogOf(GeneratorVariant variant)
{
    switch (variant) {
    case GeneratorVariant::V5:
        return kDialogGeneratorV5;
    case GeneratorVariant::Classic:
        return kDialogGeneratorClassic;
    case GeneratorVariant::V4:
        break;
    }
    return kDialogGeneratorV4;
}

class GeneratorWindow : public MonitorToolWindow {
public:
    GeneratorWindow(QWidget* frame, GeneratorVariant variant)
        : MonitorToolWindow(frame, KindOf(variant), DialogOf(variant), kGeneratorTable), m_Variant(variant),
          m_Presenter(variant, ReadVariables(NvTarvikInfo::GetCurrentDrive(), variant),
                      [](int index) { return ToolText(kGeneratorTable, index); },
                      {[this](const std::string& message) { Inform(message); },
                       [this](int control) { SelectAll(control); }})
    {
        auto* grid = new QGridLayout(this);
        int row = 0;
        for (const GeneratorField& field : GeneratorFields(variant)) {
            for (const GeneratorLabel& label : kLabels) {
                if (label.field == field.control) {
                    m_Labels[label.label] = AddLabel(label.label);
                    m_TextOf[label.label] = label.text;
                    grid->addWidget(m_Labels[label.label], row, 0);
                }
            }
            QWidget* control = nullptr;
            if (field.optionList) {
                m_Combos[field.control] = AddCombo(field.control);
                control = m_Combos[field.control];
                connect(m_Combos[field.control], &QComboBox::activated, this, [this, id = field.control](int position) {
                    m_Presenter.SetSelection(id, position);
                    if (id == 1025)
                        m_Presenter.SelectSignal(position);
                    Show();
                });
            } else {
                QLineEdit* edit = AddEdit(field.control);
                edit->setValidator(new QIntValidator(edit));
                m_Edits[field.control] = edit;
                control = edit;
            }
            control->installEventFilter(this);
            grid->addWidget(control, row++, 1);
        }
        auto* buttons = new QHBoxLayout;
        if (variant == GeneratorVariant::V5) {
            m_Stop = AddIconButton(1045, kIconStop);
            connect(m_Stop, &QPushButton::clicked, this, [this] {
                m_Presenter.Stop(CoreToolIo(Drive()));
                Show();
            });
            buttons->addWidget(m_Stop);
        } else if (variant == GeneratorVariant::V4) {
            m_Run = AddIconButton(1, kIconStart);
            m_Run->setDefault(true);
            connect(m_Run, &QPushButton::clicked, this, [this] { PressRun(); });
            buttons->addWidget(m_Run);
        } else {
            m_Read = AddIconButton(1029, kIconRead);
            m_Stop = AddIconButton(1177, kIconStop);
            m_Apply = AddIconButton(1178, kIconStart);
            connect(m_Read, &QPushButton::clicked, this, [this] {
                m_Read->setEnabled(false);
                m_Presenter.ReadValues(CoreToolIo(Drive()));
                m_Read->setEnabled(true);
                Show();
            });
            connect(m_Apply, &QPushButton::clicked, this, [this] {
                Take();
                m_Apply->setEnabled(false);
                m_Presenter.Apply(CoreToolIo(Drive()));
                m_Apply->setEnabled(true);
                Show();
            });
            connect(m_Stop, &QPushButton::clicked, this, [this] {
                m_Stop->setEnabled(false);
                m_Presenter.Stop(CoreToolIo(Drive()));
                m_Stop->setEnabled(true);
                Show();
            });
            buttons->addWidget(m_Read);
            buttons->addWidget(m_Apply);
            buttons->addWidget(m_Stop);
        }
        buttons->addStretch();
        grid->addLayout(buttons, row, 0, 1, 2);
        SetTexts();
        m_Presenter.ReadValues(CoreToolIo(Drive()));
        Show();
    }

protected:
    void Notice(uint32_t code, win::LPARAM) override
    {
        switch (m_Presenter.Notify(code, ClassEnabled(CC_GENERATOR))) {
        case GeneratorNotice::Close:
            CloseLater();
            break;
        case GeneratorNotice::ReadAgain:
            m_Presenter.ReadValues(CoreToolIo(Drive()));
            Show();
            break;
        case GeneratorNotice::TextsAgain:
            SetTexts();
            break;
        case GeneratorNotice::None:
            break;
        }
    }
    void SetTexts() override
    {
        MonitorToolWindow::SetTexts();
        for (const auto& [id, label] : m_Labels)
            label->setText(Q(Text(m_TextOf[id])));
        for (const auto& [id, combo] : m_Combos) {
            const GeneratorField* field = nullptr;
            for (const GeneratorField& f : GeneratorFields(m_Variant))
                if (f.control == id)
                    field = &f;
            combo->clear();
            auto found = m_Presenter.Variables().find(field->mnemonic);
            if (found != m_Presenter.Variables().end())
                for (const GeneratorOption& option : found->second.options)
                    combo->addItem(Q(option.text), option.value);
        }
        Show();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut && m_Variant != GeneratorVariant::Classic && isVisible()) {
            const int id = watched->objectName().toInt();
            if (m_Edits.contains(id) || m_Combos.contains(id)) {
                Take();
                m_Presenter.LeaveField(id, CoreToolIo(Drive()));
                Show();
            }
        }
        return MonitorToolWindow::eventFilter(watched, event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_Variant == GeneratorVariant::V5) {
            // Enter writes the field it is pressed in; the dialog stays.
            const int id = focusWidget() ? focusWidget()->objectName().toInt() : 0;
            if (m_Edits.contains(id) || m_Combos.contains(id)) {
                Take();
                m_Presenter.LeaveField(id, CoreToolIo(Drive()));
                Show();
                if (m_Edits.contains(id))
                    m_Edits[id]->selectAll();
            }
            return;
        }
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_Variant == GeneratorVariant::V4) {
            PressRun();
            return;
        }
        MonitorToolWindow::keyPressEvent(event);
    }

private:
    void Take()
    {
        for (const auto& [id, edit] : m_Edits)
            m_Presenter.SetNumber(id, win::qt::FromQString(edit->text()));
        for (const auto& [id, combo] : m_Combos)
            m_Presenter.SetSelection(id, combo->currentIndex());
    }
    void Show()
    {
        const GeneratorView& view = m_Presenter.View();
        for (const auto& [id, combo] : m_Combos)
            combo->setCurrentIndex(view.selections.at(id));
        for (const auto& [id, edit] : m_Edits)
            if (win::qt::FromQString(edit->text()) != view.numbers.at(id))
                edit->setText(Q(view.numbers.at(id)));
        for (const auto& [id, enabled] : view.enabled) {
            if (QWidget* control = findChild<QWidget*>(QString::number(id)))
                control->setEnabled(enabled);
        }
        if (m_Run)
            SetIcon(m_Run, view.runIcon);
        if (m_Apply) {
            SetIcon(m_Apply, view.runIcon);
            m_Stop->setVisible(view.stopShown);
        }
    }
    void SelectAll(int control)
    {
        if (QLineEdit* edit = m_Edits.contains(control) ? m_Edits[control] : nullptr) {
            edit->setFocus();
            edit->selectAll();
        }
    }
    void PressRun()
    {
        // The field being left is written first.
        m_Run->setFocus();
        Take();
        m_Presenter.PressRun(CoreToolIo(Drive()));
        Show();
    }

    GeneratorVariant m_Variant;
    GeneratorPresenter m_Presenter;
    std::map<int, QLabel*> m_Labels;
    std::map<int, int> m_TextOf;
    std::map<int, QComboBox*> m_Combos;
    std::map<int, QLineEdit*> m_Edits;
    QPushButton* m_Run = nullptr;
    QPushButton* m_Stop = nullptr;
    QPushButton* m_Read = nullptr;
    QPushButton* m_Apply = nullptr;
};

QWidget* Make(QWidget* frame, GeneratorVariant variant)
{
    auto* window = new GeneratorWindow(frame, variant);
    window->show();
    return window;
}

}  // namespace

QWidget* CreateGeneratorV5Window(QWidget* frame)
{
    return Make(frame, GeneratorVariant::V5);
}

QWidget* CreateGeneratorClassicWindow(QWidget* frame)
{
    return Make(frame, GeneratorVariant::Classic);
}

QWidget* CreateGeneratorV4Window(QWidget* frame)
{
    return Make(frame, GeneratorVariant::V4);
}
