#pragma once
// The main frame's status bar: an XStatusBar with one tool tip per pane,
// each a label of the language library, a blank and the pane's text.
//
// The main frame creates it with CreateStatusBar (the normal indicator set,
// pane 0 SBPS_STRETCH), switches between the two sets below (every switch
// resets the panes, so it sets styles, modes and texts again) and calls
// UpdateTips after it changes pane texts.
#include "setup/app/StatusTexts.h"
#include "setup/ui/XStatusBar.h"

#include <QRect>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The pane ids (kPaneConnection, kPaneTask, ...) are those of StatusTexts.h.

// The two indicator sets of the main frame.
inline constexpr uint32_t kNormalIndicators[] = {
    kPaneConnection, kPaneDeviceId, kPaneAccessLevel, kPaneSoftwareVersion, kPaneMotor, kPaneHardware, kPaneLogic,
};
// While progress tasks exist; pane 1 is then a progress pane (kPaneProgress).
inline constexpr uint32_t kTaskIndicators[] = {
    kPaneConnection, kPaneTask,  kPaneDeviceId, kPaneAccessLevel, kPaneSoftwareVersion,
    kPaneMotor,      kPaneHardware, kPaneLogic,
};

// Tip labels (strings of the language library).
inline constexpr int kStringTipConnection = 59200;
inline constexpr int kStringTipAccessLevel = 59203;
inline constexpr int kStringTipSoftwareVersion = 59204;
inline constexpr int kStringTipMotor = 59205;
inline constexpr int kStringTipHardware = 59206;
inline constexpr int kStringTipLogic = 59207;

class NvXStatusBar : public XStatusBar {
public:
    // One tool per pane: the pane's id, its tip and where it answers.
    struct Tool {
        uint32_t id = 0;
        std::string text;  // Windows-1252
        QRect rect;
    };
    // Where a new tool answers until PlaceTips places it.
    static constexpr QRect kPlaceholderToolRect{0, 0, 50, 30};

    NvXStatusBar();
    ~NvXStatusBar() override;

    // Rebuilds the tools for the new set, then UpdateTips and PlaceTips.
    bool SetIndicators(std::span<const uint32_t> ids) override;
    // Every tip from the panes' own enabled texts; ids not in the set are
    // skipped.
    void UpdateTips();
    // Every tool over its pane; nothing while the bar has no width or height
    // or holds no tools.
    void PlaceTips();

    // The label string of a pane's tip; 0 for a pane whose tip is its text
    // alone (task and device id; the logic pane on a motion-controller drive).
    static int TipLabel(uint32_t paneId, bool mcFamily);
    // The tip: the label, a blank and the pane text, or the text alone.
    static std::string TipText(uint32_t paneId, const std::string& paneText, bool mcFamily);

    const std::vector<Tool>& GetTools() const { return m_Tools; }
    // The tip of the tool under a point of the bar; empty when none.
    std::string TipAt(QPoint at) const;

protected:
    bool event(QEvent* event) override;
    void PanesLaidOut() override;

private:
    Tool* FindTool(uint32_t id);

    std::vector<Tool> m_Tools;
};
