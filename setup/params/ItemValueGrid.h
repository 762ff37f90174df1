#pragma once
// The plain wizard grid: the item's name (unless the style hides it) and a
// value edit. A parameter shows its stored value of the bound set and is
// applied through NvTarvikInfo::SetParameter; a variable is read from the
// drive on refresh and written with NvTarvikInfo::WriteVar. Listed values
// show their text after the value.
#include "setup/params/WizardGrid.h"

#include <QWidget>

class QLabel;
class QLineEdit;

class ItemValueGrid : public QWidget, public WizardGrid {
public:
    ItemValueGrid(QWidget* parent, int controlId);

    QWidget* Widget() override { return this; }
    void SetStyle(int style) override;
    void Bind(int drive, const std::string& mnemonic, int set) override;
    void Refresh() override;
    std::string GetToolTipText() override;

    QString ValueText() const;

private:
    void Apply();

    QLabel* name_ = nullptr;
    QLineEdit* value_ = nullptr;
    QLabel* description_ = nullptr;
    int drive_ = -1;
    std::string mnemonic_;
    int set_ = 0;
};
