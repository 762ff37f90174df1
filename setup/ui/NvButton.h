#pragma once
// A push button that is also an item-bound control (NvQtlControl), so the
// set-up pages can treat it like their other bound controls. Its tip is
// the one GetToolTipText gives, asked for each time the tip would show;
// empty (the default) shows none.
#include "setup/model/NvQtlControl.h"

#include <QPushButton>

class NvButton : public QPushButton, public NvQtlControl {
    Q_OBJECT
public:
    explicit NvButton(QWidget* parent = nullptr);
    explicit NvButton(const QString& text, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};
