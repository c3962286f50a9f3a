#pragma once

// CTabDialog: one page of a CTabDialogCtrl, a child widget made when the
// control creates its pages (CreatePage) and laid out by its own
// OnTabSize whenever it is resized. The template update pages are tab
// dialogs; their owner view is the window that holds the tab control.

#include <QWidget>

namespace orvia::xmltemplates {

class CTabDialog : public QWidget
{
public:
    explicit CTabDialog(int templateId) : m_nTemplateID(templateId) {}

    int GetTemplateId() const { return m_nTemplateID; }
    QWidget* GetOwnerView() const { return m_pOwnerView; }
    void SetOwnerView(QWidget* view) { m_pOwnerView = view; }

    // Makes the page's controls as a child of `parent` (the tab control);
    // the page stays hidden. False when it could not be made.
    virtual bool CreatePage(QWidget* parent);

protected:
    // The page's controls are made (once, from CreatePage).
    virtual void OnInitDialog() {}
    // The page was resized to cx by cy.
    virtual void OnTabSize(int cx, int cy)
    {
        (void)cx;
        (void)cy;
    }
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_nTemplateID;
    QWidget* m_pOwnerView = nullptr;
    bool m_created = false;
};

} // namespace orvia::xmltemplates
