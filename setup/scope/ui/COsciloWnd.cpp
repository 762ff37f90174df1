#include "setup/scope/ui/COsciloWnd.h"

#include "platform/win/numbers.h"
#include "platform/win/messagebox.h"
#include "platform/win/paths.h"
#include "platform/win/qt/QtHost.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/grid/NvGridOfItems.h"
#include "setup/model/Helpers.h"
#include "setup/scope/ScopeReadouts.h"
#include "setup/scope/ScopeSettings.h"
#include "setup/scope/ScopeTexts.h"
#include "setup/scope/WindowRules.h"
#include "setup/scope/ui/BlankScopeGraphPage.h"
#include "setup/scope/ui/CDigitalChannelSetupDlg.h"
#include "setup/scope/ui/ScopeDriveIo.h"
#include "setup/scope/ui/ScopeMenusQt.h"
#include "setup/scope/ui/ScopePrint.h"
#include "setup/ui/AppIcons.h"
#include "setup/ui/DialogSupport.h"
#include "setup/ui/DocumentFrames.h"
#include "setup/ui/DriveIoRunner.h"
#include "setup/ui/FileDialogs.h"
#include "setup/ui/QtPrintService.h"
#include "setup/ui/ShellDialogs.h"
#include "setup/ui/WindowSupport.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using namespace scope;
using win::qt::ToQString;

constexpr int kSlot = 2;
constexpr int kStepMilliseconds = 200;
// Steps of the held cursor spin closer than this count as one hold.
constexpr qint64 kSpinRepeatMilliseconds = 400;
constexpr int kCmdPrint = 32817;
// Filter of the capture files: text 2 of table 4.
constexpr TextRef kCaptureFilter{4, 2};

QColor ColourOf(uint32_t rgb)
{
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb >> 16 & 0xFF));
}

template <class T>
T* Named(T* control, int id)
{
    control->setObjectName(QString::number(id));
    return control;
}

QLabel* ReadoutLabel(QWidget* parent, int id)
{
    auto* label = Named(new QLabel(parent), id);
    label->setAutoFillBackground(true);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("RCH1 : -000.00")));
    return label;
}

// A spin whose arrows each give one step: the position goes to -1 or 1 and
// back to 0 at once.
QSpinBox* StepSpin(QWidget* parent, int id)
{
    auto* spin = Named(new QSpinBox(parent), id);
    spin->setRange(-1, 1);
    spin->setValue(0);
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    spin->setFixedWidth(spin->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 2 + 28);
    if (auto* edit = spin->findChild<QLineEdit*>())
        edit->setReadOnly(true);
    return spin;
}

void SetLabelColours(QLabel* label, const QColor& background, const QColor& text)
{
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::WindowText, text);
    label->setPalette(colours);
    label->setAutoFillBackground(true);
}

void SetFrameColour(QFrame* frame, const QColor& colour)
{
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { border: 3px solid %2; }")
                             .arg(frame->objectName(), colour.name()));
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string FileOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const QColor kGrey(128, 128, 128);

}  // namespace

COsciloWnd::COsciloWnd(int drive, QWidget* parent)
    : QWidget(parent),
      QtWindow(this),
      drive_(drive),
      slot_(drive, kSlot, Id()),
      coreDrive_(drive),
      ioDrive_(std::make_unique<ScopeDriveIo>(coreDrive_, Id()))
{
    setObjectName(QString::number(kScopeForm));
    plugin_.LoadFromProgramFolder();
    BuildControls();
    model_ = std::make_unique<ScopeModel>(*ioDrive_, *this, &plugin_);
    acquisition_ = std::make_unique<Acquisition>(*model_, &recording_);
    ConnectControls();
    InitialUpdate();
}

COsciloWnd::~COsciloWnd()
{
    if (stepTimer_)
        stepTimer_->stop();
    if (!settingsPath_.empty())
        SaveSettings(*model_, *acquisition_, settingsPath_);
    WriteRegistryValue();
    // The page's traces read the model's arrays: they go first.
    for (int index = 0; index < 4; ++index)
        page_->SetTraceData(index, true, nullptr);
    for (int index = 0; index < kDigitalChannels; ++index)
        page_->SetTraceData(index, false, nullptr);
    model_->FreeAllData();
    Unregister();
}

void COsciloWnd::WriteRegistryValue()
{
    QSettings registry(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("TarvikSetup"),
                       QStringLiteral("TarvikSetup"));
    registry.setValue(QStringLiteral("%1/%2").arg(QLatin1String(kScopeRegistrySection), QLatin1String(kScopeRegistryKey)),
                      Cp1252Text(settingsPath_));
    registry.sync();
}

// ---- Controls -------------------------------------------------------------------------

