#pragma once
// The cam editor: a profile's points in a table (master, slave) beside its
// curve, an interpolation choice, undo and redo of every change, a zoom of
// the curve; projects opened and saved as ".cpj", cam files built from
// projects as ".cam".
#include "platform/camedit/CamEditorControl.h"
#include "platform/camedit/CamProfile.h"

class QComboBox;
class QTableWidget;

namespace camedit {

class CamCurve;

class CamEditor : public CamEditorControl {
public:
    explicit CamEditor(QWidget* parent = nullptr);

    int16_t NewProject() override;
    int16_t OpenProject(const std::string& path) override;
    int16_t SaveProject(const std::string& path) override;
    int16_t ValidateProfile() override;
    int32_t ZoomIn() override;
    int32_t ZoomOut() override;
    int32_t Undo() override;
    int32_t Redo() override;
    int32_t SetLanguage(const std::string& language) override;
    int16_t ConfigureCamFiles(int32_t count, const uint32_t* values, const std::vector<std::string>& files,
                              const std::string& camFile) override;

    const CamProfile& Profile() const { return profile_; }
    // A change as the table makes it: undoable.
    void SetProfile(const CamProfile& profile);
    int Zoom() const { return zoom_; }
    const std::string& Language() const { return language_; }

private:
    void Show();
    void ApplyTexts();
    void TableEdited(int editedRow);
    std::string Text(int id) const;

    CamProfile profile_;
    std::vector<CamProfile> undo_;
    std::vector<CamProfile> redo_;
    int zoom_ = 100;
    std::string language_ = "ENGLISH";
    QTableWidget* table_ = nullptr;
    QComboBox* interpolation_ = nullptr;
    CamCurve* curve_ = nullptr;
    bool showing_ = false;
};

// The editor's own texts by language ("CASTELLANO", "ENGLISH", "EUSKERA";
// another word gives English).
enum EditorText {
    kTextMaster, kTextSlave, kTextLinear, kTextSmooth, kTextNewProject, kTextOpened, kTextSaved, kTextNotOpened,
    kTextNotSaved, kTextValid, kTextTooFewPoints, kTextMastersNotRising, kTextNotFinite, kTextTooManyPoints,
    kTextCamFileBuilt, kTextCamFileNoProject, kTextCamFileNotBuilt, kTextNothingToUndo, kTextNothingToRedo,
    kEditorTextCount
};
const char* EditorTextOf(const std::string& language, int id);

}  // namespace camedit
