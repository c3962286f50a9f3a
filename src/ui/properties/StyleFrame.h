#pragma once

// CStyleFrame: the child window "Properties" of the main window's
// child-window area. It holds the style document and its one view (the
// properties view); closing it only hides it, so the pages keep their
// state. The main window places it (CMainFrameWnd::AddPropertySheet).
//
// User-interface thread only.

#include <QMdiSubWindow>

#include <memory>

class CStyleDoc;
class CStyleView;
class CTimelineDoc;

class CStyleFrame : public QMdiSubWindow
{
public:
    explicit CStyleFrame(CTimelineDoc* canvas, QWidget* parent = nullptr);
    ~CStyleFrame() override;

    CStyleView* View() const { return m_view; }
    CStyleDoc& Document() const { return *m_document; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<CStyleDoc> m_document;
    CStyleView* m_view = nullptr;
};
