#include "setup/params/NvParWiz.h"

#include "platform/win/qt/QtHost.h"
#include "setup/ui/DialogSupport.h"
#include "setup/ui/WindowKit.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CGrupo.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/params/ParamsTexts.h"
#include "setup/params/ViewSupport.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

using win::qt::ToQString;

constexpr int kTemplate = 10;
constexpr int kSlot = 10;

bool IsVariable(const std::string& mnemonic)
{
    return mnemonic.size() > 1 && mnemonic[1] == 'V';
}

}  // namespace

const std::vector<WizardPageSpec>& WizardPages()
{
    static const std::vector<WizardPageSpec> pages = {
        {384, 43, {{1279, "IP14", kGridStyleValueOnly}, {1099, "GP3", 0}, {1098, "GP9", 0}, {1359, "IV10", 0}},
         1101, "IP6", 1357, {"IV10"}, false},
        {383, 44,
         {{1363, "IP17", kGridStyleValueOnly}, {1365, "CP10", 0}, {1366, "CP11", 0}, {1373, "IV2", 0}, {1361, "IV3", 0}},
         0, nullptr, 1375, {"IV2", "IV3"}, false},
        {161, 45,
         {{1379, "OP14", kGridStyleValueOnly}, {1384, "OP15", kGridStyleValueOnly}, {1381, "GP11", 0},
          {1426, "TP1", 0}, {1388, "SP42", 0}, {1387, "SP41", 0}, {1386, "SP40", 0}, {1395, "OV10", 0}},
         1377, "OP6", 1394, {"OV10"}, false},
        {385, 46, {{1400, "EP3", kGridStyleValueOnly}, {1398, "EP1", 0}}, 0, nullptr, 0, {}, false},
        {386, 47,
         {{1376, "RP1", 0}, {1378, "RP2", 0}, {1403, "RP3", 0}, {1405, "RP4", 0}, {1408, "RV1", 0}, {1414, "RV2", 0},
          {1362, "RV3", 0}},
         0, nullptr, 1412, {"RV1", "RV2", "RV3"}, false},
        // The last page has no refresh button: its variable is read with the page.
        {387, 48, {{1418, "GP16", kGridStyleValueOnly}, {1423, "KP3", 0}, {1424, "KP4", 0}, {1420, "KV41", 0}},
         1416, "GP15", 0, {}, true},
    };
    return pages;
}

int CheckStateOfText(const std::string& text)
{
    if (text == "1")
        return 1;
    if (text == "0")
        return 0;
    return -1;
}

// ---- Pages ----------------------------------------------------------------------

NvParWizPage::NvParWizPage(const WizardPageSpec& spec, int drive)
    : CViewPropertyPage(spec.dialog), spec_(spec), drive_(drive)
{
    auto* layout = new QVBoxLayout(this);
    auto* rows = new QGridLayout;
    layout->addLayout(rows);
    int row = 0;
    const CGroupList* groups = NvTarvikInfo::GetGroups(drive_);
    for (const WizardGridSpec& grid : spec_.grids) {
        // The item's name in front of its grid.
        const CData* item = groups ? groups->FindAnyItem(grid.mnemonic) : nullptr;
        auto* label = new QLabel(ToQString(item ? item->GetName() : std::string(grid.mnemonic)), this);
        grids_.push_back(MakeWizardGrid(this, grid.control));
        label->setBuddy(grids_.back()->Widget());
        rows->addWidget(label, row, 0);
        rows->addWidget(grids_.back()->Widget(), row++, 1);
    }
    rows->setColumnStretch(1, 1);
    if (spec_.checkControl) {
        check_ = new QCheckBox(DialogText(spec_.dialog, spec_.checkControl), this);
        check_->setObjectName(QString::number(spec_.checkControl));
        layout->addWidget(check_);
        QObject::connect(check_, &QCheckBox::clicked, this, [this] { OnFlagClicked(); });
    }
    if (spec_.refreshControl) {
        refresh_ = MakeIconButton(this, spec_.dialog, spec_.refreshControl, 185);
        refresh_->setText(refresh_->toolTip());
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(refresh_);
        layout->addLayout(buttons);
        QObject::connect(refresh_, &QPushButton::clicked, this, [this] { OnRefreshVariables(); });
    }
    layout->addStretch(1);
}

NvParWizPage::~NvParWizPage() = default;

WizardGrid* NvParWizPage::Grid(const std::string& mnemonic) const
{
    for (size_t i = 0; i < spec_.grids.size(); ++i)
        if (mnemonic == spec_.grids[i].mnemonic)
            return grids_[i].get();
    return nullptr;
}

