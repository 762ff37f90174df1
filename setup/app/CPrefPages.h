#pragma once
// The six pages of the preferences sheet. Each page edits the sheet's copy of
// the user or communication settings: it reads the copy when it is first
// shown, keeps its own values for the rest of the sheet's life and writes
// them back (Store) when it is left and when OK is pressed while it is
// shown. A page never shown writes nothing. Pages are named by their dialog
// template (objectName "333", ...), their controls by control id.
#include "setup/core/Settings.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class CDirTreeCtrl;

class CPrefPage : public QWidget {
public:
    CPrefPage(int templateId, QWidget* parent);

    // The page becomes the shown one; the first time it reads the copies.
    void Activate();
    // The page is left (or OK pressed on it): writes its values back.
    void Deactivate();
    bool WasShown() const { return shown_; }

protected:
    virtual void Load() = 0;       // copies into the controls, once
    virtual void OnActivate() {}   // every time the page is shown
    virtual void Store() = 0;      // controls into the copies

private:
    bool shown_ = false;
};

// 333: port, baud rate, line, protocol, debug, drives on the line, node.
class CPrefComm : public CPrefPage {
public:
    CPrefComm(CComSettings& com, QWidget* parent);

protected:
    void Load() override;
    void OnActivate() override;
    void Store() override;

private:
    void FillPorts();
    void OnProtocolChanged();
    void FillNodes();
    void OnAxisEditDone();

    CComSettings& com_;
    QComboBox* port_;
    QComboBox* speed_;
    QComboBox* line_;
    QComboBox* protocol_;
    QCheckBox* debug_;
    QLineEdit* maxAxis_;
    QComboBox* node_;
};

// 335: the work folder.
class CPrefWorkdir : public CPrefPage {
public:
    CPrefWorkdir(CMMISettings& mmi, QWidget* parent);

protected:
    void Load() override;
    void Store() override;

private:
    void OnSelectionChanged();
    void TakeSelected();
    void RemoveSelected();
    void CreateWorkFolder();
    QString SelectedPath() const;

    CMMISettings& mmi_;
    CDirTreeCtrl* tree_;
    QLineEdit* folder_;
    QPushButton* take_;
    bool displayed_ = false;
};

// 334: the language of the program.
class CPrefIdioma : public CPrefPage {
public:
    CPrefIdioma(CMMISettings& mmi, std::string languageFolder, QWidget* parent);

protected:
    void Load() override;
    void OnActivate() override;
    void Store() override;

private:
    CMMISettings& mmi_;
    std::string folder_;
    std::string language_;
    QComboBox* combo_;
};

// 336: connect at start, save at exit, items of every level.
class CPrefApp : public CPrefPage {
public:
    CPrefApp(CMMISettings& mmi, QWidget* parent);

protected:
    void Load() override;
    void Store() override;

private:
    CMMISettings& mmi_;
    QCheckBox* connectOnStart_;
    QCheckBox* saveSettings_;
    QCheckBox* upperLevel_;
};

// 142: firmware loading.
class CPrefBoot : public CPrefPage {
public:
    CPrefBoot(CMMISettings& mmi, QWidget* parent);

protected:
    void Load() override;
    void Store() override;

private:
    void Browse(QLineEdit* edit);

    CMMISettings& mmi_;
    QComboBox* bootType_;
    QCheckBox* askType_;
    QLineEdit* pldPath_;
    QLineEdit* softPath_;
};

// 366: oscilloscope.
class CPrefOscilo : public CPrefPage {
public:
    CPrefOscilo(CMMISettings& mmi, QWidget* parent);

protected:
    void Load() override;
    void Store() override;

private:
    CMMISettings& mmi_;
    QCheckBox* initMode_;
    QCheckBox* zoom_;
};
