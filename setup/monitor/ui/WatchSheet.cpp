#include "setup/monitor/ui/WatchSheet.h"

#include "platform/win/messagebox.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/monitor/MonitorTexts.h"
#include "setup/monitor/ui/WatchPages.h"
#include "setup/monitor/ui/WatchWindows.h"
#include "setup/ui/CViewPropertySheet.h"
#include "setup/ui/DialogSupport.h"
#include "setup/ui/DriveIoRunner.h"
#include "setup/ui/FileDialogs.h"
#include "setup/ui/ShellDialogs.h"
#include "setup/ui/WindowFactories.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The ids of the selection pages' controls.
constexpr WatchPageIds kDrivePageIds{kDrivePageDialog, 1461, 1462, 1463, 1464, 1465, 1471};
constexpr WatchPageIds kPlcPageIds{kPlcPageDialog, 1473, 1480, 1472, 1479, 1474, 1478};
constexpr WatchPageIds kMcPageIds{kMcPageDialog, 1521, 1520, 1522, 1519, 1514, 1518};

}  // namespace

WatchSheet::WatchSheet(QWidget* frame) : ToolWindow(frame, ToolWindowKind::Watch)
{
    setObjectName(QStringLiteral("ToolWindow%1").arg(static_cast<int>(ToolWindowKind::Watch)));
    setWindowTitle(QString::fromLatin1(kWatchSheetTitle));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);

    m_Timer = new QTimer(this);
    m_Timer->setObjectName(QString::number(kWatchTimer));
    connect(m_Timer, &QTimer::timeout, this, [this] { Tick(); });

    m_Model = std::make_unique<WatchSheetModel>(ReadWatchDriveFacts(Drive()), m_Access, MakeEffects());
    // The motion-controller and PLC lists are filled before anything is
    // chosen or loaded.
    m_Model->Open();

    m_Pages = new CViewPropertySheet;
    const auto changed = [this] { SyncAll(); };
    m_Kinds = m_Model->Pages();
    for (WatchSheetModel::Page kind : m_Kinds) {
        switch (kind) {
        case WatchSheetModel::Page::Drive:
            m_DrivePage = new WatchSelectionPage(kDrivePageIds, m_Model->DrivePage(), &m_Model->DrivePage(), changed);
            m_SelectionPages.push_back(m_DrivePage);
            m_Pages->AddPage(m_DrivePage);
            break;
        case WatchSheetModel::Page::Plc:
            m_SelectionPages.push_back(new WatchSelectionPage(kPlcPageIds, *m_Model->PlcPage(), nullptr, changed));
            m_Pages->AddPage(m_SelectionPages.back());
            break;
        case WatchSheetModel::Page::Mc:
            m_SelectionPages.push_back(new WatchSelectionPage(kMcPageIds, *m_Model->McPage(), nullptr, changed));
            m_Pages->AddPage(m_SelectionPages.back());
            break;
        case WatchSheetModel::Page::Watch:
            m_WatchPage = new WatchListPage(m_Model->Watch(), changed);
            m_Pages->AddPage(m_WatchPage);
            break;
        }
    }
    m_Pages->Create(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Pages);
    m_Active = 0;
    connect(m_Pages, &CViewPropertySheet::PageChanged, this, [this](int index) { OnPageChanged(index); });
    SyncAll();
    m_FullSize = sizeHint();
    resize(m_FullSize);
}

WatchSheet::~WatchSheet()
{
    // The watch stops and other axes' links close before the pages go.
    if (m_Active >= 0 && m_Kinds[static_cast<size_t>(m_Active)] == WatchSheetModel::Page::Watch)
        m_Model->Watch().OnKillActive();
    m_Timer->stop();
    m_Closing = true;
    delete m_Pages;
    m_Pages = nullptr;
}