void COsciloWnd::BuildControls()
{
    stepTimer_ = new QTimer(this);
    stepTimer_->setInterval(kStepMilliseconds);
    QObject::connect(stepTimer_, &QTimer::timeout, this, [this] { OnStepTimer(); });

    tabs_ = Named(new QTabBar(this), 1005);
    tabs_->setUsesScrollButtons(false);
    tabs_->setExpanding(false);
    for (int page = 0; page < 3; ++page)
        tabs_->addTab(QString());

    auto* channelArea = new QVBoxLayout;
    for (int channel = 0; channel < 2; ++channel) {
        QFrame* frame = Named(new QFrame(this), 1345 + channel);
        frames_[channel] = frame;
        auto* row = new QGridLayout(frame);
        row->setContentsMargins(6, 6, 6, 6);
        names_[channel] = Named(new QLabel(frame), 1347 + channel);
        names_[channel]->setMinimumWidth(names_[channel]->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMM")));
        names_[channel]->installEventFilter(this);
        scales_[channel] = Named(new QLineEdit(frame), 1349 + channel);
        scales_[channel]->setMaximumWidth(scales_[channel]->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
        scales_[channel]->installEventFilter(this);
        units_[channel] = Named(new QLabel(frame), 1051 + channel);
        units_[channel]->setMinimumWidth(units_[channel]->fontMetrics().horizontalAdvance(QStringLiteral("rpm/Div")));
        scaleSpins_[channel] = StepSpin(frame, 1351 + channel);
        shiftSpins_[channel] = StepSpin(frame, 1353 + channel);
        row->addWidget(names_[channel], 0, 0, 1, 4);
        row->addWidget(scales_[channel], 1, 0);
        row->addWidget(scaleSpins_[channel], 1, 1);
        row->addWidget(units_[channel], 1, 2);
        row->addWidget(shiftSpins_[channel], 1, 3);
        channelArea->addWidget(frame);
    }
    digitalFrame_ = Named(new QFrame(this), 1391);
    auto* digitalRows = new QGridLayout(digitalFrame_);
    digitalRows->setContentsMargins(6, 6, 6, 6);
    digitalRows->setSpacing(2);
    for (int index = 0; index < kDigitalChannels; ++index) {
        QLabel* label = Named(new QLabel(digitalFrame_), 1394 + index);
        digitalLabels_[index] = label;
        label->setMinimumSize(label->fontMetrics().horizontalAdvance(QStringLiteral("MMMM ( SV2[15] )")),
                              label->fontMetrics().height() + 2);
        label->installEventFilter(this);
        digitalRows->addWidget(label, index % 4, index / 4);
    }
    channelArea->addWidget(digitalFrame_);

    grid_ = Named(new NvGridOfItems(this), 1021);
    grid_->SetStyle(kGridOfItemsEditableNames);
    grid_->SetRowCount(kGridRows);
    grid_->setMinimumHeight(200);
    grid_->hide();
    channelArea->addWidget(grid_);
    channelArea->addStretch(1);

    // The trigger and the time base.
    QFrame* triggerArea = Named(new QFrame(this), 1355);
    triggerArea_ = triggerArea;
    triggerArea->setFrameShape(QFrame::StyledPanel);
    auto* trigger = new QGridLayout(triggerArea);
    timeDivLabel_ = Named(new QLabel(triggerArea), 1387);
    timeDivLabel_->installEventFilter(this);
    timeDiv_ = Named(new QLabel(triggerArea), 1367);
    timeDiv_->setMinimumWidth(timeDiv_->fontMetrics().horizontalAdvance(QStringLiteral("000.000 ms")));
    timeDivSpin_ = StepSpin(triggerArea, 1368);
    triggerLabel_ = Named(new QLabel(triggerArea), 1385);
    triggerSource_ = Named(new QComboBox(triggerArea), 1386);
    triggerSource_->setMinimumWidth(triggerSource_->fontMetrics().horizontalAdvance(QStringLiteral("ACH00")) + 40);
    positionLabel_ = Named(new QLabel(triggerArea), 1388);
    position_ = Named(new QLineEdit(triggerArea), 1356);
    position_->setMaximumWidth(position_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    positionSpin_ = Named(new QSpinBox(triggerArea), 1357);
    positionSpin_->setRange(1, 99);
    positionSpin_->setFixedWidth(positionSpin_->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 28);
    levelLabel_ = Named(new QLabel(triggerArea), 1389);
    level_ = Named(new QLineEdit(triggerArea), 1358);
    level_->setMaximumWidth(level_->fontMetrics().horizontalAdvance(QStringLiteral("-00000.0000")) + 12);
    levelSpin_ = StepSpin(triggerArea, 1359);
    continuous_ = Named(new QPushButton(triggerArea), 1253);
    single_ = Named(new QPushButton(triggerArea), 1256);
    for (QPushButton* check : {continuous_, single_}) {
        check->setCheckable(true);
        check->setIconSize(QSize(24, 24));
    }

    auto* modes = new QHBoxLayout;
    for (int index = 0; index < 3; ++index) {
        triggerButtons_[index] = Named(new QPushButton(triggerArea), 1360 + index);
        triggerButtons_[index]->setCheckable(true);
        triggerButtons_[index]->setIconSize(QSize(24, 24));
        modes->addWidget(triggerButtons_[index]);
    }
    trigger->addWidget(timeDivLabel_, 0, 0);
    trigger->addWidget(timeDiv_, 0, 1);
    trigger->addWidget(timeDivSpin_, 0, 2);
    trigger->addWidget(triggerLabel_, 1, 0);
    trigger->addWidget(triggerSource_, 1, 1, 1, 2);
    trigger->addWidget(positionLabel_, 2, 0);
    trigger->addWidget(position_, 2, 1);
    trigger->addWidget(positionSpin_, 2, 2);
    trigger->addWidget(levelLabel_, 3, 0);
    trigger->addWidget(level_, 3, 1);
    trigger->addWidget(levelSpin_, 3, 2);
    modes->addSpacing(8);
    modes->addWidget(continuous_);
    modes->addWidget(single_);
    trigger->addLayout(modes, 4, 0, 1, 3);

    auto* left = new QVBoxLayout;
    left->addWidget(tabs_);
    left->addLayout(channelArea, 1);
    left->addWidget(triggerArea);

    // The graph and the cursors under it.
    page_ = MakeScopeGraphPage(this);
    if (!page_)
        page_ = new BlankScopeGraphPage(this);
    if (page_->objectName().isEmpty())
        page_->setObjectName(QStringLiteral("OsciloPage"));

    scrollSpin_ = StepSpin(this, 1366);
    cursorSpin_ = StepSpin(this, 1369);
    cursorsButton_ = Named(new QPushButton(this), 1378);
    cursorsButton_->setCheckable(true);
    for (int index = 0; index < 3; ++index)
        cursorMoves_[index] = Named(new QPushButton(this), 1379 + index);
    for (int cursor = 0; cursor < 2; ++cursor) {
        cursorRadios_[cursor] = Named(new QRadioButton(this), 1382 + cursor);
        times_[cursor] = ReadoutLabel(this, 1375 + cursor);
        readout1_[cursor] = ReadoutLabel(this, 1370 + cursor);
        readout2_[cursor] = ReadoutLabel(this, 1373 + cursor);
    }
    cursorRadios_[0]->setChecked(true);
    delta_ = ReadoutLabel(this, 1377);
    auto* blackOnGrey = Named(new QLabel(this), 1372);
    SetLabelColours(blackOnGrey, kGrey, Qt::black);
    blackOnGrey->setMinimumWidth(8);
    for (int index = 0; index < 4; ++index)
        zooms_[index] = Named(new QRadioButton(this), 1406 + index);
    zooms_[0]->setChecked(true);

    // Under the graph: the cursor buttons and spins, the zoom; then per
    // cursor its radio and read-outs, and the distance.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cursorsButton_);
    buttons->addWidget(cursorMoves_[0]);
    buttons->addWidget(cursorMoves_[2]);
    buttons->addWidget(cursorMoves_[1]);
    buttons->addWidget(cursorSpin_);
    buttons->addSpacing(12);
    buttons->addWidget(scrollSpin_);
    buttons->addStretch(1);
    auto* cursors = new QGridLayout;
    cursors->setHorizontalSpacing(2);
    for (int cursor = 0; cursor < 2; ++cursor) {
        cursors->addWidget(cursorRadios_[cursor], cursor, 0);
        cursors->addWidget(times_[cursor], cursor, 1);
        cursors->addWidget(readout1_[cursor], cursor, 2);
        cursors->addWidget(readout2_[cursor], cursor, 3);
    }
    cursors->addWidget(delta_, 2, 1);
    auto* zoomRow = new QHBoxLayout;
    for (QRadioButton* zoom : zooms_)
        zoomRow->addWidget(zoom);
    cursors->addLayout(zoomRow, 2, 2, 1, 2);
    cursors->addWidget(blackOnGrey, 0, 4, 3, 1);
    cursors->setColumnStretch(5, 1);
    auto* under = new QVBoxLayout;
    under->addLayout(buttons);
    under->addLayout(cursors);

    auto* right = new QVBoxLayout;
    right->addWidget(page_, 1);
    right->addLayout(under);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);

    setTabOrder(tabs_, scales_[0]);
    setTabOrder(scales_[0], scales_[1]);
    setTabOrder(scales_[1], triggerSource_);
    setTabOrder(triggerSource_, position_);
    setTabOrder(position_, level_);
    setTabOrder(level_, continuous_);
    setTabOrder(continuous_, single_);
    setTabOrder(single_, cursorsButton_);
}

void COsciloWnd::ConnectControls()
{
    QObject::connect(tabs_, &QTabBar::currentChanged, this, [this](int page) {
        if (!filling_)
            SelectTab(page);
    });
    for (int channel = 0; channel < 2; ++channel) {
        QObject::connect(scales_[channel], &QLineEdit::returnPressed, this, [this, channel] { ApplyTypedScale(channel); });
        QObject::connect(scaleSpins_[channel], &QSpinBox::valueChanged, this,
                         [this, channel](int value) { OnScaleSpin(channel, value); });
        QObject::connect(shiftSpins_[channel], &QSpinBox::valueChanged, this,
                         [this, channel](int value) { OnShiftSpin(channel, value); });
    }
    QObject::connect(levelSpin_, &QSpinBox::valueChanged, this, [this](int value) { OnTriggerLevelSpin(value); });
    QObject::connect(timeDivSpin_, &QSpinBox::valueChanged, this, [this](int value) { OnTimeDivSpin(value); });
    QObject::connect(cursorSpin_, &QSpinBox::valueChanged, this, [this](int value) { OnCursorSpin(value); });
    QObject::connect(scrollSpin_, &QSpinBox::valueChanged, this, [this](int value) { OnScrollSpin(value); });
    QObject::connect(positionSpin_, &QSpinBox::valueChanged, this, [this](int value) {
        if (filling_)
            return;
        position_->setText(QString::number(value));
        RestartAcquisition();
    });
    QObject::connect(position_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!filling_)
            acquisition_->OnTriggerPositionChange(Cp1252Bytes(text));
    });
    QObject::connect(level_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!filling_)
            acquisition_->OnTriggerLevelChange(Cp1252Bytes(text));
    });
    QObject::connect(triggerSource_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_)
            OnTriggerSource(index);
    });
    for (int index = 0; index < 3; ++index)
        QObject::connect(triggerButtons_[index], &QPushButton::clicked, this, [this, index](bool checked) {
            acquisition_->OnTriggerButton(index, checked);
            RefreshControls();
        });
    QObject::connect(continuous_, &QPushButton::clicked, this, [this](bool checked) {
        acquisition_->OnContinuousAcquisition(checked);
        RefreshControls();
    });
    QObject::connect(single_, &QPushButton::clicked, this, [this](bool checked) {
        acquisition_->OnSingleAcquisition(checked);
        RefreshControls();
    });
    QObject::connect(cursorsButton_, &QPushButton::clicked, this, [this] { OnCursorsToggle(); });
    for (int index = 0; index < 3; ++index)
        QObject::connect(cursorMoves_[index], &QPushButton::clicked, this, [this, index] { OnCursorButton(index); });
    for (int cursor = 0; cursor < 2; ++cursor)
        QObject::connect(cursorRadios_[cursor], &QRadioButton::clicked, this, [this, cursor] { OnActiveCursor(cursor); });
    for (int index = 0; index < 4; ++index)
        QObject::connect(zooms_[index], &QRadioButton::clicked, this,
                         [this, index] { OnCommand(kZoomButtons[index]); });
}

