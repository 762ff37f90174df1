#pragma once
// One-shot in-place drop-down list of a list or grid cell (see
// CListEditCtrl.h). It reports only when a choice is selected as it loses the
// focus; closed without a choice it just goes. Closing its open list ends the
// edit with the option picked there (Enter or a click), or cancelled by
// Escape.
#include "setup/ui/CListEditCtrl.h"

#include <QComboBox>
#include <QStringList>

class CComboInListView : public InPlaceEditor<QComboBox> {
    Q_OBJECT
public:
    // choices is copied.
    CComboInListView(int row, int column, const QStringList& choices);

    // Over rect of list as control id: the list's font, the choices in
    // order, no choice selected, the focus. False without a list.
    bool Create(QWidget* list, const QRect& rect, int id);

    void showPopup() override;
    void hidePopup() override;

signals:
    // Sent once, on the focus loss that ends the edit, when a choice was
    // selected: hasChoice is set, choice its index, text the choice (none
    // after Escape). The combo is then destroyed (deleteLater).
    void EndLabelEdit(const NvEndLabelEdit& notice);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Finish() override;
    void EndAfterPopup();

    int m_Row;
    int m_Column;
    QStringList m_Choices;
    bool m_Ending = false;
};
