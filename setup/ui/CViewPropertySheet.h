#pragma once
// A tabbed sheet that lives inside a view (CPropPgFormView) instead of a
// dialog. Pages are added in tab order, then the sheet is created as a child
// of the view. Tab changes can be refused: a refused change (a click, a
// key, the tab's Alt mnemonic) switches back to the previous page at once.
// PageChanged tells the view about every allowed change after it happened.
#include <QSize>
#include <QTabWidget>

#include <cstdint>
#include <vector>

class CViewPropertyPage;

class CViewPropertySheet : public QTabWidget {
    Q_OBJECT
public:
    // The style of CViewPropertySheet::Create for a visible child sheet.
    static constexpr uint32_t kDefaultStyle = 0xFFFFFFFFu;
    static constexpr uint32_t kVisibleStyle = 0x10000000u;  // WS_VISIBLE

    CViewPropertySheet();

    // Before or after Create; the page's tab text is its window title.
    void AddPage(CViewPropertyPage* page);
    // Takes a page out of the sheet (by position or by page); the page itself
    // stays with its owner, hidden and out of the sheet, and may be added
    // again. Taking out the shown page shows the one that takes its place,
    // whether tab changes are allowed or not, and PageChanged tells of it.
    // Nothing for a page or position the sheet does not have.
    void RemovePage(int index);
    void RemovePage(CViewPropertyPage* page);
    int GetPageCount() const { return count(); }
    CViewPropertyPage* GetPage(int index) const;

    // Makes the sheet a child of parent (visible for the default style or a
    // style with WS_VISIBLE) and records its natural size. False without a
    // parent.
    virtual bool Create(QWidget* parent, uint32_t style = kDefaultStyle, uint32_t exStyle = 0);
    bool IsCreated() const { return m_Created; }
    // The size recorded by Create: the room of the largest page and the tab
    // row, and one more tab row that the fit of a sheet of several pages
    // takes off again (see CPropPgFormView::ResizeParentToFit).
    QSize GetCreationSize() const { return m_CreationSize; }
    // The height of the second tab; 0 with fewer than two pages.
    int GetSecondTabHeight() const;

    // Lays tabs and page out again (posted by SetLayoutFlag).
    virtual void RecalcLayout();
    virtual void SetLayoutFlag(int flag);
    int GetLayoutFlag() const { return m_LayoutFlag; }
    virtual void EnableTabChange(bool allowed);
    bool IsTabChangeEnabled() const { return m_TabChangeAllowed; }

    int GetActiveIndex() const { return currentIndex(); }
    // Shows the page whether tab changes are allowed or not (the program's
    // own choice, not the user's).
    void SetActivePage(int index);

signals:
    void PageChanged(int index);

private:
    void OnCurrentChanged(int index);

    int m_LayoutFlag = 0;
    QSize m_CreationSize;
    bool m_TabChangeAllowed = true;
    int m_PreviousPage = 0;
    bool m_Created = false;
    bool m_Removing = false;
};