void COsciloWnd::InitialUpdate()
{
    model_->jp15Class = NvTarvikInfo::GetJP15Class(drive_);
    SetButtonImages();
    SetTexts();
    settingsPath_ = DefaultSettingsPath(NvTarvikInfo::GetAppDirectory());
    const bool connected = NvTarvikInfo::GetConnectionStatus() == 1;
    const bool readDrive = NvTarvikInfo::GetOscInitMode() != 0;
    if (readDrive && connected) {
        page_->LoadColors(settingsPath_);
        ShowFrameColours();
    } else {
        LoadSettings(*model_, *acquisition_, settingsPath_);
    }
    ResetReadouts();
    EnableCursorControls();
    model_->timeBase.ApplyTimeBase();
    initialised_ = true;
    if (connected && readDrive)
        acquisition_->StartReadingSetup();
    else
        SetUiState(connected ? kUiReady : kUiOffline);
    grid_->setEnabled(connected);
    RefreshControls();
}

void COsciloWnd::SetTexts()
{
    setWindowTitle(ToQString(NvTarvikInfo::GetText(kTextScopeTitle)));
    timeDivLabel_->setText(ToQString(NvTarvikInfo::GetText(kTextFreeTimeBaseLabel)));
    triggerLabel_->setText(ToQString(NvTarvikInfo::GetText(kTextTriggerLabel)));
    positionLabel_->setText(ToQString(NvTarvikInfo::GetText(kTextPositionLabel)));
    levelLabel_->setText(ToQString(NvTarvikInfo::GetText(kTextLevelLabel)));
    const TextRef tabTexts[] = {kTextChannelsTab, kTextReferencesTab, kTextParametersTab};
    for (int page = 0; page < 3; ++page)
        tabs_->setTabText(page, ToQString(NvTarvikInfo::GetText(tabTexts[page])));
    for (QWidget* control : std::initializer_list<QWidget*>{
             continuous_, single_, triggerButtons_[0], triggerButtons_[1], triggerButtons_[2], cursorsButton_,
             cursorMoves_[0], cursorMoves_[1], cursorMoves_[2]})
        control->setToolTip(DialogText(kScopeForm, control->objectName().toInt()));
    for (int cursor = 0; cursor < 2; ++cursor)
        cursorRadios_[cursor]->setText(DialogText(kScopeForm, 1382 + cursor));
    for (int index = 0; index < 4; ++index)
        zooms_[index]->setText(DialogText(kScopeForm, 1406 + index));
    // Room for every text of the language in use.
    setMinimumSize(QSize(0, 0));
    setMinimumSize(sizeHint());
    if (model_)
        RefreshControls();
}

void COsciloWnd::SetButtonImages()
{
    const std::pair<QAbstractButton*, int> images[] = {
        {triggerButtons_[0], 255}, {triggerButtons_[1], 256}, {triggerButtons_[2], model_->jp15Class == 1 ? 258 : 285},
        {continuous_, 269},        {single_, 283},            {cursorsButton_, 271},
        {cursorMoves_[0], 264},    {cursorMoves_[1], 265},    {cursorMoves_[2], 266}};
    for (const auto& [button, icon] : images) {
        button->setIcon(AppIcon(icon));
        button->setIconSize(QSize(24, 24));
        button->setFixedSize(QSize(34, 32));
    }
    cursorRadios_[0]->setIcon(AppIcon(267));
    cursorRadios_[1]->setIcon(AppIcon(268));
}

void COsciloWnd::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ShowFrameColours();
}

// ---- Notifications and commands ---------------------------------------------------

win::LRESULT COsciloWnd::OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_APPNOTIFY) {
        // The graph's drag is answered at once; everything else waits for
        // a tick that is on the line.
        if (inTick_ && wParam != APPN_SCOPEGRAPH) {
            deferred_.emplace_back(wParam, lParam);
            return 0;
        }
        if (wParam == static_cast<win::WPARAM>(ID_FILE_CLOSE))
            CloseViewFrame(this);
        else
            OnAppNotify(static_cast<uint32_t>(wParam), lParam);
        return 0;
    }
    return QtWindow::OnMessage(msg, wParam, lParam);
}

