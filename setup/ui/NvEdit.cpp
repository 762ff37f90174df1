#include "setup/ui/NvEdit.h"

#include "platform/win/numbers.h"
#include "platform/win/qt/QtHost.h"
#include "setup/ui/MenuBuilder.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <cstdint>
#include <vector>

namespace {

// sscanf stores "%d" and "%x" in a 32-bit int: the low 32 bits of what it read.
std::optional<int32_t> Scan(const std::string& text, int radix)
{
    auto value = win::ScanInt64(text, radix);
    if (!value)
        return std::nullopt;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(*value)));
}

}  // namespace

std::optional<std::string> DecimalTextToHex(const std::string& text)
{
    auto value = Scan(text, 10);
    if (!value)
        return std::nullopt;
    return win::FormatHex(static_cast<uint32_t>(*value));
}

std::optional<std::string> HexTextToDecimal(const std::string& text)
{
    auto value = Scan(text, 16);
    if (!value)
        return std::nullopt;
    return win::FormatInt(*value);
}

NvEdit::NvEdit(QWidget* parent) : QLineEdit(parent) {}

void NvEdit::EnableHexToggle()
{
    m_HexToggleEnabled = true;
}

std::string NvEdit::Text() const
{
    return win::qt::FromQString(text());
}

void NvEdit::SetText(const std::string& text)
{
    setText(win::qt::ToQString(text));
}

void NvEdit::SetValueText(const std::string& text, int)
{
    if (!m_HexToggleEnabled || !m_HexDisplay) {
        SetText(text);
        return;
    }
    if (auto hex = DecimalTextToHex(text))
        SetText(*hex);
}

void NvEdit::GetValueText(std::string& out, int) const
{
    if (!m_HexToggleEnabled || !m_HexDisplay) {
        out = Text();
        return;
    }
    if (auto decimal = HexTextToDecimal(Text()))
        out = *decimal;
}

void NvEdit::ToggleDisplay()
{
    if (!m_HexToggleEnabled)
        return;
    const auto converted = m_HexDisplay ? HexTextToDecimal(Text()) : DecimalTextToHex(Text());
    if (!converted)
        return;
    m_HexDisplay = !m_HexDisplay;
    SetText(*converted);
}

std::unique_ptr<QMenu> NvEdit::CreateContextMenu()
{
    if (!m_HexToggleEnabled)
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QString::number(kNvEditMenuId));
    BuildPopupMenu(menu.get(), std::to_string(kNvEditMenuId), 0, [this, &menu](int id) {
        QAction* action = MakeCommandAction(id, menu.get());
        if (id == kNvEditHexCommand) {
            action->setCheckable(true);
            action->setChecked(m_HexDisplay);
            connect(action, &QAction::triggered, this, &NvEdit::ToggleDisplay);
        }
        return action;
    });
    return menu;
}

void NvEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // Without the toggle there is no menu at all, not even the edit's own.
    event->accept();
    if (auto menu = CreateContextMenu())
        menu->exec(event->globalPos());
}
