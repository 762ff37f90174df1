#include "setup/app/CPrefPages.h"

#include "setup/ui/CDirTreeCtrl.h"

#include "setup/ui/AppIcons.h"
#include "setup/ui/DialogSupport.h"
#include "setup/ui/FileDialogs.h"
#include "setup/app/PrefRules.h"
#include "platform/win/ports.h"
#include "setup/core/NvTarvikInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QTreeWidget>

#include <filesystem>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <iterator>

namespace {

constexpr int kPrefTable = 7;

// The lines and protocols as the combos list them (item data = index).
constexpr const char* kLines[] = {"RS-232", "RS-422", "RS-485"};
constexpr const char* kProtocols[] = {"Vexnet-MonoSlave", "Vexnet-MultiSlave", "MODBUS-RTU", "MODBUS-ASCII"};

// The work folder's new subfolder, named and labelled alike.
constexpr const char* kNewFolderName = "WORK";

QLabel* Label(QWidget* parent, int id, const QString& text)
{
    return WithId(new QLabel(text, parent), id);
}

QComboBox* Combo(QWidget* parent, int id)
{
    return WithId(new QComboBox(parent), id);
}

QCheckBox* Check(QWidget* parent, int id, const QString& text)
{
    return WithId(new QCheckBox(text, parent), id);
}

QString Pref(int index)
{
    return TableText(kPrefTable, index);
}

std::string Text(const QString& text)
{
    return Cp1252Bytes(text);
}

}  // namespace

CPrefPage::CPrefPage(int templateId, QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::number(templateId));
}

void CPrefPage::Activate()
{
    if (!shown_) {
        shown_ = true;
        Load();
    }
    OnActivate();
}

void CPrefPage::Deactivate()
{
    if (shown_)
        Store();
}

// ---- Communication ----------------------------------------------------------

CPrefComm::CPrefComm(CComSettings& com, QWidget* parent) : CPrefPage(333, parent), com_(com)
{
    port_ = Combo(this, 1539);
    speed_ = Combo(this, 1540);
    // A rate outside the list stays as it is; the connection reads the text.
    speed_->setEditable(true);
    line_ = Combo(this, 1545);
    for (int i = 0; i < static_cast<int>(std::size(kLines)); ++i)
        line_->addItem(QString::fromLatin1(kLines[i]), i);
    protocol_ = Combo(this, 1544);
    for (int i = 0; i < static_cast<int>(std::size(kProtocols)); ++i)
        protocol_->addItem(QString::fromLatin1(kProtocols[i]), i);
    debug_ = Check(this, 1542, Pref(4));
    maxAxis_ = WithId(new QLineEdit(this), 1625);
    maxAxis_->setValidator(new QIntValidator(0, CComSettings::kMaxAxisLimit, maxAxis_));
    node_ = Combo(this, 1629);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label(this, 1537, Pref(2)), 0, 0);
    grid->addWidget(port_, 0, 1);
    grid->addWidget(Label(this, 1538, Pref(3)), 1, 0);
    grid->addWidget(speed_, 1, 1);
    grid->addWidget(Label(this, 1546, DialogText(333, 1546)), 2, 0);
    grid->addWidget(line_, 2, 1);
    grid->addWidget(Label(this, 1547, DialogText(333, 1547)), 3, 0);
    grid->addWidget(protocol_, 3, 1);
    grid->addWidget(Label(this, 1626, DialogText(333, 1626)), 4, 0);
    grid->addWidget(maxAxis_, 4, 1);
    grid->addWidget(Label(this, 1630, DialogText(333, 1630)), 5, 0);
    grid->addWidget(node_, 5, 1);
    grid->addWidget(debug_, 6, 0, 1, 2);
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(1, 1);

    connect(protocol_, &QComboBox::activated, this, [this] { OnProtocolChanged(); });
    connect(maxAxis_, &QLineEdit::textEdited, this, [this] { FillNodes(); });
    connect(maxAxis_, &QLineEdit::editingFinished, this, [this] { OnAxisEditDone(); });
}