void COsciloWnd::OnAppNotify(uint32_t code, win::LPARAM lParam)
{
    switch (code) {
    case APPN_CONNECTION: {
        if (!NvTarvikInfo::IsCommandEnabled(drive_, CC_DOC_2)) {
            CloseViewFrame(this);
            return;
        }
        model_->jp15Class = NvTarvikInfo::GetJP15Class(drive_);
        triggerButtons_[2]->setIcon(AppIcon(model_->jp15Class == 1 ? 258 : 285));
        if (NvTarvikInfo::GetConnectionStatus() == 1) {
            ResetUiFlags();
            model_->ResetChannels();
            grid_->setEnabled(true);
            if (NvTarvikInfo::GetOscInitMode() != 0) {
                acquisition_->StartReadingSetup();
            } else {
                acquisition_->phase = acquisition_->step = -1;
                LoadSettings(*model_, *acquisition_, settingsPath_);
                SetUiState(kUiReady);
            }
        } else {
            SetStepTimer(false);
            SetUiState(kUiOffline);
            acquisition_->single = acquisition_->continuous = false;
            grid_->setEnabled(false);
        }
        model_->RefreshItems();
        RefreshControls();
        break;
    }
    case APPN_VALUESREAD:
    case APPN_UPDATEVIEWS:
        for (int row = 0; row < kGridRows; ++row)
            grid_->Refresh(row);
        break;
    case APPN_LANGUAGE:
        SetTexts();
        break;
    case APPN_GV11STARTED:
        acquisition_->phase = -1;
        break;
    case APPN_GV11DONE:
        ResetUiFlags();
        if (NvTarvikInfo::GetOscInitMode() != 0) {
            model_->ResetChannels();
            acquisition_->StartReadingSetup();
        } else {
            acquisition_->phase = acquisition_->step = -1;
            SetUiState(kUiReady);
        }
        RefreshControls();
        break;
    case APPN_SCOPEGRAPH: {
        const int cursor = static_cast<int>(lParam);
        if (cursor == 0 || cursor == 1)
            ShowCursorReadout(cursor, page_->GetCursorPosition(cursor));
        break;
    }
    default:
        break;
    }
}

void COsciloWnd::ResetUiFlags()
{
    recording_.Stop();
    model_->cursorsShown = false;
    model_->rebuild = true;
    page_->ShowCursorMarker(0, false);
    page_->ShowCursorMarker(1, false);
    for (int index = 0; index < 4; ++index)
        if (model_->timeAxis.empty() || index < 2)
            page_->SetTraceData(index, true, nullptr);
    if (!model_->references[0].trace && !model_->references[1].trace)
        model_->FreeTimeAxis();
    model_->triggerMode = 2;
    activeCursor_ = 0;
    cursorRadios_[0]->setChecked(true);
    acquisition_->single = acquisition_->continuous = false;
    EnableCursorControls();
}

bool COsciloWnd::OnCommand(int id)
{
    const bool fileCommand = id == kCmdSaveCapture || id == kCmdLoadCapture || id == kCmdSaveSettingsAs ||
                             id == kCmdLoadSettingsFrom || id == kCmdRecordTraces;
    // A tick that waits on the drive holds the model: the window's commands
    // run after it, in their turn behind the notifications it held.
    if (inTick_ && (fileCommand || DescribeCommand(id).kind != CommandKind::None)) {
        heldCommands_.push_back(id);
        return true;
    }
    switch (id) {
    case kCmdSaveCapture: SaveCaptureFile(); return true;
    case kCmdLoadCapture: LoadCaptureFile(); return true;
    case kCmdSaveSettingsAs: SaveSettingsAs(); return true;
    case kCmdLoadSettingsFrom: LoadSettingsFrom(); return true;
    case kCmdRecordTraces: RecordTraces(); return true;
    default: return RunGraphCommand(id);
    }
}

std::optional<CommandUpdate> COsciloWnd::OnUpdateCommand(int id)
{
    switch (id) {
    case kCmdSaveCapture:
    case kCmdLoadCapture:
    case kCmdSaveSettingsAs:
    case kCmdLoadSettingsFrom:
        return CommandUpdate{};
    case kCmdRecordTraces:
        return CommandUpdate{true, recording_.IsRecording()};
    case kCmdPrint:
        return CommandUpdate{!model_->timeAxis.empty(), std::nullopt};
    default:
        return std::nullopt;
    }
}

namespace {

// The folder the capture dialogs start in: the last folder of the program
// while no capture file was chosen, else that file's folder.
std::string CaptureFolder(const std::string& capturePath)
{
    return capturePath.empty() ? NvTarvikInfo::GetLastFolder() : FolderOf(capturePath);
}

}  // namespace

void COsciloWnd::SaveCaptureFile()
{
    std::string path = CaptureFolder(capturePath_);
    std::string unused;
    if (!ShowFileDialog(path, unused, NvTarvikInfo::GetText(kTextSaveCaptureTitle), false, std::string(), std::string(),
                        OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, NvTarvikInfo::GetText(kCaptureFilter)))
        return;
    capturePath_ = path;
    SaveCapture(*model_, capturePath_, tabPage_ == 1);
}

void COsciloWnd::LoadCaptureFile()
{
    std::string path = CaptureFolder(capturePath_);
    std::string unused;
    if (!ShowFileDialog(path, unused, NvTarvikInfo::GetText(kTextLoadCaptureTitle), true, std::string(), std::string(),
                        OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, NvTarvikInfo::GetText(kCaptureFilter)))
        return;
    capturePath_ = path;
    if (!LoadCapture(*model_, capturePath_))
        MessageBox(String(kStringCaptureNotLoaded), std::string(), win::MB_OK);
    RefreshControls();
}

void COsciloWnd::RecordTraces()
{
    if (recording_.IsRecording()) {
        recording_.Stop();
        return;
    }
    std::string path = CaptureFolder(capturePath_);
    std::string unused;
    if (!ShowFileDialog(path, unused, NvTarvikInfo::GetText(kTextSaveCaptureTitle), false, std::string(), std::string(),
                        OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, NvTarvikInfo::GetText(kCaptureFilter)))
        return;
    int traces = -1;
    if (const auto answer = CurrentShellDialogs().InputValue(this, kTraceCountCaption, "8", true)) {
        char* end = nullptr;
        const long value = std::strtol(answer->c_str(), &end, 10);
        if (end != answer->c_str() && value >= 0 && value <= 1000000)
            traces = static_cast<int>(value);
    }
    capturePath_ = path;
    recording_.Start(capturePath_, traces);
}

void COsciloWnd::SaveSettingsAs()
{
    std::string folder = settingsPath_.empty() ? NvTarvikInfo::GetLastFolder() : FolderOf(settingsPath_);
    const std::string name = settingsPath_.empty() ? std::string(kSettingsFile) : FileOf(settingsPath_);
    std::string unused;
    if (!ShowFileDialog(folder, unused, NvTarvikInfo::GetText(kTextSaveSettingsTitle), false,
                        NvTarvikInfo::GetText(kTextSettingsExtension), name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        NvTarvikInfo::GetText(kTextSettingsFilter)))
        return;
    settingsPath_ = folder;
    SaveSettings(*model_, *acquisition_, settingsPath_);
}

