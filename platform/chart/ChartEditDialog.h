#pragma once
// The edit dialog of a chart object: its colour, line width and line style.
// The caller gives the texts (the chart layer has no language of its own).
#include "platform/chart/ChartGraph.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QPushButton;
class QSpinBox;

namespace chart {

struct EditTexts {
    QString caption;
    QString color;
    QString width;
    QString style;
    QStringList styles;  // solid, dashed, dotted
    QString ok;
    QString cancel;
};

class ChartEditDialog : public QDialog {
public:
    ChartEditDialog(const LineAttributes& attributes, const EditTexts& texts, QWidget* parent);
    LineAttributes Attributes() const;
    // The colour button's choice (the colour dialog is not run by tests).
    void SetColor(Rgb color);

    static constexpr int kMaxWidth = 10;
    // What a title bar takes besides the title.
    static constexpr int kTitleBarRoom = 120;

private:
    void ChooseColor();

    LineAttributes attributes_;
    QPushButton* colorButton_;
    QSpinBox* width_;
    QComboBox* style_;
};

}  // namespace chart
