#pragma once
// The base of every page shown in a CViewPropertySheet. Its tab text is the
// caption of its dialog id in the language library; its objectName is the
// id. Derived pages lay their controls out in a Qt layout on the page.
#include <QRect>
#include <QWidget>

class CViewPropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit CViewPropertyPage(int dialogId, QWidget* parent = nullptr);

    int GetDialogId() const { return m_DialogId; }

    // Exchanges nothing; derived pages call it before their own exchanges.
    virtual void DoDataExchange(bool saveAndValidate);
    // 0, 0 and the page's natural size (its layout's), in pixels.
    virtual void GetPageRect(QRect* out) const;
    // Enables or disables every control of the page, in child order.
    virtual void EnablePage(bool enable);
    virtual bool IsPageEnabled() const { return m_PageEnabled; }

private:
    int m_DialogId;
    bool m_PageEnabled = true;
};