void COsciloWnd::LoadSettingsFrom()
{
    std::string folder = settingsPath_.empty() ? NvTarvikInfo::GetLastFolder() : FolderOf(settingsPath_);
    const std::string name = settingsPath_.empty() ? std::string(kSettingsFile) : FileOf(settingsPath_);
    std::string unused;
    if (!ShowFileDialog(folder, unused, NvTarvikInfo::GetText(kTextLoadSettingsTitle), true,
                        NvTarvikInfo::GetText(kTextSettingsExtension), name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        NvTarvikInfo::GetText(kTextSettingsFilter)))
        return;
    if (acquisition_->IsRunning())
        acquisition_->phase = -1;
    settingsPath_ = folder;
    LoadSettings(*model_, *acquisition_, settingsPath_);
    RefreshControls();
}

// ---- The graph's commands and the context menus ---------------------------------------

bool COsciloWnd::RunGraphCommand(int id)
{
    const CommandAction action = DescribeCommand(id);
    const int index = action.index;
    if (action.kind == CommandKind::None)
        return false;
    switch (action.kind) {
    case CommandKind::None:
        return false;
    case CommandKind::EditTrace:
        page_->EditObject(index, 1, true);
        ShowFrameColours();
        ResetReadouts();
        break;
    case CommandKind::EditAxis:
        page_->EditObject(index, 10, true);
        break;
    case CommandKind::EditCursorColor:
        page_->EditObject(index, 27, true);
        ShowFrameColours();
        ResetReadouts();
        break;
    case CommandKind::DetachTrace:
        page_->DetachTraceData(index, true);
        break;
    case CommandKind::SampleOption:
        model_->timeBase.SetOption(model_->timeBase.timeDivIndex, index);
        RefreshControls();
        if (acquisition_->IsRunning())
            RestartAcquisition();
        break;
    case CommandKind::ChannelWord:
        model_->channelWords[static_cast<size_t>(action.channel)] = index;
        break;
    case CommandKind::SampleMode:
        model_->sampleModes[static_cast<size_t>(action.channel)] = index;
        break;
    case CommandKind::AutoScale:
        AutoScale();
        break;
    case CommandKind::CopyToReference:
        model_->CopyToReference(action.channel, index);
        RefreshControls();
        break;
    case CommandKind::ClearReference:
        model_->HideReference(index);
        RefreshControls();
        ResetReadouts();
        break;
    case CommandKind::ToggleChannelOffset:
    case CommandKind::ToggleReferenceOffset:
        model_->ToggleOffset(index, action.kind == CommandKind::ToggleReferenceOffset);
        RefreshControls();
        break;
    case CommandKind::Print:
        PrintView();
        break;
    case CommandKind::Zoom:
        page_->SetZoom(index);
        for (size_t button = 0; button < std::size(kZoomFactors); ++button)
            if (kZoomFactors[button] == index)
                zooms_[button]->setChecked(true);
        break;
    case CommandKind::SaveSettingsAs:
    case CommandKind::LoadSettingsFrom:
    case CommandKind::SaveCapture:
    case CommandKind::LoadCapture:
    case CommandKind::RecordTraces:
        return false;  // the window's own commands, above
    }
    return true;
}

void COsciloWnd::AutoScale()
{
    for (const bool reference : {false, true}) {
        for (int index = 0; index < 2; ++index) {
            ChannelRecord& record = reference ? model_->references[index] : model_->channels[index];
            if (!record.HasRaw())
                continue;
            model_->AutoScaleRecord(index, reference);
            record.shift = 0;
            model_->Rescale(index, reference);
        }
    }
    RefreshControls();
}

void COsciloWnd::PrintView()
{
    if (model_->timeAxis.empty())
        return;
    const PrintReadouts readouts{Cp1252Bytes(times_[0]->text()), Cp1252Bytes(times_[1]->text()),
                                 Cp1252Bytes(delta_->text())};
    const ScopePrintJob job = MakePrintJob(*model_, *page_, readouts, model_->Drive().AxisKindText());
    const std::string title = NvTarvikInfo::GetText(kTextScopeTitle);
    // The shell's service; a program without one prints with the same rules.
    if (auto* service = dynamic_cast<QtPrintService*>(NvTarvikInfo::GetPrintService())) {
        PrintScope(*service, job, title);
        return;
    }
    QtPrintService::Options options;
    options.owner = Id();
    QtPrintService service(options);
    PrintScope(service, job, title);
}

MenuHit COsciloWnd::MenuAt(QPoint screenPoint)
{
    std::vector<ScopeArea> areas;
    const auto holds = [&screenPoint](QWidget* area) {
        return area && area->isVisible() && area->rect().contains(area->mapFromGlobal(screenPoint));
    };
    if (holds(frames_[0]))
        areas.push_back(ScopeArea::ChannelFrame1);
    if (holds(frames_[1]))
        areas.push_back(ScopeArea::ChannelFrame2);
    if (holds(triggerArea_))
        areas.push_back(ScopeArea::GroupArea);
    if (holds(page_))
        areas.push_back(ScopeArea::GraphPage);
    const ScopePage page = tabPage_ == 0 ? ScopePage::Channels
                           : tabPage_ == 1 ? ScopePage::References
                                           : ScopePage::Parameters;
    return HitTestMenu(areas, page, VersionToNumber(model_->Drive().SoftwareVersion()),
                       model_->AnyReferenceEnabled());
}

MenuContext COsciloWnd::CurrentMenuContext()
{
    MenuContext context;
    context.hasTimeAxis = !model_->timeAxis.empty();
    context.recording = recording_.IsRecording();
    context.acquisitionIdle = acquisition_->phase == -1;
    const bool channelWords = model_->Drive().HasChannelWords();
    for (size_t i = 0; i < 2; ++i) {
        const ChannelRecord& channel = model_->channels[i];
        context.channelEnabled[i] = channel.enabled;
        context.channelBufferEmpty[i] = channel.buffer.empty();
        context.channelOffsetFlag[i] = channel.offsetFlag;
        context.channelWordsPossible[i] = channelWords && channel.item && channel.item->GetLength() > 2;
        context.channelWord[i] = model_->channelWords[i];
        context.sampleMode[i] = model_->sampleModes[i];
        context.referenceBufferEmpty[i] = model_->references[i].buffer.empty();
        context.referenceOffsetFlag[i] = model_->references[i].offsetFlag;
    }
    return context;
}

std::vector<SampleOptionEntry> COsciloWnd::SampleOptions()
{
    const TimeBase& timeBase = model_->timeBase;
    const int row = timeBase.timeDivIndex;
    std::array<std::string, 5> options;
    for (int entry = 0; entry < 5; ++entry)
        options[static_cast<size_t>(entry)] = timeBase.OptionText(row, entry);
    return SampleOptionMenu(options, model_->Drive().ParameterText("GP1"), timeBase.Family(), row,
                            timeBase.OptionOf(row));
}