void CPrefComm::Load()
{
    for (const std::string& rate : g_BaudRates)
        speed_->addItem(Cp1252Text(rate));
    speed_->setCurrentText(Cp1252Text(com_.Speed));
    line_->setCurrentIndex(com_.CommConnection >= 0 && com_.CommConnection < line_->count() ? com_.CommConnection : -1);
    protocol_->setCurrentIndex(com_.CommProtocol >= 0 && com_.CommProtocol < protocol_->count() ? com_.CommProtocol
                                                                                                 : -1);
    line_->setEnabled(!pref::ForcedLine(com_.CommProtocol));
    debug_->setChecked(com_.Debug != 0);
    maxAxis_->setText(QString::number(com_.MaxAxis));
    FillNodes();
    const int node = node_->findText(QString::number(com_.ActiveAxis));
    if (node >= 0)
        node_->setCurrentIndex(node);
}

void CPrefComm::OnActivate()
{
    FillPorts();
}

void CPrefComm::FillPorts()
{
    // The port that was chosen on this page, else the setting.
    const std::optional<int> chosen = pref::PortOfText(Text(port_->currentText()));
    const int wanted = chosen ? *chosen : com_.Port;
    port_->clear();
    for (const win::PortInfo& info : win::EnumeratePorts(win::PortMap::Load()))
        port_->addItem(Cp1252Text(info.label), info.number);
    // Matched by number, so COM1 never selects COM10.
    port_->setCurrentIndex(port_->findData(wanted));
}

void CPrefComm::OnProtocolChanged()
{
    if (const std::optional<int> line = pref::ForcedLine(protocol_->currentIndex())) {
        line_->setCurrentIndex(*line);
        line_->setEnabled(false);
    } else {
        line_->setEnabled(true);
    }
    FillNodes();
}

void CPrefComm::FillNodes()
{
    const pref::NodeCombo combo = pref::FillNodeCombo(maxAxis_->text().toInt(), node_->count(), node_->currentIndex());
    node_->clear();
    for (const std::string& entry : combo.entries)
        node_->addItem(QString::fromStdString(entry));
    node_->setCurrentIndex(combo.selected);
    node_->setEnabled(combo.enabled);
}

void CPrefComm::OnAxisEditDone()
{
    if (maxAxis_->text().toInt() == 0)
        maxAxis_->setText(QStringLiteral("1"));
    FillNodes();
}

void CPrefComm::Store()
{
    if (const std::optional<int> port = pref::PortOfText(Text(port_->currentText())))
        com_.Port = *port;
    com_.Debug = debug_->isChecked() ? 1 : 0;
    com_.Speed = Text(speed_->currentText());
    bool ok = false;
    const int axes = maxAxis_->text().toInt(&ok);
    if (ok)
        com_.MaxAxis = axes;
    if (line_->currentIndex() >= 0)
        com_.CommConnection = line_->currentIndex();
    if (protocol_->currentIndex() >= 0)
        com_.CommProtocol = protocol_->currentIndex();
    if (const std::optional<int> node = pref::NodeOfText(Text(node_->currentText())))
        com_.ActiveAxis = *node;
}

// ---- Work folder ------------------------------------------------------------

CPrefWorkdir::CPrefWorkdir(CMMISettings& mmi, QWidget* parent) : CPrefPage(335, parent), mmi_(mmi)
{
    tree_ = WithId(new CDirTreeCtrl(this), 1546);
    tree_->setMinimumSize(260, 180);
    folder_ = WithId(new QLineEdit(this), 1545);
    take_ = MakeButton(this, 1550, QString(), 199);
    QPushButton* remove = MakeButton(this, 1548, QString(), 201);
    QPushButton* create = MakeButton(this, 1549, QString(), 200);
    take_->setToolTip(DialogText(335, 1550));
    remove->setToolTip(DialogText(335, 1548));
    create->setToolTip(DialogText(335, 1549));
    take_->setEnabled(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(take_);
    buttons->addWidget(create);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label(this, 1544, Pref(7)), 0, 0, 1, 2);
    grid->addWidget(folder_, 1, 0, 1, 2);
    grid->addWidget(tree_, 2, 0);
    grid->addLayout(buttons, 2, 1);

    connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { OnSelectionChanged(); });
    connect(take_, &QPushButton::clicked, this, [this] { TakeSelected(); });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    connect(create, &QPushButton::clicked, this, [this] { CreateWorkFolder(); });
}

