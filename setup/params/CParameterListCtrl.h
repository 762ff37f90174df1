#pragma once
// The parameter view's list (control 1021): a report list whose rows the
// program draws. Connected: the selected row blue on white, the others white
// on blue; offline the reverse. A row counts as selected only while the list
// does not have the keyboard focus (the focused selected row is drawn like
// the others; its image still shows it). While connected, a row whose two
// value texts differ draws them in cyan.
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

private:
    bool connected_ = false;
};
