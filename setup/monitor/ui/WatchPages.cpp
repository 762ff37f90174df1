#include "setup/monitor/ui/WatchPages.h"

#include "setup/monitor/MonitorTexts.h"
#include "setup/ui/AppIcons.h"
#include "setup/ui/DialogSupport.h"
#include "setup/ui/MenuBuilder.h"
#include "setup/ui/NvEdit.h"
#include "setup/ui/WindowSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <utility>

namespace {

constexpr int kTypeNameButton = 1468;
constexpr int kAxisSelector = 1627;
constexpr int kAxisLabel = 1628;
constexpr int kStartStopBox = 1210;
constexpr int kFirstRowLabel = 1481;
constexpr int kFirstValueField = 1491;

QString TextOf(TextRef ref)
{
    return Cp1252Text(MonitorText(ref));
}

// A line as a list shows it: the name and its text apart.
QString ShownLine(const std::string& text)
{
    QString shown = Cp1252Text(text);
    shown.replace(QLatin1Char('\t'), QStringLiteral("   "));
    return shown;
}

QListWidget* MakeList(QWidget* parent, int id)
{
    auto* list = WithId(new QListWidget(parent), id);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setMinimumSize(260, 240);
    list->setTextElideMode(Qt::ElideNone);
    return list;
}

QPushButton* MakePageButton(QWidget* parent, int form, int id, int icon)
{
    QPushButton* button = MakeIconButton(parent, form, id, icon);
    // Enter belongs to the lists and the value fields, never to a button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void ShowField(NvEdit* field, bool editing)
{
    // Read-only values yellow on black, a value being typed black on white.
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, editing ? Qt::white : Qt::black);
    palette.setColor(QPalette::Text, editing ? Qt::black : Qt::yellow);
    field->setPalette(palette);
    field->setReadOnly(!editing);
}

}  // namespace

// ---- Selection pages ---------------------------------------------------------------------

WatchSelectionPage::WatchSelectionPage(const WatchPageIds& ids, SelectionPage& model, DrivePageModel* drivePage,
                                       std::function<void()> changed, QWidget* parent)
    : CViewPropertyPage(ids.dialog, parent),
      m_Ids(ids),
      m_Model(model),
      m_DrivePage(drivePage),
      m_Changed(std::move(changed))
{
    m_Available = MakeList(this, ids.availableList);
    m_Chosen = MakeList(this, ids.chosenList);
    m_AvailableLabel = WithId(new QLabel(this), ids.availableLabel);
    m_ChosenLabel = WithId(new QLabel(this), ids.chosenLabel);
    m_AvailableLabel->setBuddy(m_Available);
    m_ChosenLabel->setBuddy(m_Chosen);
    m_Move = MakePageButton(this, ids.dialog, ids.moveButton, kIconMoveAdd);
    m_Clear = MakePageButton(this, ids.dialog, ids.clearButton, kIconClear);

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_Move);
    buttons->addWidget(m_Clear);
    if (m_DrivePage) {
        m_TypeName = MakePageButton(this, ids.dialog, kTypeNameButton, kIconTypeName);
        buttons->addWidget(m_TypeName);
        connect(m_TypeName, &QPushButton::clicked, this, [this] {
            m_DrivePage->OnTypeName();
            Changed();
        });
    }
    buttons->addStretch();

    auto* grid = new QGridLayout(this);
    int row = 0;
    if (m_DrivePage) {
        m_AxisLabel = WithId(new QLabel(this), kAxisLabel);
        m_Axis = WithId(new QComboBox(this), kAxisSelector);
        m_AxisLabel->setBuddy(m_Axis);
        for (const std::string& line : m_DrivePage->AxisLines())
            m_Axis->addItem(Cp1252Text(line));
        auto* axis = new QHBoxLayout;
        axis->addWidget(m_AxisLabel);
        axis->addWidget(m_Axis);
        axis->addStretch();
        grid->addLayout(axis, row++, 0, 1, 3);
        connect(m_Axis, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (m_Syncing)
                return;
            m_DrivePage->SetAxisIndex(index);
            Changed();
        });
    }
    grid->addWidget(m_AvailableLabel, row, 0);
    grid->addWidget(m_ChosenLabel, row, 2);
    ++row;
    grid->addWidget(m_Available, row, 0);
    grid->addLayout(buttons, row, 1);
    grid->addWidget(m_Chosen, row, 2);

    connect(m_Available, &QListWidget::currentRowChanged, this, [this](int line) {
        if (m_Syncing)
            return;
        m_Model.SelectAvailable(line);
        Changed();
    });
    connect(m_Chosen, &QListWidget::currentRowChanged, this, [this](int line) {
        if (m_Syncing)
            return;
        m_Model.SelectChosen(line);
        Changed();
    });
    connect(m_Move, &QPushButton::clicked, this, [this] {
        m_Model.OnMove();
        Changed();
    });
    connect(m_Clear, &QPushButton::clicked, this, [this] {
        m_Model.OnClear();
        m_Available->setFocus();
        Changed();
    });
    m_Available->installEventFilter(this);
    m_Chosen->installEventFilter(this);

    if (m_Axis)
        setTabOrder(m_Axis, m_Available);
    setTabOrder(m_Available, m_Move);
    setTabOrder(m_Move, m_Clear);
    if (m_TypeName)
        setTabOrder(m_Clear, m_TypeName);
    setTabOrder(m_TypeName ? static_cast<QWidget*>(m_TypeName) : m_Clear, m_Chosen);
    UpdateTexts();
    Sync();
}

