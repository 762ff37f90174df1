#pragma once
// An LED: one of two icons by a two-valued state. The five LED icons are
// loaded once, by the first LED made, into a table all LEDs share.
#include <QLabel>

// The shared table: index -> icon id.
inline constexpr int kLedIconIds[] = {
    251,  // 0 red
    249,  // 1 dark (off)
    250,  // 2 green
    248,  // 3 blue
    244,  // 4 red and yellow
};
inline constexpr int kLedIconSize = 16;  // pixels

class CLEDCtrl : public QLabel {
    Q_OBJECT
public:
    explicit CLEDCtrl(QWidget* parent = nullptr);

    // Icon indexes (into kLedIconIds) of state 1 and of state 0, and the
    // state to show now. A state other than 0 counts as 1; an index outside
    // the table shows no icon.
    void SetIcons(int iconForState1, int iconForState0, int initialState);
    // Shows the icon of the state when it differs from the one shown; the
    // same state changes nothing (a poll each tick does not redraw).
    void SetState(int state);
    int GetState() const { return m_State; }

    // How often an icon was put up (for tests of the polling rule).
    int IconChanges() const { return m_IconChanges; }

private:
    void ShowState();

    int m_IconForState0 = 1;
    int m_IconForState1 = 2;
    int m_State = 0;
    int m_IconChanges = 0;
};
