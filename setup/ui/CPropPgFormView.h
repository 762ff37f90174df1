#pragma once
// A view with controls of its own at the top (Form()) and a tabbed sheet
// below them (Sheet()), in a scroll area: the sheet starts the top margin
// below the own controls and fills the rest of the view; the view scrolls
// when its frame is smaller than form and sheet. The views of the wizards,
// set-up pages and error window derive from it:
//
//     class NvSomeView : public CPropPgFormView {
//         NvSomeView() : CPropPgFormView(134) { /* own controls on Form() */ }
//         bool Create(QWidget* parent) override
//         {
//             if (!CPropPgFormView::Create(parent)) return false;
//             Sheet().AddPage(&m_Page1); ...
//             return Sheet().Create(this, CViewPropertySheet::kDefaultStyle, 0);
//         }
//     };
//
// OnInitialUpdate (called by the opener, else when the view is first shown)
// fits the frame (the sub-window or window around the view) to form and
// sheet.
#include "setup/ui/CViewPropertySheet.h"

#include <QScrollArea>
#include <QSize>

// The client size that shows form and sheet whole: the wider of the two, and
// the form's height, the margin and the sheet's, less the second tab's
// height (0 for a sheet of one page, which then subtracts nothing).
QSize SheetFitSize(const QSize& controlsExtent, int topMargin, const QSize& sheetSize, int secondTabHeight);

class CPropPgFormView : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kDefaultTopMargin = 3;

    explicit CPropPgFormView(int formId, QWidget* parent = nullptr);
    ~CPropPgFormView() override;

    int GetFormId() const { return m_FormId; }
    QWidget* Form() const { return m_Form; }
    CViewPropertySheet& Sheet() { return *m_Sheet; }

    // Places the view in parent and measures its own controls. Derived views
    // then add their pages and create the sheet.
    virtual bool Create(QWidget* parent);
    virtual void OnInitialUpdate();

    virtual void SetTopMargin(int margin, bool resize);
    virtual int GetTopMargin() const { return m_TopMargin; }
    // Measures the own controls again and fits the frame.
    virtual void RecalcLayout();
    virtual void PositionSheet();
    virtual void ResizeParentToFit();
    // The right-most and bottom-most edge of the own controls (visible or
    // not), laid out at their natural size; (0, 0) without any.
    virtual QSize GetControlsExtent() const;

    QSize GetStoredExtent() const { return m_ControlsExtent; }
    QSize FitSize() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* FrameWindow() const;

    int m_FormId;
    QWidget* m_Content;
    QWidget* m_Form;
    CViewPropertySheet* m_Sheet;
    QSize m_ControlsExtent{0, 0};
    int m_TopMargin = kDefaultTopMargin;
    bool m_InitialUpdateDone = false;
};
