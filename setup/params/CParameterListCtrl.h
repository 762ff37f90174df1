#pragma once
// The parameter view's list (control 1021): a report list whose rows the
// program draws. Connected: the selected row blue on white, the others white
// on blue; offline the reverse. The selected row is drawn so whether or not
// the list has the keyboard focus; with the focus, the current row also gets
// a dotted frame. While connected, a row whose two value texts differ draws
// them in cyan. Tab leaves the list; the arrow keys move between rows.
#include <QColor>
#include <QTableView>

struct RowColors {
    QColor text;
    QColor back;
};
RowColors RowDrawColors(bool connected, bool selected);
inline const QColor kHighlightColor{0, 255, 255};

class ItemRowsModel;

class CParameterListCtrl : public QTableView {
public:
    explicit CParameterListCtrl(QWidget* parent = nullptr);
    void SetConnected(bool connected);
    bool IsConnected() const { return connected_; }
    // The colours a row is drawn in now, and whether its values are highlighted.
    RowColors ColorsOfRow(int row) const;
    bool IsRowHighlighted(int row) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool connected_ = false;
};