WatchEffects WatchSheet::MakeEffects()
{
    WatchEffects effects;
    effects.startTimer = [this](int periodMs) { m_Timer->start(periodMs); };
    effects.killTimer = [this] { m_Timer->stop(); };
    effects.box = [this](const std::string& text, const std::string& caption, WatchBoxIcon icon) {
        win::MessageBox(Id(), text, caption,
                        win::MB_OK | (icon == WatchBoxIcon::Error ? win::MB_ICONERROR : win::MB_ICONINFORMATION));
    };
    effects.chooseFile = [](bool save) -> std::optional<std::string> {
        std::string path = NvTarvikInfo::GetLastFolder();
        std::string unused;
        const bool chosen =
            ShowFileDialog(path, unused, MonitorText(save ? kTextSaveTitle : kTextLoadTitle), !save, "dwf",
                           save ? kWatchFileName : "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           MonitorText(kTextFileFilter));
        if (!chosen)
            return std::nullopt;
        return path;
    };
    QPointer<QWidget> frame = parentWidget();
    effects.setMainWindowEnabled = [this, frame](bool enabled) {
        if (!frame)
            return;
        frame->setEnabled(enabled);
        // The sheet is a window of its own: it stays usable, and so does the
        // name dialog it owns.
        if (!enabled)
            setEnabled(true);
    };
    effects.openEditBox = [this](const std::string& text) {
        if (!m_DrivePage)
            return;
        if (!CurrentShellDialogs().OpenEditBox(m_DrivePage, text, kEditBoxRequestCode))
            m_DrivePage->OnEditBoxResult(false, {});
    };
    return effects;
}

void WatchSheet::Tick()
{
    // The line is another window's while its work runs.
    if (DriveIoRunner::IsRunning())
        return;
    m_Model->Watch().OnTimer();
    SyncAll();
}

bool WatchSheet::ShowPage(WatchSheetModel::Page page)
{
    for (size_t i = 0; i < m_Kinds.size(); ++i)
        if (m_Kinds[i] == page) {
            m_Pages->setCurrentIndex(static_cast<int>(i));
            return m_Pages->currentIndex() == static_cast<int>(i);
        }
    return false;
}

void WatchSheet::OnPageChanged(int index)
{
    if (index < 0 || index >= static_cast<int>(m_Kinds.size()))
        return;
    if (m_Active >= 0 && m_Kinds[static_cast<size_t>(m_Active)] == WatchSheetModel::Page::Watch)
        m_Model->Watch().OnKillActive();
    m_Active = index;
    Activate(m_Kinds[static_cast<size_t>(index)]);
    SyncAll();
}

void WatchSheet::Activate(WatchSheetModel::Page page)
{
    switch (page) {
    case WatchSheetModel::Page::Drive:
        m_Model->DrivePage().FillAvailable();
        break;
    case WatchSheetModel::Page::Plc:
        m_Model->PlcPage()->OnSetActive();
        break;
    case WatchSheetModel::Page::Mc:
        m_Model->McPage()->OnSetActive();
        break;
    case WatchSheetModel::Page::Watch:
        m_Model->Watch().OnSetActive();
        break;
    }
}

void WatchSheet::SyncAll()
{
    if (m_Closing)
        return;
    for (WatchSelectionPage* page : m_SelectionPages)
        page->Sync();
    if (m_WatchPage)
        m_WatchPage->Sync();
    FitToRows();
}

void WatchSheet::FitToRows()
{
    if (!m_WatchPage || !m_FullSize.isValid())
        return;
    const bool watchShown = m_Active >= 0 && m_Kinds[static_cast<size_t>(m_Active)] == WatchSheetModel::Page::Watch;
    const int rows = m_Model->Watch().ShownRows();
    const bool fit = watchShown && rows < kMaxWatchEntries;
    if (!fit && !m_Fitted)
        return;
    // The other pages' sizes count only while they can show.
    const QSizePolicy::Policy policy = fit ? QSizePolicy::Ignored : QSizePolicy::Preferred;
    for (WatchSelectionPage* page : m_SelectionPages)
        page->setSizePolicy(policy, policy);
    // The rows just hidden or shown count before the sizes are asked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    layout()->invalidate();
    layout()->activate();
    m_Fitted = fit;
    if (!fit) {
        resize(width(), m_FullSize.height());
        return;
    }
    resize(width(), minimumSizeHint().height() + m_WatchPage->RowPitch());
}

void WatchSheet::UpdateTexts()
{
    for (size_t i = 0; i < m_Kinds.size(); ++i)
        m_Pages->setTabText(static_cast<int>(i), DialogCaption(m_Pages->GetPage(static_cast<int>(i))->GetDialogId()));
    for (WatchSelectionPage* page : m_SelectionPages)
        page->UpdateTexts();
    if (m_WatchPage)
        m_WatchPage->UpdateTexts();
}

win::LRESULT WatchSheet::OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg != win::WM_APPNOTIFY)
        return ToolWindow::OnMessage(msg, wParam, lParam);
    // The first reads of the drive pump messages while the pages are made.
    if (!m_Model || !m_Pages || m_Closing)
        return 0;
    const auto code = static_cast<unsigned>(wParam);
    if (code == APPN_LANGUAGE) {
        UpdateTexts();
        return 0;
    }
    const int drive = Drive();
    const bool drivePageActive = m_Active == 0;
    const bool watchEnabled = NvTarvikInfo::IsCommandEnabled(drive, CC_WATCH) != 0;
    if (m_Model->OnNotify(code, ReadWatchDriveFacts(drive), drivePageActive, watchEnabled)) {
        close();
        return 0;
    }
    SyncAll();
    return 0;
}

void RegisterWatchWindows()
{
    RegisterToolWindowFactory(ToolWindowKind::Watch, [](QWidget* frame) -> QWidget* {
        auto* sheet = new WatchSheet(frame);
        sheet->show();
        return sheet;
    });
}