void COsciloWnd::contextMenuEvent(QContextMenuEvent* event)
{
    if (QWidget* frame = FrameOfView(this))
        frame->activateWindow();
    const QPoint at = event->globalPos();
    const MenuHit hit = MenuAt(at);
    if (hit.menu == kMenuNone)
        return;
    std::vector<SampleOptionEntry> options;
    if (hit.menu == kMenuSampleOptions) {
        if (single_->isChecked())
            return;
        options = SampleOptions();
    }
    // A channel whose variable the drive no longer knows is cleared before its menu.
    if (hit.channel >= 0 && tabPage_ == 0 && acquisition_->phase == -1) {
        const ChannelRecord& record = model_->channels[static_cast<size_t>(hit.channel)];
        if (!record.mnemonic.empty() && record.mnemonic != "0" && !model_->FindChannelVariable(record.mnemonic)) {
            model_->ResetChannelRecord(hit.channel);
            RefreshControls();
        }
    }
    const int command = ShowScopeContextMenu(this, at, hit.menu, CurrentMenuContext(), options);
    if (command != 0)
        OnCommand(command);
}

// ---- The step timer -----------------------------------------------------------------

void COsciloWnd::SetStepTimer(bool run)
{
    if (run)
        stepTimer_->start();
    else
        stepTimer_->stop();
}

void COsciloWnd::OnStepTimer()
{
    // The line is another window's work: this tick is skipped.
    if (inTick_ || DriveIoRunner::IsRunning())
        return;
    inTick_ = true;
    acquisition_->OnTimer();
    inTick_ = false;
    std::vector<std::pair<win::WPARAM, win::LPARAM>> waiting;
    waiting.swap(deferred_);
    for (const auto& [code, argument] : waiting)
        win::PostMessage(Id(), win::WM_APPNOTIFY, code, argument);
    std::vector<int> held;
    held.swap(heldCommands_);
    if (!held.empty())
        QMetaObject::invokeMethod(
            this,
            [this, held] {
                for (const int command : held)
                    OnCommand(command);
            },
            Qt::QueuedConnection);
}

// ---- What the model asks of the window ----------------------------------------------

void COsciloWnd::SetTimeBase(double period, double timePerDivision, int triggerSample)
{
    page_->SetTimeBase(period, timePerDivision, triggerSample);
}

void COsciloWnd::SetCursorPosition(int cursor, int sample, bool show)
{
    page_->SetCursorPosition(cursor, sample, show);
}

int COsciloWnd::GetCursorPosition(int cursor)
{
    return page_->GetCursorPosition(cursor);
}

void COsciloWnd::SetTraceData(int index, bool analogue, const TraceData* data)
{
    page_->SetTraceData(index, analogue, data);
}

void COsciloWnd::ShowTrace(int index, bool show, bool analogue)
{
    page_->ShowTrace(index, show, analogue);
}

void COsciloWnd::SetTraceOffset(int index, double level)
{
    page_->SetTraceOffset(index, level);
}

void COsciloWnd::RedrawAll()
{
    page_->RedrawAll();
}

void COsciloWnd::ClearGraph()
{
    page_->ClearGraph();
}

void COsciloWnd::SetStatusText(const std::string& text)
{
    page_->SetStatusText(text);
}

std::string COsciloWnd::GetStatusText()
{
    return page_->GetStatusText();
}

void COsciloWnd::LoadColors(const std::string& path)
{
    page_->LoadColors(path);
    ShowFrameColours();
}

bool COsciloWnd::SaveColors(const std::string& path)
{
    return page_->SaveColors(path);
}

uint32_t COsciloWnd::GetTraceColor(int index, bool analogue)
{
    return page_->GetTraceColor(index, analogue);
}

void COsciloWnd::SetTraceColor(int index, uint32_t rgb, bool analogue)
{
    page_->SetTraceColor(index, rgb, analogue);
    ShowFrameColours();
}

int COsciloWnd::MessageBox(const std::string& text, const std::string& caption, uint32_t flags)
{
    return win::MessageBox(Id(), text, caption, flags);
}

std::string COsciloWnd::Text(int table, int index)
{
    return NvTarvikInfo::GetText(index, table);
}

std::string COsciloWnd::String(int id)
{
    return LoadResourceString(id);
}

std::string COsciloWnd::GridRowText(int row)
{
    const ItemConnection_st* binding = grid_->Binding(row);
    if (!binding || binding->name.empty())
        return std::string();
    return binding->set > 0 ? binding->name + "." + win::FormatInt(binding->set) : binding->name;
}

void COsciloWnd::BindGridRow(int row, const std::string& name, int set)
{
    grid_->SetItem(row, drive_, name, set, 0);
}

// ---- Read-outs and cursors ----------------------------------------------------------

void COsciloWnd::ShowCursorReadout(int cursor, int sample)
{
    if (cursor < 0 || cursor > 1)
        return;
    const auto time = CursorTime(model_->timeAxis, sample, model_->triggerSample);
    const auto other = CursorTime(model_->timeAxis, page_->GetCursorPosition(1 - cursor), model_->triggerSample);
    times_[cursor]->setText(ToQString(TimeReadout(time)));
    delta_->setText(ToQString(DeltaReadout(time, other)));
    const bool reference = tabPage_ == 1;
    const auto& records = reference ? model_->references : model_->channels;
    readout1_[cursor]->setText(ToQString(ChannelReadout(records[0], 0, sample, reference)));
    readout2_[cursor]->setText(ToQString(ChannelReadout(records[1], 1, sample, reference)));
}

void COsciloWnd::ResetReadouts()
{
    if (!model_)
        return;
    if (!model_->timeAxis.empty()) {
        ShowCursorReadout(0, page_->GetCursorPosition(0));
        ShowCursorReadout(1, page_->GetCursorPosition(1));
        return;
    }
    const bool reference = tabPage_ == 1;
    for (int cursor = 0; cursor < 2; ++cursor) {
        times_[cursor]->setText(QStringLiteral("T : -"));
        readout1_[cursor]->setText(reference ? QStringLiteral("RCH1 : -") : QStringLiteral("CH1 : -"));
        readout2_[cursor]->setText(reference ? QStringLiteral("RCH2 : -") : QStringLiteral("CH2 : -"));
    }
    delta_->setText(QStringLiteral("rT : -"));
}

void COsciloWnd::EnableCursorControls()
{
    if (!model_)
        return;
    const bool on = CursorControlsEnabled(model_->cursorsShown, !model_->timeAxis.empty());
    enables_.cursors = on;
    for (QWidget* control : std::initializer_list<QWidget*>{cursorSpin_, cursorMoves_[0], cursorMoves_[1],
                                                          cursorMoves_[2], cursorRadios_[0], cursorRadios_[1]})
        control->setEnabled(on);
    cursorsButton_->setChecked(model_->cursorsShown);
}

void COsciloWnd::OnCursorsToggle()
{
    model_->cursorsShown = !model_->cursorsShown;
    const bool show = model_->cursorsShown && !model_->timeAxis.empty();
    page_->ShowCursorMarker(0, show);
    page_->ShowCursorMarker(1, show);
    EnableCursorControls();
}