void CPrefWorkdir::Load()
{
    // The tree is read once, on the first visit, opened at the work folder.
    if (!displayed_) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        tree_->Display(NvTarvikInfo::GetFullPath(mmi_.WorkDir));
        QGuiApplication::restoreOverrideCursor();
        displayed_ = true;
    }
    folder_->setText(Cp1252Text(mmi_.WorkDir));
}

QString CPrefWorkdir::SelectedPath() const
{
    return QString::fromStdString(tree_->GetSelectedPath());
}

void CPrefWorkdir::OnSelectionChanged()
{
    // A folder, not a root.
    const QTreeWidgetItem* item = tree_->currentItem();
    take_->setEnabled(item && item->parent());
}

void CPrefWorkdir::TakeSelected()
{
    folder_->setText(SelectedPath());
}

void CPrefWorkdir::RemoveSelected()
{
    tree_->RemoveSelectedFolder();  // an empty folder only
}

void CPrefWorkdir::CreateWorkFolder()
{
    const std::string parent = tree_->GetSelectedPath();
    if (parent.empty() || tree_->CreateWorkFolder())
        return;
    // A WORK folder already there is selected, so asking twice gives one.
    const std::string existing = (parent == "/" ? std::string() : parent) + "/" + kNewFolderName;
    std::error_code error;
    if (std::filesystem::is_directory(existing, error))
        tree_->Display(existing);
}

void CPrefWorkdir::Store()
{
    mmi_.WorkDir = Text(folder_->text());
}

// ---- Language ---------------------------------------------------------------

CPrefIdioma::CPrefIdioma(CMMISettings& mmi, std::string languageFolder, QWidget* parent)
    : CPrefPage(334, parent), mmi_(mmi), folder_(std::move(languageFolder))
{
    combo_ = Combo(this, 1543);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label(this, 1541, Pref(6)));
    layout->addWidget(combo_);
    layout->addStretch(1);
}

void CPrefIdioma::Load()
{
    language_ = mmi_.Language;
}

void CPrefIdioma::OnActivate()
{
    const std::string shown = combo_->count() > 0 ? Text(combo_->currentText()) : language_;
    const std::vector<std::string> names = pref::LanguageNames(folder_);
    combo_->clear();
    for (size_t i = 0; i < names.size(); ++i)
        combo_->addItem(Cp1252Text(names[i]), static_cast<int>(i));
    combo_->setCurrentIndex(pref::LanguageIndex(names, shown));
}

void CPrefIdioma::Store()
{
    // No language file: the setting stays.
    if (combo_->currentIndex() >= 0)
        mmi_.Language = Text(combo_->currentText());
}

// ---- Application ------------------------------------------------------------

CPrefApp::CPrefApp(CMMISettings& mmi, QWidget* parent) : CPrefPage(336, parent), mmi_(mmi)
{
    connectOnStart_ = Check(this, 1552, Pref(9));
    saveSettings_ = Check(this, 1553, Pref(8));
    upperLevel_ = Check(this, 1551, Pref(11));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(connectOnStart_);
    layout->addWidget(saveSettings_);
    layout->addWidget(upperLevel_);
    layout->addStretch(1);
}

void CPrefApp::Load()
{
    connectOnStart_->setChecked(mmi_.ConnectOnStart != 0);
    saveSettings_->setChecked(mmi_.SaveSettings != 0);
    upperLevel_->setChecked(mmi_.ViewUpperLevelParAndVars != 0);
}

