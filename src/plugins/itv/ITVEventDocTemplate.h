#pragma once

// CITVEventDocTemplate: how the ITV event control opens: its document with
// one view in a frame of the main window's window area, placed there by
// the main window's layout "ITV Event". The main window's "ITV Event
// Window" command shows the open document's window (restored when
// minimised, brought to the top), or opens a new one; the main window
// stores every view's frame under the one layout name (IItvEventWindows).
// User-interface thread only.

#include "ui/ports/ItvEventWindows.h"

#include <QMdiArea>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QMdiSubWindow;

namespace orvia::plugins {

class CITVEventDoc;
class CITVEventView;

class CITVEventDocTemplate : public ui::IItvEventWindows
{
public:
    // Places a new frame in the window area by its stored layout.
    using FramePlacement = std::function<void(QMdiSubWindow*)>;

    CITVEventDocTemplate();
    ~CITVEventDocTemplate() override;
    CITVEventDocTemplate(const CITVEventDocTemplate&) = delete;
    CITVEventDocTemplate& operator=(const CITVEventDocTemplate&) = delete;

    // The window area the documents open in (the main window's); none:
    // nothing opens.
    void SetFrameArea(QMdiArea* area) { m_area = area; }
    void SetFramePlacement(FramePlacement placement) { m_placement = std::move(placement); }

    // The main window's command: the open document's window shown, else a
    // new document opened. False when neither could be.
    bool OnItvEventWindow();
    // A new document with its view in a visible frame; null without an area.
    CITVEventDoc* OpenDocument();
    // The first open document (one with a view still open), or null.
    CITVEventDoc* GetDocument();
    // Its first view, or null: the view that shows the events that play.
    CITVEventView* GetFirstView();
    // Shows the frame of the document's first view (restored when
    // minimised) at the top. False without a document or view.
    bool ShowWindow();
    // Hides that frame (the command shows it again).
    void HideWindow();

    std::vector<QMdiSubWindow*> EventFrames() override;

private:
    void DropClosedDocuments();

    QPointer<QMdiArea> m_area;
    FramePlacement m_placement;
    std::vector<std::unique_ptr<CITVEventDoc>> m_documents;
};

} // namespace orvia::plugins
