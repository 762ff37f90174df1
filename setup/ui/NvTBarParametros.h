#pragma once
// The parameters toolbar: a toolbar with the combo box 400 through which the
// user chooses the active parameter set of the current drive. The owner
// fills the combo (sets 0 to 7 in order) and selects the drive's active
// set; a choice of the user makes the entry's position the active set
// (NvTarvikInfo::SetActiveSet, which notifies 35020). The combo is the
// bar's last entry, or stands where PlaceCombo puts it.
#include <QToolBar>

class QComboBox;

class NvTBarParametros : public QToolBar {
    Q_OBJECT
public:
    static constexpr int kComboId = 400;

    explicit NvTBarParametros(QWidget* parent = nullptr);

    QComboBox* Combo() const { return m_Combo; }
    // Puts the combo, at least width pixels wide, in place of the button of a
    // command (a bar built from a resource); false, and the combo left
    // out of the bar, when the bar has no such button.
    bool PlaceCombo(int commandId, int width);

private:
    QComboBox* m_Combo;
};