void COsciloWnd::OnActiveCursor(int cursor)
{
    activeCursor_ = cursor;
    cursorsButton_->setChecked(model_->cursorsShown);
    EnableCursorControls();
}

void COsciloWnd::OnCursorButton(int which)
{
    int sample = 0;
    if (which == 0) {
        sample = page_->CursorToViewStart(activeCursor_, true);
    } else if (which == 1) {
        sample = page_->CursorToViewEnd(activeCursor_, true);
        const int samples = static_cast<int>(model_->timeAxis.size());
        if (samples > 0 && sample > samples - 1)
            sample = samples - 1;
    } else {
        sample = page_->CursorToViewCentre(activeCursor_, true);
    }
    ShowCursorReadout(activeCursor_, sample);
}

void COsciloWnd::OnCursorSpin(int value)
{
    if (value == 0)
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const bool repeating = lastCursorStep_ >= 0 && now - lastCursorStep_ < kSpinRepeatMilliseconds;
    lastCursorStep_ = now;
    const int samples = model_->timeBase.samples;
    cursorStep_ = NextCursorStep(cursorStep_, repeating, samples);
    const int sample = page_->MoveCursor(activeCursor_, value < 0, cursorStep_);
    if (sample >= 0 && sample < samples)
        ShowCursorReadout(activeCursor_, sample);
    const QSignalBlocker block(cursorSpin_);
    cursorSpin_->setValue(0);
}

void COsciloWnd::OnScrollSpin(int value)
{
    if (value == 0)
        return;
    page_->Scroll(value < 0);
    const QSignalBlocker block(scrollSpin_);
    scrollSpin_->setValue(0);
}

// ---- Scales, shifts, trigger, time base ---------------------------------------------

void COsciloWnd::OnScaleSpin(int channel, int value)
{
    if (value == 0)
        return;
    {
        const QSignalBlocker block(scaleSpins_[channel]);
        scaleSpins_[channel]->setValue(0);
    }
    if (tabPage_ == 2)
        return;
    // The up arrow gives the coarser step (a larger value a division).
    model_->StepScale(channel, tabPage_ == 1, ScaleSpinIsFiner(value));
}

void COsciloWnd::OnShiftSpin(int channel, int value)
{
    if (value == 0)
        return;
    {
        const QSignalBlocker block(shiftSpins_[channel]);
        shiftSpins_[channel]->setValue(0);
    }
    if (tabPage_ == 2)
        return;
    model_->StepShift(channel, tabPage_ == 1, value > 0);
}

void COsciloWnd::OnTriggerLevelSpin(int value)
{
    if (value == 0)
        return;
    {
        const QSignalBlocker block(levelSpin_);
        levelSpin_->setValue(0);
    }
    const double level = std::strtod(Cp1252Bytes(level_->text()).c_str(), nullptr) + (value > 0 ? 1.0 : -1.0);
    level_->setText(QString::asprintf("%.4f", level));
    RestartAcquisition();
}

void COsciloWnd::OnTimeDivSpin(int value)
{
    if (value == 0)
        return;
    {
        const QSignalBlocker block(timeDivSpin_);
        timeDivSpin_->setValue(0);
    }
    model_->timeBase.tableMode = true;
    model_->timeBase.StepTimeDiv(value > 0);
    RefreshControls();
    RestartAcquisition();
}

void COsciloWnd::RestartAcquisition()
{
    acquisition_->Restart();
}

void COsciloWnd::OnTriggerSource(int index)
{
    model_->OnTriggerSelection(index);
}

void COsciloWnd::ApplyTypedScale(int channel)
{
    if (tabPage_ == 2)
        return;
    const std::optional<double> value = TypedScale(Cp1252Bytes(scales_[channel]->text()));
    scales_[channel]->setModified(false);
    if (value)
        model_->SetScale(channel, tabPage_ == 1, *value);
    RefreshControls();
}

// ---- Pages ----------------------------------------------------------------------------

void COsciloWnd::SelectTab(int page)
{
    if (page < 0 || page > 2)
        return;
    tabPage_ = page;
    if (tabs_->currentIndex() != page) {
        filling_ = true;
        tabs_->setCurrentIndex(page);
        filling_ = false;
    }
    const bool channels = page != 2;
    grid_->setVisible(!channels);
    for (QWidget* control : std::initializer_list<QWidget*>{frames_[0], frames_[1], digitalFrame_})
        control->setVisible(channels);
    RefreshControls();
    ResetReadouts();
}

void COsciloWnd::ShowFrameColours()
{
    if (!model_)
        return;
    const int first = tabPage_ == 1 ? 2 : 0;
    for (int channel = 0; channel < 2; ++channel) {
        const QColor colour = ColourOf(page_->GetTraceColor(first + channel, true));
        SetFrameColour(frames_[channel], colour);
        const auto& record = tabPage_ == 1 ? model_->references[channel] : model_->channels[channel];
        SetLabelColours(names_[channel], kGrey, tabPage_ == 2 ? QColor(Qt::black) : record.enabled ? colour : kGrey);
    }
    for (int cursor = 0; cursor < 2; ++cursor) {
        SetLabelColours(readout1_[cursor], kGrey, ColourOf(page_->GetTraceColor(first, true)));
        SetLabelColours(readout2_[cursor], kGrey, ColourOf(page_->GetTraceColor(first + 1, true)));
        SetLabelColours(times_[cursor], kGrey, ColourOf(page_->GetCursorColor(cursor)));
    }
    SetLabelColours(delta_, kGrey, ColourOf(page_->GetCursorColor(2)));
    SetFrameColour(digitalFrame_, Qt::black);
    for (int index = 0; index < kDigitalChannels; ++index)
        SetLabelColours(digitalLabels_[index], kGrey,
                        model_->digital[index].enabled ? ColourOf(page_->GetTraceColor(index, false)) : kGrey);
    SetLabelColours(timeDiv_, Qt::white, Qt::black);
}

void COsciloWnd::ShowDigitalLabels()
{
    for (int index = 0; index < kDigitalChannels; ++index)
        digitalLabels_[index]->setText(ToQString(model_->DigitalLabel(index)));
}

