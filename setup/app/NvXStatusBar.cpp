#include "setup/app/NvXStatusBar.h"

#include "platform/win/qt/QtHost.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/model/DriveArray.h"

#include <QHelpEvent>
#include <QToolTip>

NvXStatusBar::NvXStatusBar() = default;

NvXStatusBar::~NvXStatusBar() = default;

bool NvXStatusBar::SetIndicators(std::span<const uint32_t> ids)
{
    m_Tools.clear();
    const bool result = XStatusBar::SetIndicators(ids);
    for (int i = 0; i < GetCount(); ++i)
        m_Tools.push_back({GetItemID(i), {}, kPlaceholderToolRect});
    UpdateTips();
    PlaceTips();
    return result;
}

int NvXStatusBar::TipLabel(uint32_t paneId, bool mcFamily)
{
    switch (paneId) {
    case kPaneConnection: return kStringTipConnection;
    case kPaneAccessLevel: return kStringTipAccessLevel;
    case kPaneSoftwareVersion: return kStringTipSoftwareVersion;
    case kPaneMotor: return kStringTipMotor;
    case kPaneHardware: return kStringTipHardware;
    case kPaneLogic: return mcFamily ? 0 : kStringTipLogic;
    default: return 0;  // task, device id
    }
}

std::string NvXStatusBar::TipText(uint32_t paneId, const std::string& paneText, bool mcFamily)
{
    const int label = TipLabel(paneId, mcFamily);
    return label == 0 ? paneText : LoadResourceString(label) + " " + paneText;
}

NvXStatusBar::Tool* NvXStatusBar::FindTool(uint32_t id)
{
    for (Tool& tool : m_Tools) {
        if (tool.id == id)
            return &tool;
    }
    return nullptr;
}

void NvXStatusBar::UpdateTips()
{
    const NvDriveInfo* drive = g_Drives.GetCurrent();
    const bool mcFamily = drive && drive->m_IsMcFamily;
    for (uint32_t id : {kPaneConnection, kPaneTask, kPaneDeviceId, kPaneSoftwareVersion, kPaneAccessLevel, kPaneLogic,
                        kPaneHardware, kPaneMotor}) {
        const int pane = CommandToIndex(id);
        Tool* tool = FindTool(id);
        if (pane < 0 || !tool)
            continue;
        tool->text = TipText(id, GetXPaneInfo(pane).GetText(true), mcFamily);
    }
}

void NvXStatusBar::PlaceTips()
{
    if (width() <= 0 || height() <= 0 || m_Tools.empty())
        return;
    std::vector<QRect> items;
    for (int i = 0; i < GetCount(); ++i)
        items.push_back(GetItemRect(i));
    const std::vector<QRect> rects = PlaceTipRects(size(), items);
    for (size_t i = 0; i < rects.size(); ++i) {
        if (Tool* tool = FindTool(GetItemID(static_cast<int>(i))))
            tool->rect = rects[i];
    }
}

void NvXStatusBar::PanesLaidOut()
{
    PlaceTips();
}

std::string NvXStatusBar::TipAt(QPoint at) const
{
    for (const Tool& tool : m_Tools) {
        if (tool.rect.contains(at))
            return tool.text;
    }
    return {};
}

bool NvXStatusBar::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return XStatusBar::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    for (const Tool& tool : m_Tools) {
        if (tool.rect.contains(help->pos()) && !tool.text.empty()) {
            QToolTip::showText(help->globalPos(), win::qt::ToQString(tool.text), this, tool.rect);
            return true;
        }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}
