#include "setup/monitor/ui/ErrorView.h"

#include "platform/win/messagebox.h"
#include "platform/win/qt/QtHost.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/DriveArray.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/monitor/ErrorTexts.h"
#include "setup/ui/DriveIoRunner.h"
#include "setup/ui/WindowKit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using win::qt::ToQString;


QString Text(TextRef ref)
{
    return ToQString(ErrorText(ref));
}

}  // namespace

int WindowErrorAccess::ReadVar(int drive, const std::string& name, std::string& value)
{
    int code = 0;
    DriveIoRunner::Run(m_Owner, [&] { code = m_Core.ReadVar(drive, name, value); });
    return code;
}

int WindowErrorAccess::WriteVar(int drive, const std::string& name, const std::string& value)
{
    int code = 0;
    DriveIoRunner::Run(m_Owner, [&] { code = m_Core.WriteVar(drive, name, value); });
    return code;
}

int WindowErrorAccess::ReadDomainText(int drive, const std::string& name, std::string& text)
{
    int code = 0;
    DriveIoRunner::Run(m_Owner, [&] { code = m_Core.ReadDomainText(drive, name, text); });
    return code;
}

// ---- Active errors ------------------------------------------------------------

NvErrorActivePg::NvErrorActivePg(int drive, ErrorDriveAccess& access, QWidget* owner)
    : CViewPropertyPage(kActiveErrorDialog), m_Owner(owner)
{
    m_Page = std::make_unique<ActiveErrorPage>(
        ReadErrorDriveFacts(drive), access, [](TextRef ref) { return ErrorText(ref); },
        [this](int id, const std::string& after) {
            const win::qt::QtWindow* window = dynamic_cast<win::qt::QtWindow*>(m_Owner);
            win::MessageBox(window ? window->Id() : 0, ErrorString(id) + after, ErrorText(kTextErrorTitle),
                            win::MB_OK | win::MB_ICONEXCLAMATION);
        });
    m_List = new QListWidget(this);
    m_List->setObjectName(QString::number(kActiveErrorList));
    QPalette palette = m_List->palette();
    palette.setColor(QPalette::Base, QColor(0, 0, 0));
    palette.setColor(QPalette::Text, QColor(255, 0, 0));
    palette.setColor(QPalette::Highlight, QColor(128, 0, 0));
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    m_List->setPalette(palette);
    m_List->setAutoFillBackground(true);
    m_List->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_List->setMinimumSize(520, 260);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_List);
}

void NvErrorActivePg::OnSetActive()
{
    Refresh([this] { m_Page->Activate(); });
}

void NvErrorActivePg::OnShowStatus(int argument)
{
    Refresh([this, argument] { m_Page->ShowStatus(argument); });
}

void NvErrorActivePg::Refresh(const std::function<void()>& read)
{
    // The reads pump messages while the line works: a request that comes
    // meanwhile runs once the current one has ended, never inside it.
    if (m_Reading) {
        m_Pending = read;
        return;
    }
    m_Reading = true;
    read();
    while (m_Pending) {
        const std::function<void()> next = std::move(m_Pending);
        m_Pending = nullptr;
        next();
    }
    m_Reading = false;
    ShowLines();
}

void NvErrorActivePg::ShowLines()
{
    m_List->clear();
    for (const std::string& line : m_Page->Lines())
        m_List->addItem(ToQString(line));
    if (m_Page->Selection() >= 0)
        m_List->setCurrentRow(m_Page->Selection());
}

// ---- Error mask ------------------------------------------------------------------

NvErrorDisablePg::NvErrorDisablePg(int drive, ErrorDriveAccess& access, QWidget* owner)
    : CViewPropertyPage(kErrorMaskDialog), m_Drive(drive), m_Owner(owner)
{
    m_Page = std::make_unique<ErrorMaskPage>(drive, NvTarvikInfo::GetErrorGroups(drive), access,
                                             [](TextRef ref) { return ErrorText(ref); });
    m_Note = new QLabel(this);
    m_Note->setObjectName(QString::number(kMaskNote));
    m_Note->setWordWrap(true);
    m_Write = MakeIconButton(this, kErrorMaskDialog, kMaskWriteButton, kMaskWriteIcon);
    m_Box = new QGroupBox(this);
    m_Box->setObjectName(QString::number(kMaskGroupBox));
    m_Groups = new QComboBox(this);
    m_Groups->setObjectName(QString::number(kMaskGroupCombo));
    m_List = new QListWidget(m_Box);
    m_List->setObjectName(QString::number(kMaskCheckList));
    m_List->setMinimumSize(460, 220);

    auto* top = new QHBoxLayout;
    top->addWidget(m_Groups);
    top->addWidget(m_Note, 1);
    top->addWidget(m_Write);
    auto* inBox = new QVBoxLayout(m_Box);
    inBox->setContentsMargins(10, 15, 10, 5);
    inBox->addWidget(m_List);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_Box, 1);
    setTabOrder(m_Groups, m_List);
    setTabOrder(m_List, m_Write);

    QObject::connect(m_Write, &QPushButton::clicked, this, [this] { OnWrite(); });
    QObject::connect(m_Groups, &QComboBox::currentIndexChanged, this, [this](int index) { OnGroupChosen(index); });
    QObject::connect(m_List, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!m_Filling)
            m_Page->SetChecked(m_List->row(item), item->checkState() == Qt::Checked);
    });
    UpdateTexts();
}

void NvErrorDisablePg::UpdateTexts()
{
    m_Note->setText(Text(kTextMaskNote));
    m_Box->setTitle(Text(kTextMaskGroupBox));
}

