#pragma once
// The motor reference code (parameter MP1) edited field by field: one row
// per field of the code's series with a drop-down of the values the motor
// catalogue allows after the fields above it, fixed option lists from
// DESCRIP\MOTOROPT.TXT, and the separators as fixed cells. The grid never
// writes: its page takes GetCode. A code that the catalogue does not hold
// is kept as it is (its unmatched fields marked) until the user changes a
// field.
#include "setup/grid/MotorCode.h"
#include "setup/grid/NvGridCtrl.h"

#include <string>
#include <vector>

class NvGridMotor : public NvGridCtrl {
    Q_OBJECT
public:
    explicit NvGridMotor(QWidget* parent = nullptr);

    // The fixed option lists, under the program folder.
    static constexpr const char* kOptionFile = "DESCRIP\\MOTOROPT.TXT";

    // Stores the binding and refreshes. 0.
    int Bind(int drive, const std::string& mnemonic, int set);
    // Lays out and shows the parameter's code (the grid's own when the text
    // is empty or begins with "0"); posts VN_GRIDMOTOR_CHANGED (0, 0). 0
    // when the mnemonic is no parameter.
    int Refresh();
    // The code: the kept code while nothing was changed, else column 1 of
    // every row. 0.
    int GetCode(std::string* out) const;
    // The tree from the drive's catalogue of its motor kind; 0 without one.
    int BuildCatalogue();
    // The rows of the code's series; 0 when none can be made ("..." shown).
    int LayoutRows(const std::string& code);
    // Column 1 from the code. keep: unmatched fields keep the code's own
    // characters, marked, and GetCode gives the code itself.
    void ShowCode(const std::string& code, bool keep = false);
    static int FindOption(const std::vector<std::string>& options, const std::string& text)
    {
        return FindMotorOption(options, text);
    }

    // What the option file gave: empty when it was read, else the message.
    const std::string& OptionFileError() const { return m_OptionError; }
    const MotorCodeNode_st& Tree() const { return m_Tree; }

protected:
    void OnEndLabelEdit(const NvEndLabelEdit& notice) override;
    std::string ToolTipText(int row, int column) override;
    void changeEvent(QEvent* event) override;

private:
    std::string ComposedCode() const;
    void LoadOptionLists();

    MotorCodeNode_st m_Tree;
    MotorOptionLists m_Fixed;
    std::string m_OptionError;
    bool m_LaidOut = false;
    std::string m_Series;
    std::vector<std::vector<std::string>> m_RowOptions;  // the cells refer to these
    std::string m_KeptCode;
    bool m_Keeping = false;
    std::string m_Mnemonic;
    int m_Drive = -1;
    int m_Set = 0;
};
