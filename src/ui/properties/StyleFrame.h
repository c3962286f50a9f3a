#pragma once

// CStyleFrame: the child window "Properties" of the main window's
// child-window area. It holds the style document and its one view (the
// properties view); closing it only hides it, so the pages keep their
// state. The main window places it (CMainFrameWnd::AddPropertySheet).
// It is the program's style editor (IStyleEditor): its view's current
// style (the playout page) is what the canvas document hands out when no
// style view is attached to it.
//
// User-interface thread only.

#include "document/ports/StyleEditor.h"

#include <QMdiSubWindow>

#include <memory>

class CStyleDoc;
class CStyleView;
class CTimelineDoc;

class CStyleFrame : public QMdiSubWindow, public orvia::IStyleEditor
{
public:
    explicit CStyleFrame(CTimelineDoc* canvas, QWidget* parent = nullptr);
    ~CStyleFrame() override;

    CStyleView* View() const { return m_view; }
    CStyleDoc& Document() const { return *m_document; }

    // ---- orvia::IStyleEditor ----
    orvia::ICurrentStyle* GetCurrentStyle() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<CStyleDoc> m_document;
    CStyleView* m_view = nullptr;
};
