#pragma once

// CTemplateUpdateAllObjsView: the "Template Update" window (Alt+T) of the
// canvas document: four pages under a tab strip ("Text", "Images", "Media",
// "3D Objects"), and "&Apply", "OK", "Cancel" and "Execute Embedded Macro"
// below. Apply hands every page's edits to the scene in tab order, then the
// document's template-update step runs (the scene's embedded macro only
// with the box ticked; the box is kept in the settings, "Template Update",
// "Execute Embedded Macro", off unless set). OK applies and closes; Cancel
// closes. The pages collect whenever the window gains the focus; the first
// page with rows is shown, the last one when all are empty.
//
// The document's template-update view (orvia::ITemplateUpdateView).

#include "document/ports/TemplateUpdateView.h"

#include <QWidget>

#include <functional>

class CTimelineDoc;
class QCheckBox;
class QKeyEvent;
class QPushButton;

namespace orvia::xmltemplates {

class CTabDialogCtrl;
class CUpdateAdjustingDiag;

class CTemplateUpdateAllObjsView : public QWidget, public orvia::ITemplateUpdateView
{
public:
    static constexpr int kPageCount = 4;
    static constexpr const char* kTitle = "Template Update";
    // The strip of tab images (one 26 x 16 image per tab, in tab order) and
    // the window's icon, by resource number.
    static constexpr int kTabImages = 237;
    static constexpr int kTabImageWidth = 26;
    static constexpr int kTabImageHeight = 16;
    static constexpr int kWindowIcon = 145;
    static constexpr const char* kMacroSetting = "Execute Embedded Macro";

    explicit CTemplateUpdateAllObjsView(CTimelineDoc& document, QWidget* parent = nullptr);
    ~CTemplateUpdateAllObjsView() override;

    // Makes the pages (the first one shown).
    void OnInitialUpdate();
    // The window gained the focus: the current page collects; while it is
    // empty the next tab is shown and collects.
    void OnSetFocus();
    void Apply();
    void OnOK();
    void OnCancel();
    bool IsCurrentPageBusy() const;
    // Ctrl+Tab shows the next tab (after the last, the first); true when
    // the key was that and the window is shown.
    bool NextPageOnCtrlTab(const QKeyEvent& key);
    // What closing the window does (its frame closes, posted).
    void SetCloseRequest(std::function<void()> close) { m_close = std::move(close); }

    CTabDialogCtrl& Tabs() const { return *m_tabs; }
    CUpdateAdjustingDiag* Page(int index) const;
    QPushButton* ApplyButton() const { return m_apply; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    QCheckBox* MacroBox() const { return m_macro; }
    CTimelineDoc& Document() const { return m_document; }

    // ---- orvia::ITemplateUpdateView ----
    void OnUpdate(orvia::IDocumentView* sender, uint32_t hint, void* object) override;
    void ResumeAfterCanvasClosed() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutControls(int cx, int cy);
    void ShowTabImages();

    CTimelineDoc& m_document;
    CTabDialogCtrl* m_tabs;
    QPushButton* m_apply;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QCheckBox* m_macro;
    std::function<void()> m_close;
};

} // namespace orvia::xmltemplates