void CPrefApp::Store()
{
    mmi_.ConnectOnStart = connectOnStart_->isChecked() ? 1 : 0;
    mmi_.SaveSettings = saveSettings_->isChecked() ? 1 : 0;
    mmi_.ViewUpperLevelParAndVars = upperLevel_->isChecked() ? 1 : 0;
}

// ---- Firmware loading -------------------------------------------------------

CPrefBoot::CPrefBoot(CMMISettings& mmi, QWidget* parent) : CPrefPage(142, parent), mmi_(mmi)
{
    bootType_ = Combo(this, 1032);
    for (const char* word : pref::kBootWords)
        bootType_->addItem(QString::fromLatin1(word));
    askType_ = Check(this, 1046, Pref(16));
    pldPath_ = WithId(new QLineEdit(this), 1050);
    softPath_ = WithId(new QLineEdit(this), 1052);
    pldPath_->setMinimumWidth(240);
    QPushButton* browsePld = MakeButton(this, 1049, QString(), 190);
    QPushButton* browseSoft = MakeButton(this, 1051, QString(), 190);
    browsePld->setToolTip(DialogText(142, 1049));
    browseSoft->setToolTip(DialogText(142, 1051));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label(this, 1033, Pref(14)), 0, 0);
    grid->addWidget(bootType_, 0, 1, 1, 2);
    grid->addWidget(askType_, 1, 1, 1, 2);
    grid->addWidget(Label(this, 1034, Pref(17)), 2, 0);
    grid->addWidget(pldPath_, 2, 1);
    grid->addWidget(browsePld, 2, 2);
    grid->addWidget(Label(this, 1035, DialogText(142, 1035)), 3, 0);
    grid->addWidget(softPath_, 3, 1);
    grid->addWidget(browseSoft, 3, 2);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);

    connect(askType_, &QCheckBox::toggled, this, [this](bool ask) { bootType_->setEnabled(!ask); });
    connect(browsePld, &QPushButton::clicked, this, [this] { Browse(pldPath_); });
    connect(browseSoft, &QPushButton::clicked, this, [this] { Browse(softPath_); });
}

void CPrefBoot::Load()
{
    pldPath_->setText(Cp1252Text(mmi_.PldLoadingAppPath));
    softPath_->setText(Cp1252Text(mmi_.SoftLoadingAppPath));
    bootType_->setCurrentIndex(pref::BootTypeShown(mmi_.BootType));
    askType_->setChecked(mmi_.AskForBootType != 0);
    bootType_->setEnabled(mmi_.AskForBootType == 0);
}

void CPrefBoot::Browse(QLineEdit* edit)
{
    std::string path = Text(edit->text());
    std::string unused;
    if (ShowFileDialog(path, unused, std::string(), true, std::string(), std::string(),
                       OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, std::string()))
        edit->setText(Cp1252Text(path));
}

void CPrefBoot::Store()
{
    mmi_.BootType = bootType_->currentIndex() >= 0 ? bootType_->currentIndex() : 0;
    mmi_.AskForBootType = askType_->isChecked() ? 1 : 0;
    mmi_.PldLoadingAppPath = Text(pldPath_->text());
    mmi_.SoftLoadingAppPath = Text(softPath_->text());
}

// ---- Oscilloscope -----------------------------------------------------------

CPrefOscilo::CPrefOscilo(CMMISettings& mmi, QWidget* parent) : CPrefPage(366, parent), mmi_(mmi)
{
    initMode_ = Check(this, 1559, Pref(12));
    zoom_ = Check(this, 1554, Pref(13));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(initMode_);
    layout->addWidget(zoom_);
    layout->addStretch(1);
}

void CPrefOscilo::Load()
{
    initMode_->setChecked(mmi_.OscInitMode != 0);
    zoom_->setChecked(mmi_.ZoomSettings != 0);
}

void CPrefOscilo::Store()
{
    mmi_.OscInitMode = initMode_->isChecked() ? 1 : 0;
    mmi_.ZoomSettings = zoom_->isChecked() ? 1 : 0;
}
