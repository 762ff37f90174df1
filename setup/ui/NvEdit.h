#pragma once
// An edit that shows an integer value in decimal or in hexadecimal; with the
// toggle enabled the user switches between them from its context menu (menu
// 352, command 32793). Callers always hand it and read back decimal text.
#include <QLineEdit>

#include <memory>
#include <optional>
#include <string>

class QMenu;

// The conversions of the display, as sscanf/printf read and write them:
// "%d" -> "%x" and "%x" -> "%d" over a 32-bit int (so "ffffffff" is -1). Text
// that does not start with a number of that radix gives no value.
std::optional<std::string> DecimalTextToHex(const std::string& text);
std::optional<std::string> HexTextToDecimal(const std::string& text);

inline constexpr int kNvEditMenuId = 352;
inline constexpr int kNvEditHexCommand = 32793;

class NvEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NvEdit(QWidget* parent = nullptr);

    void EnableHexToggle();
    bool IsHexDisplay() const { return m_HexDisplay; }

    // Decimal text in; shown as "%x" while the display is hexadecimal. Text
    // that does not read leaves the field unchanged. The second argument is
    // kept for callers that pass it and has no effect.
    void SetValueText(const std::string& text, int = 0);
    // The shown value as decimal text; out is left as it was when the shown
    // text does not read.
    void GetValueText(std::string& out, int = 0) const;

    // Command 32793: decimal <-> hexadecimal, only when the text reads.
    void ToggleDisplay();

    // The context menu of the toggle (the first popup of menu 352, command
    // 32793 checked while hexadecimal), or null with the toggle disabled.
    std::unique_ptr<QMenu> CreateContextMenu();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::string Text() const;
    void SetText(const std::string& text);

    bool m_HexDisplay = false;
    bool m_HexToggleEnabled = false;
};