void COsciloWnd::RefreshControls()
{
    if (!model_ || !acquisition_)
        return;
    filling_ = true;
    const bool reference = tabPage_ == 1;
    for (int channel = 0; channel < 2; ++channel) {
        const ChannelRecord& record = reference ? model_->references[channel] : model_->channels[channel];
        names_[channel]->setText(ToQString(record.mnemonic));
        if (!scales_[channel]->hasFocus() || !scales_[channel]->isModified()) {
            scales_[channel]->setText(ToQString(model_->ScaleText(channel, reference)));
            scales_[channel]->setModified(false);
        }
        units_[channel]->setText(ToQString(model_->UnitsPerDivisionText(channel, reference)));
        for (QWidget* control : std::initializer_list<QWidget*>{scales_[channel], scaleSpins_[channel], shiftSpins_[channel]})
            control->setEnabled(record.enabled);
    }
    ShowDigitalLabels();

    triggerSource_->clear();
    for (const TriggerEntry& entry : model_->triggerList)
        triggerSource_->addItem(ToQString(entry.text));
    triggerSource_->setCurrentIndex(model_->triggerSelected);
    if (position_->text() != ToQString(model_->TriggerPositionText()))
        position_->setText(ToQString(model_->TriggerPositionText()));
    positionSpin_->setValue(std::clamp(model_->TriggerPercent(), 1, 99));
    if (level_->text() != ToQString(model_->triggerLevelText))
        level_->setText(ToQString(model_->triggerLevelText));
    for (int index = 0; index < 3; ++index)
        triggerButtons_[index]->setChecked(acquisition_->triggerButtons[index]);
    const TimeBase& timeBase = model_->timeBase;
    timeDiv_->setText(timeBase.tableMode ? ToQString(timeBase.TimeDivText())
                                         : QString::asprintf("%.3g ms", timeBase.timePerDivision));
    continuous_->setChecked(acquisition_->continuous);
    single_->setChecked(acquisition_->single);
    filling_ = false;
    if (initialised_)
        SetUiState(uiState_);
    ShowFrameColours();
}

void COsciloWnd::SetUiState(int state)
{
    uiState_ = state;
    if (!model_ || !acquisition_)
        return;
    const EnableInputs inputs{model_->AnyReferenceEnabled(), model_->AnyLiveEnabled(), acquisition_->single,
                              acquisition_->continuous};
    enables_ = EnablesFor(state, inputs, enables_);
    for (QWidget* control : std::initializer_list<QWidget*>{triggerButtons_[0], triggerButtons_[1], triggerButtons_[2],
                                                          triggerSource_, position_, positionSpin_})
        control->setEnabled(enables_.trigger);
    level_->setEnabled(TriggerLevelEnabled(enables_.trigger, model_->triggerBit));
    levelSpin_->setEnabled(TriggerLevelEnabled(enables_.trigger, model_->triggerBit));
    timeDiv_->setEnabled(enables_.timeBase);
    timeDivSpin_->setEnabled(enables_.timeBase);
    single_->setEnabled(enables_.single);
    continuous_->setEnabled(enables_.continuous);
    grid_->setEnabled(enables_.grid);
    const AcquisitionIcons icons = IconsFor(state, acquisition_->single, acquisition_->continuous);
    continuous_->setIcon(AppIcon(icons.continuous));
    single_->setIcon(AppIcon(icons.single));
    if (state == kUiReady || state == kUiOffline) {
        continuous_->setChecked(acquisition_->continuous);
        single_->setChecked(acquisition_->single);
    }
}

// ---- Mouse ------------------------------------------------------------------------------

bool COsciloWnd::LabelClicksAllowed() const
{
    return scope::LabelClicksAllowed(acquisition_->single, acquisition_->continuous,
                                     NvTarvikInfo::GetConnectionStatus(), tabPage_);
}

bool COsciloWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int channel = 0; channel < 2; ++channel)
            if (watched == names_[channel]) {
                if (LabelClicksAllowed())
                    ChooseChannel(channel);
                return true;
            }
        for (int index = 0; index < kDigitalChannels; ++index)
            if (watched == digitalLabels_[index]) {
                if (LabelClicksAllowed())
                    SetUpDigitalChannels(index);
                return true;
            }
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == timeDivLabel_) {
        if (acquisition_->phase == -1)
            ChooseFreeTimeBase();
        return true;
    }
    if (event->type() == QEvent::KeyPress && (watched == scales_[0] || watched == scales_[1]) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        scales_[0]->setModified(false);
        scales_[1]->setModified(false);
        RefreshControls();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void COsciloWnd::ChooseChannel(int channel)
{
    ShellDialogs::ItemRequest request;
    const QPoint corner = frames_[channel]->mapToGlobal(QPoint(frames_[channel]->width(), 0));
    request.x = corner.x();
    request.y = corner.y();
    ChannelRecord& record = model_->channels[channel];
    request.item = record.mnemonic;
    request.check = record.enabled;
    request.selectionEnabled = true;
    const auto choice = CurrentShellDialogs().SelectItem(this, request);
    if (!choice)
        return;
    model_->channelWords[channel] = 0;
    const ChannelPickEffect effect = ChannelPickEffectOf(record.mnemonic, record.enabled, choice->item, choice->check);
    if (effect.rebind)
        model_->SetChannelItem(channel, choice->item);
    if (effect.switchChannel)
        model_->EnableChannel(channel, effect.shown);
    RefreshControls();
}

void COsciloWnd::ChooseFreeTimeBase()
{
    TimeBase& timeBase = model_->timeBase;
    ShellDialogs::TimeBase initial;
    if (timeBase.tableMode) {
        initial.samples = static_cast<uint32_t>(timeBase.GetOptionSamples());
        initial.period = timeBase.GetOptionPeriod();
    } else {
        initial.samples = static_cast<uint32_t>(timeBase.samples);
        initial.period = timeBase.period;
    }
    const auto chosen = CurrentShellDialogs().SelectTimeBase(this, initial);
    if (!chosen)
        return;
    if (chosen->samples > static_cast<uint32_t>(kMaxFreeSamples) ||
        !timeBase.SetFreeTimeBase(static_cast<int>(chosen->samples), chosen->period))
        return;
    RefreshControls();
}

void COsciloWnd::SetUpDigitalChannels(int selected)
{
    std::vector<DigitalEntry> entries;
    for (int index = 0; index < kDigitalChannels; ++index) {
        const DigitalChannelRecord& record = model_->digital[index];
        DigitalEntry entry;
        entry.sourceChannel = record.sourceChannel;
        entry.bit = record.bit;
        entry.sourceMnemonic = record.sourceMnemonic;
        entry.enabled = record.enabled;
        entry.name = record.name;
        entry.colour = page_->GetTraceColor(index, false);
        entries.push_back(entry);
    }
    std::vector<std::string> names;
    for (const ChannelRecord& record : model_->channels)
        names.push_back(record.mnemonic == "0" ? std::string() : record.mnemonic);
    auto* dialog = new CDigitalChannelSetupDlg(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->Setup().SetAliasFolder(win::ProgramFolder());
    dialog->Setup().SetAnalogNames(names);
    dialog->Setup().SetEntries(selected, entries);
    const QPoint corner = digitalFrame_->mapToGlobal(QPoint(digitalFrame_->width(), 0));
    dialog->move(corner);
    QObject::connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const std::vector<DigitalEntry>& chosen = dialog->Setup().GetEntries();
        for (size_t index = 0; index < chosen.size() && index < kDigitalChannels; ++index) {
            const DigitalEntry& entry = chosen[index];
            if (entry.changeMask == 0)
                continue;
            const int at = static_cast<int>(index);
            DigitalChannelRecord& record = model_->digital[index];
            record.sourceChannel = entry.sourceChannel;
            record.bit = entry.bit;
            record.sourceMnemonic = entry.sourceMnemonic;
            record.name = entry.name;
            model_->RebuildDigitalChannel(at);
            page_->SetTraceColor(at, entry.colour, false);
            model_->EnableDigitalChannel(at, entry.enabled);
        }
        RefreshControls();
    });
    dialog->Open();
}