void WatchSelectionPage::UpdateTexts()
{
    m_AvailableLabel->setText(TextOf(kTextAvailableLabel));
    m_ChosenLabel->setText(TextOf(kTextChosenLabel));
    if (m_AxisLabel)
        m_AxisLabel->setText(TextOf(kTextAxisLabel));
    const auto tip = [this](QPushButton* button, int id) {
        button->setToolTip(DialogText(m_Ids.dialog, id));
        button->setAccessibleName(DialogText(m_Ids.dialog, id));
    };
    tip(m_Move, m_Ids.moveButton);
    tip(m_Clear, m_Ids.clearButton);
    if (m_TypeName)
        tip(m_TypeName, kTypeNameButton);
}

void WatchSelectionPage::FillList(QListWidget* list, const std::vector<ListLine>& lines, int selected)
{
    bool same = list->count() == static_cast<int>(lines.size());
    for (int i = 0; same && i < list->count(); ++i)
        same = list->item(i)->text() == ShownLine(lines[static_cast<size_t>(i)].text);
    if (!same) {
        list->clear();
        for (const ListLine& line : lines) {
            auto* item = new QListWidgetItem(ShownLine(line.text), list);
            item->setToolTip(item->text());
            // A number no name took: shown, never chosen.
            if (line.text == kGapLine)
                item->setFlags(Qt::NoItemFlags);
        }
    }
    if (selected >= 0 && selected < list->count()) {
        list->setCurrentRow(selected);
        list->scrollToItem(list->item(selected));
    } else {
        list->setCurrentRow(-1);
        list->clearSelection();
    }
}

void WatchSelectionPage::Sync()
{
    m_Syncing = true;
    FillList(m_Available, m_Model.Available(), m_Model.SelectedAvailable());
    FillList(m_Chosen, m_Model.Chosen(), m_Model.SelectedChosen());
    const SelectionPage::Buttons buttons = m_Model.GetButtons();
    m_Move->setEnabled(buttons.moveEnabled);
    m_Move->setIcon(AppIcon(buttons.moveIcon));
    m_Clear->setEnabled(buttons.clearEnabled);
    if (m_DrivePage) {
        const DrivePageModel::TypeNameButton typeName = m_DrivePage->GetTypeNameButton();
        m_TypeName->setVisible(typeName.visible);
        m_TypeName->setEnabled(typeName.enabled);
        m_AxisLabel->setVisible(m_DrivePage->AxisSelectorVisible());
        m_Axis->setVisible(m_DrivePage->AxisSelectorVisible());
        m_Axis->setCurrentIndex(m_DrivePage->AxisIndex());
    }
    m_Syncing = false;
}

void WatchSelectionPage::Changed()
{
    if (m_Changed)
        m_Changed();
    else
        Sync();
}

void WatchSelectionPage::OnEditBoxResult(bool ok, const std::string& text)
{
    if (!m_DrivePage)
        return;
    m_DrivePage->OnEditBoxResult(ok, text);
    Changed();
}

bool WatchSelectionPage::eventFilter(QObject* watched, QEvent* event)
{
    const bool available = watched == m_Available;
    if (event->type() == QEvent::FocusIn) {
        if (available)
            m_Model.FocusAvailable();
        else
            m_Model.FocusChosen();
        Changed();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        const bool del = key == Qt::Key_Delete;
        if ((enter && available) || (del && !available)) {
            const auto which = enter ? SelectionPage::Key::Enter : SelectionPage::Key::Delete;
            if (m_Model.KeyRunsMove(which, available, !available)) {
                m_Model.OnMove();
                Changed();
            }
            // The key never reaches the sheet, which would close on it.
            return true;
        }
    }
    return CViewPropertyPage::eventFilter(watched, event);
}

// ---- The watch page -----------------------------------------------------------------------