void NvErrorDisablePg::OnSetActive()
{
    m_Page->Activate(NvTarvikInfo::GetAccessLevel(m_Drive));
    Fill();
}

void NvErrorDisablePg::OnAccessLevel()
{
    m_Page->SetAccessLevel(NvTarvikInfo::GetAccessLevel(m_Drive));
    m_Write->setEnabled(m_Page->CanWrite() && m_Page->IsLoaded());
}

void NvErrorDisablePg::Fill()
{
    m_Filling = true;
    m_List->clear();
    m_Groups->clear();
    for (const MaskLine& line : m_Page->Lines()) {
        auto* item = new QListWidgetItem(ToQString(line.text), m_List);
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
        if (line.enabled)
            flags |= Qt::ItemIsEnabled;
        item->setFlags(flags);
        item->setCheckState(line.checked ? Qt::Checked : Qt::Unchecked);
    }
    for (const MaskGroupEntry& group : m_Page->Groups())
        m_Groups->addItem(ToQString(group.label));
    m_Filling = false;
    if (m_Groups->count() > 0)
        m_Groups->setCurrentIndex(0);
    m_Write->setEnabled(m_Page->CanWrite() && m_Page->IsLoaded());
}

void NvErrorDisablePg::OnGroupChosen(int index)
{
    if (m_Filling || index < 0 || index >= static_cast<int>(m_Page->Groups().size()))
        return;
    const int line = m_Page->Groups()[static_cast<size_t>(index)].firstLine;
    if (QListWidgetItem* item = m_List->item(line)) {
        m_List->scrollToItem(item, QAbstractItemView::PositionAtTop);
        m_List->setCurrentItem(item);
    }
}

bool NvErrorDisablePg::OnWrite()
{
    const win::qt::QtWindow* window = dynamic_cast<win::qt::QtWindow*>(m_Owner);
    const win::WindowId owner = window ? window->Id() : 0;
    const bool written = m_Page->WriteMask([owner](const std::string& text) {
        win::MessageBox(owner, text, ErrorText(kTextMaskTitle), win::MB_OK | win::MB_ICONEXCLAMATION);
    });
    // Written: the view closes, as the page's work is done.
    if (written && m_Owner)
        CloseViewFrame(m_Owner);
    return written;
}

// ---- The view ----------------------------------------------------------------------

NvErrorView::NvErrorView(int drive)
    : CPropPgFormView(kErrorViewForm), QtWindow(this), m_Drive(drive), m_Access(Id())
{
    setObjectName(QStringLiteral("NvErrorView"));
    m_Mask = std::make_unique<NvErrorDisablePg>(drive, m_Access, this);
    m_Active = std::make_unique<NvErrorActivePg>(drive, m_Access, this);
}

NvErrorView::~NvErrorView()
{
    QObject::disconnect(&Sheet(), nullptr, this, nullptr);
}

bool NvErrorView::Create(QWidget* parent)
{
    if (!CPropPgFormView::Create(parent))
        return false;
    const NvDriveInfo* record = g_Drives.GetAt(m_Drive);
    if (!record || record->m_HasActiveErrors)
        Sheet().AddPage(m_Active.get());
    if (!record || record->m_HasErrorMask)
        Sheet().AddPage(m_Mask.get());
    if (!Sheet().Create(this, CViewPropertySheet::kDefaultStyle, 0))
        return false;
    QObject::connect(&Sheet(), &CViewPropertySheet::PageChanged, this, [this](int index) { OnPageChanged(index); });
    return true;
}

void NvErrorView::OnInitialUpdate()
{
    CPropPgFormView::OnInitialUpdate();
    m_Slot.emplace(m_Drive, kErrorDocSlot, Id());
    UpdateTexts();
    OnPageChanged(Sheet().GetActiveIndex() >= 0 ? Sheet().GetActiveIndex() : 0);
}

void NvErrorView::OnPageChanged(int index)
{
    CViewPropertyPage* page = index >= 0 ? Sheet().GetPage(index) : nullptr;
    if (page == m_Active.get())
        m_Active->OnSetActive();
    else if (page == m_Mask.get())
        m_Mask->OnSetActive();
}

void NvErrorView::UpdateTexts()
{
    for (int i = 0; i < Sheet().count(); ++i) {
        if (Sheet().GetPage(i) == m_Active.get())
            Sheet().setTabText(i, Text(kTextErrorTitle));
        else if (Sheet().GetPage(i) == m_Mask.get())
            Sheet().setTabText(i, Text(kTextMaskTitle));
    }
    m_Mask->UpdateTexts();
    setWindowTitle(Text(kTextErrorTitle));
}

win::LRESULT NvErrorView::OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_CLOSE) {
        CloseViewFrame(this);
        return 0;
    }
    if (msg != win::WM_APPNOTIFY)
        return QtWindow::OnMessage(msg, wParam, lParam);
    switch (wParam) {
    case APPN_CONNECTION:
        if (NvTarvikInfo::GetConnectionStatus() != 1)
            CloseViewFrame(this);
        break;
    case APPN_ACCESSLEVEL:
        m_Mask->OnAccessLevel();
        break;
    case APPN_LANGUAGE:
        UpdateTexts();
        break;
    case APPN_SHOWSTATUS:
        if (Sheet().indexOf(m_Active.get()) >= 0)
            m_Active->OnShowStatus(static_cast<int>(lParam));
        break;
    case ID_FILE_CLOSE:
        CloseViewFrame(this);
        break;
    default:
        break;
    }
    return 0;
}
