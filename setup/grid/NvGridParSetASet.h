#pragma once
// One parameter in all eight parameter sets, one row per set: the label
// (the mnemonic for set 0, "%s.%d" for the others) and the value, which the
// user may retype. A typed value is checked against the parameter; the grid
// itself stores and writes nothing (its dialog or page does).
#include "setup/grid/NvGridCtrl.h"

#include <string>

class NvGridParSetASet : public NvGridCtrl {
    Q_OBJECT
public:
    explicit NvGridParSetASet(QWidget* parent = nullptr);

    static constexpr int kSets = 8;
    // The grid fits its height to its eight rows.
    static constexpr bool kAutoHeight = true;

    // Binds, builds the rows the first time, relabels and refreshes. 0.
    int Bind(int drive, const std::string& mnemonic);
    // One set or -1 for all: the value of the set from the descriptor copy,
    // VN_GRIDPARSETASET_CHANGED ((set << 16) | 1, grid) posted per set. 0
    // when the mnemonic is no parameter.
    int Refresh(int set);
    // A typed value for a row: equal to the shown one: nothing; valid: shown;
    // invalid or empty: text 19 of table 9 in an error box, the old text
    // stays. True when the row now shows a new value.
    bool ValidateEdit(const std::string& text, int row);

    int Drive() const { return m_Drive; }
    const std::string& Mnemonic() const { return m_Mnemonic; }

protected:
    void OnEndLabelEdit(const NvEndLabelEdit& notice) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool m_Built = false;
    std::string m_Mnemonic;
    int m_Drive = -1;
};
