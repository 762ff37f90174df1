#pragma once
// The single-item grid as the wizard pages use it: bound once to (drive,
// mnemonic, set), refreshed on demand, writing an edit itself. The pages
// make their grids through the installed factory; without one they get the
// grid family's NvGridPar.
#include <functional>
#include <memory>
#include <string>

class QWidget;

class WizardGrid {
public:
    virtual ~WizardGrid() = default;
    virtual QWidget* Widget() = 0;
    // The grid's style bits; 0x30: one value column with its description, no
// name column.
    virtual void SetStyle(int style) = 0;
    virtual void Bind(int drive, const std::string& mnemonic, int set) = 0;
    // A parameter shows the descriptor copy's value of its set; a variable
    // is read from the drive ("-" when it cannot be read or offline).
    virtual void Refresh() = 0;
    // At most 80 characters; empty for none.
    virtual std::string GetToolTipText() = 0;
};

inline constexpr int kGridStyleValueOnly = 0x30;

using WizardGridFactory = std::function<std::unique_ptr<WizardGrid>(QWidget* parent, int controlId)>;
// An empty factory puts the plain grid back.
void SetWizardGridFactory(WizardGridFactory factory);
std::unique_ptr<WizardGrid> MakeWizardGrid(QWidget* parent, int controlId);