void NvParWizPage::OnSetActive()
{
    if (!bound_) {
        const int set = NvTarvikInfo::GetActiveSet(drive_);
        for (size_t i = 0; i < spec_.grids.size(); ++i) {
            if (spec_.grids[i].style)
                grids_[i]->SetStyle(spec_.grids[i].style);
            grids_[i]->Bind(drive_, spec_.grids[i].mnemonic, set);
        }
        bound_ = true;
    }
    RefreshPage();
}

void NvParWizPage::ShowStoredFlag()
{
    if (!check_)
        return;
    const CGroupList* groups = NvTarvikInfo::GetGroups(drive_);
    const CParametro* item = groups ? groups->FindItem(spec_.checkParameter) : nullptr;
    if (!item)
        return;
    const int state = CheckStateOfText(item->GetValueText(true, 0));
    if (state < 0) {
        // Not known (never read, or a write whose answer was lost and whose
        // read back failed): neither on nor off.
        check_->setCheckState(Qt::PartiallyChecked);
        return;
    }
    check_->setTristate(false);
    check_->setChecked(state == 1);
}

void NvParWizPage::RefreshPage()
{
    if (!bound_)
        return;
    ShowStoredFlag();
    for (size_t i = 0; i < spec_.grids.size(); ++i)
        if (!IsVariable(spec_.grids[i].mnemonic) || spec_.refreshReadsVariables)
            grids_[i]->Refresh();
}

void NvParWizPage::OnFlagClicked()
{
    if (!check_)
        return;
    std::string value = check_->checkState() == Qt::Checked ? "1" : "0";
    NvTarvikInfo::SetParameter(drive_, value, spec_.checkParameter, 0);
    // A refused write broadcasts nothing: show what is stored in any case.
    ShowStoredFlag();
}

void NvParWizPage::OnRefreshVariables()
{
    for (const char* mnemonic : spec_.refreshed)
        if (WizardGrid* grid = Grid(mnemonic))
            grid->Refresh();
}

bool NvParWizPage::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        for (QWidget* under = childAt(help->pos()); under && under != this; under = under->parentWidget())
            for (const auto& grid : grids_)
                if (grid->Widget() == under) {
                    const std::string text = grid->GetToolTipText();
                    if (!text.empty())
                        QToolTip::showText(help->globalPos(), ToQString(text), this);
                    return true;
                }
    }
    return CViewPropertyPage::event(event);
}

// ---- The view ----------------------------------------------------------------------

NvParWiz::NvParWiz(int drive) : CPropPgFormView(kWizardForm), QtWindow(this), drive_(drive)
{
    setObjectName(QStringLiteral("NvParWiz"));
    for (const WizardPageSpec& spec : WizardPages())
        pages_.push_back(std::make_unique<NvParWizPage>(spec, drive_));
}

NvParWiz::~NvParWiz()
{
    // Taking the pages away changes the current tab: no page is shown again.
    QObject::disconnect(&Sheet(), nullptr, this, nullptr);
}

bool NvParWiz::Create(QWidget* parent)
{
    if (!CPropPgFormView::Create(parent))
        return false;
    for (const auto& page : pages_)
        Sheet().AddPage(page.get());
    if (!Sheet().Create(this, CViewPropertySheet::kDefaultStyle, 0))
        return false;
    QObject::connect(&Sheet(), &CViewPropertySheet::PageChanged, this, [this](int index) {
        if (index >= 0 && index < PageCount())
            Page(index).OnSetActive();
    });
    return true;
}

void NvParWiz::OnInitialUpdate()
{
    CPropPgFormView::OnInitialUpdate();
    slot_.emplace(drive_, kSlot, Id());
    setWindowTitle(ToQString(CutBeforeFirstDigit(TemplateTitle(kTemplate))));
    SetTabTitles();
    if (PageCount() > 0)
        Page(Sheet().GetActiveIndex() >= 0 ? Sheet().GetActiveIndex() : 0).OnSetActive();
}

void NvParWiz::SetTabTitles()
{
    for (int i = 0; i < PageCount() && i < Sheet().count(); ++i)
        Sheet().setTabText(i, ToQString(ParamsText(43 + i, 0)));
}

win::LRESULT NvParWiz::OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg != win::WM_APPNOTIFY)
        return QtWindow::OnMessage(msg, wParam, lParam);
    switch (wParam) {
    case APPN_CONNECTION:
    case ID_FILE_CLOSE:
        CloseViewFrame(this);
        break;
    case APPN_VALUESREAD:
        for (const auto& page : pages_)
            page->RefreshPage();
        break;
    case APPN_LANGUAGE:
        SetTabTitles();
        break;
    default:
        break;
    }
    return 0;
}
