#pragma once
// The cam-editor host: a form (156) filled by the cam editor control (1638),
// in a frame with toolbar IDR_CAMEDITOR and a one-pane status bar coloured
// by status kind (NvCamEditorFrm); the cam-file list dialog (144) for the
// cam-files method (NvCamFileCfgDlg).
#include "platform/camedit/CamEditorControl.h"
#include "platform/win/qt/QtWindow.h"
#include "setup/motion/debugger/CamFiles.h"
#include "setup/ui/CommandRouting.h"
#include "setup/ui/DocumentFrames.h"
#include "setup/ui/WindowSlots.h"

#include <QDialog>
#include <QWidget>

#include <string>
#include <vector>

class NvGridCamFileList;
class NvStatusBar;
class QLineEdit;

// Commands of the view and the methods they call.
inline constexpr int kCommandCamOpen = 32966;       // method 2
inline constexpr int kCommandCamSave = 32967;       // method 3
inline constexpr int kCommandCamSaveAs = 32968;     // method 3
inline constexpr int kCommandCamValidate = 32969;   // method 4
inline constexpr int kCommandCamNew = 32970;        // method 1
inline constexpr int kCommandCamFiles = 32971;      // method 12
inline constexpr int kCommandCamUndo = 32972;       // method 9
inline constexpr int kCommandCamRedo = 32973;       // method 10
inline constexpr int kCommandCamZoomIn = 32974;     // method 7
inline constexpr int kCommandCamZoomOut = 32975;    // method 8
inline constexpr int kCamEditorCommands[] = {kCommandCamOpen,  kCommandCamSave,  kCommandCamSaveAs, kCommandCamValidate,
                                             kCommandCamNew,   kCommandCamFiles, kCommandCamUndo,   kCommandCamRedo,
                                             kCommandCamZoomIn, kCommandCamZoomOut};
inline constexpr int kNotifyLanguage = 35003;

class NvCamEditorFrm : public CMDIChildWnd {
public:
    static constexpr int kStatusLineHeight = 14;
    // Colours of the pane by kind 0-2; another kind leaves them.
    void ShowStatus(int kind, const std::string& text);
    NvStatusBar* StatusBar() const { return statusBar_; }

protected:
    bool OnCreate(QWidget* view) override;

private:
    NvStatusBar* statusBar_ = nullptr;
};

class NvCamFileCfgDlg : public QDialog, public win::qt::QtWindow {
public:
    explicit NvCamFileCfgDlg(QWidget* parent = nullptr);

    // Filled by OK.
    std::vector<uint32_t> m_Values;
    std::vector<std::string> m_Files;
    std::string m_CamFile;

    NvGridCamFileList* Grid() const { return grid_; }
    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override;
    void accept() override;

private:
    void OnBrowse();
    NvGridCamFileList* grid_ = nullptr;
    QLineEdit* camFile_ = nullptr;
};

class NvCamEditorView : public QWidget, public win::qt::QtWindow, public CommandTarget {
public:
    static constexpr int kDocumentSlot = 9;
    // The control the view hosts by name (tests host a recording one).
    static std::string& ControlName();

    explicit NvCamEditorView(int drive);

    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override;
    bool OnCommand(int id) override;
    std::optional<CommandUpdate> OnUpdateCommand(int id) override;

    camedit::CamEditorControl* Control() const { return control_; }
    const std::string& ProjectPath() const { return projectPath_; }
    // Event 2 of the control.
    void OnTempFolderRequest(std::vector<uint8_t>& buffer);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LanguageStep();
    void SetTitle();
    void OpenOrSave(bool open);
    void CamFilesStep();

    int drive_;
    DocumentSlotGuard slot_;
    camedit::CamEditorControl* control_ = nullptr;
    std::string projectPath_;
    int initialWidth_ = 0;
};
