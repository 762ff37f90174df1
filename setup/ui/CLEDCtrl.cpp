#include "setup/ui/CLEDCtrl.h"

#include "setup/ui/AppIcons.h"

#include <QPixmap>

#include <array>

namespace {

constexpr size_t kLedCount = std::size(kLedIconIds);

const std::array<QPixmap, kLedCount>& LedIcons()
{
    static const std::array<QPixmap, kLedCount> icons = [] {
        std::array<QPixmap, kLedCount> loaded;
        for (size_t i = 0; i < kLedCount; ++i)
            loaded[i] = AppPixmap(kLedIconIds[i], kLedIconSize);
        return loaded;
    }();
    return icons;
}

}  // namespace

CLEDCtrl::CLEDCtrl(QWidget* parent) : QLabel(parent)
{
    LedIcons();
    setAlignment(Qt::AlignCenter);
}

void CLEDCtrl::SetIcons(int iconForState1, int iconForState0, int initialState)
{
    m_IconForState1 = iconForState1;
    m_IconForState0 = iconForState0;
    m_State = initialState != 0 ? 1 : 0;
    setAlignment(Qt::AlignCenter);
    ShowState();
}

void CLEDCtrl::SetState(int state)
{
    const int normalized = state != 0 ? 1 : 0;
    if (normalized == m_State)
        return;
    m_State = normalized;
    ShowState();
}

void CLEDCtrl::ShowState()
{
    const int index = m_State ? m_IconForState1 : m_IconForState0;
    const auto& icons = LedIcons();
    if (index >= 0 && static_cast<size_t>(index) < icons.size())
        setPixmap(icons[static_cast<size_t>(index)]);
    else
        setPixmap(QPixmap());
    ++m_IconChanges;
}