WatchListPage::WatchListPage(WatchPresenter& model, std::function<void()> changed, QWidget* parent)
    : CViewPropertyPage(kWatchPageDialog, parent), m_Model(model), m_Changed(std::move(changed))
{
    m_StartStop = WithId(new QCheckBox(this), kStartStopBox);
    m_StartStop->setIcon(AppIcon(kIconStartStop));
    m_StartStop->setIconSize(QSize(24, 24));
    UpdateTexts();
    connect(m_StartStop, &QCheckBox::toggled, this, [this](bool checked) {
        if (m_Syncing)
            return;
        m_Model.OnStartStop(checked);
        Changed();
    });

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_StartStop, 0, 0, 1, 2);
    QFont bold = font();
    bold.setBold(true);
    for (int i = 0; i < kMaxWatchEntries; ++i) {
        auto* label = WithId(new QLabel(this), kFirstRowLabel + i);
        label->setFont(bold);
        auto* value = WithId(new NvEdit(this), kFirstValueField + i);
        value->EnableHexToggle();
        value->setMinimumWidth(160);
        label->setBuddy(value);
        value->installEventFilter(this);
        ShowField(value, false);
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(value, i + 1, 1);
        m_Labels[static_cast<size_t>(i)] = label;
        m_Values[static_cast<size_t>(i)] = value;
        if (i > 0)
            setTabOrder(m_Values[static_cast<size_t>(i - 1)], value);
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(kMaxWatchEntries + 1, 1);
    Sync();
}

void WatchListPage::UpdateTexts()
{
    m_StartStop->setToolTip(DialogText(kWatchPageDialog, kStartStopBox));
    m_StartStop->setAccessibleName(DialogText(kWatchPageDialog, kStartStopBox));
}

void WatchListPage::Sync()
{
    m_Syncing = true;
    m_StartStop->setVisible(m_Model.StartVisible());
    m_StartStop->setChecked(m_Model.Running());
    const auto& rows = m_Model.Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const WatchRow& row = rows[i];
        m_Labels[i]->setText(Cp1252Text(row.label));
        m_Labels[i]->setVisible(row.shown);
        m_Values[i]->setVisible(row.shown);
        // What the user is typing stays until the row leaves edit mode.
        if (!row.editing)
            m_Values[i]->SetValueText(row.value);
        ShowField(m_Values[i], row.editing);
    }
    m_Syncing = false;
}

void WatchListPage::Changed()
{
    if (m_Changed)
        m_Changed();
    else
        Sync();
}

int WatchListPage::RowPitch() const
{
    const auto* grid = static_cast<const QGridLayout*>(layout());
    const int row = std::max(m_Labels[0]->sizeHint().height(), m_Values[0]->sizeHint().height());
    return row + std::max(0, grid->verticalSpacing());
}

int WatchListPage::RowOf(QObject* field) const
{
    for (size_t i = 0; i < m_Values.size(); ++i)
        if (m_Values[i] == field)
            return static_cast<int>(i);
    return -1;
}

bool WatchListPage::eventFilter(QObject* watched, QEvent* event)
{
    const int row = RowOf(watched);
    if (row < 0 || m_Syncing)
        return CViewPropertyPage::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        m_Model.BeginEdit(row);
        Changed();
        break;
    case QEvent::FocusOut:
        // The field's own context menu (decimal or hexadecimal) keeps the edit.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            m_Model.EndEdit(row);
            Changed();
        }
        break;
    case QEvent::MouseButtonPress:
        if (m_Values[static_cast<size_t>(row)]->hasFocus() && !m_Model.IsEditing(row)) {
            m_Model.BeginEdit(row);
            Changed();
        }
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            std::string text;
            m_Values[static_cast<size_t>(row)]->GetValueText(text);
            m_Model.WriteEntry(row, text);
            Changed();
            return true;
        }
        if (key == Qt::Key_Escape) {
            m_Model.EndEdit(row);
            Changed();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return CViewPropertyPage::eventFilter(watched, event);
}

std::unique_ptr<QMenu> WatchListPage::CreateContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QString::number(kWatchMenu));
    QMenu* target = menu.get();
    BuildPopupMenu(target, std::to_string(kWatchMenu), 0, [this, target](int id) -> QAction* {
        QAction* action = MakeCommandAction(id, target);
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        return action;
    });
    for (QAction* action : menu->actions())
        if (action->objectName() == QString::number(kCommandLineCheck))
            action->setText(Cp1252Text(m_Model.LineCheckText()));
    return menu;
}

bool WatchListPage::RunCommand(int id)
{
    switch (id) {
    case kCommandLoadWatchList:
        m_Model.OnLoadWatchList();
        break;
    case kCommandSaveWatchList:
        m_Model.OnSaveWatchList();
        break;
    case kCommandLineCheck:
        m_Model.OnLineCheck();
        break;
    default:
        return false;
    }
    Changed();
    return true;
}

void WatchListPage::contextMenuEvent(QContextMenuEvent* event)
{
    if (window())
        window()->activateWindow();
    std::unique_ptr<QMenu> menu = CreateContextMenu();
    menu->exec(event->globalPos());
}
