#pragma once

// CHTMLBrowserDoc: an HTML document of the main window: one view
// (CHTMLBrowserView) in its frame, and whether it is the interactive-TV
// document, whose view follows the ITV events as they play and whose title
// reads "ITV - " before the page's.
//
// Its saved view lives in profile section "HtmlView%d" (n the view's number
// at the last save): "XPos", "YPos", "Width", "Height" (the frame's window
// rectangle in screen coordinates, each 100 when missing), "IsITV" (0 or 1)
// and "URL" (the address shown, empty for none). RestoreView reads them back,
// places the frame there (in the main window's child-window area) without
// raising it, shows it and goes to the address.

#include <QMdiSubWindow>
#include <QPointer>
#include <QString>

#include <cstdint>

class QMdiSubWindow;

namespace orvia::plugins {

class CHTMLBrowserTemplate;
class CHTMLBrowserView;

class CHTMLBrowserDoc
{
public:
    // The place and size of a saved view whose keys are missing.
    static constexpr int32_t kDefaultPlace = 100;

    explicit CHTMLBrowserDoc(CHTMLBrowserTemplate& owner) : m_owner(owner) {}

    // The view in its frame (set once, as the template opens the document).
    void AttachView(CHTMLBrowserView* view, QMdiSubWindow* frame);
    // The document's view; null once its frame is gone.
    CHTMLBrowserView* GetView() const;
    QMdiSubWindow* GetFrame() const { return m_frame; }

    // Takes the address as the title and sends update hint 100 with it to
    // the view; false when the view did not go there (refused, or no view).
    bool NavigateTo(const QString& address);
    // The title, "ITV - " before it for the ITV document; the frame shows it.
    void SetDocTitle(const QString& title);
    const QString& GetTitle() const { return m_title; }

    // The ITV document's view follows the ITV events (CHTMLBrowserView::SetITV).
    void SetITV(bool itv);
    bool IsITV() const { return m_itv; }
    // The application's shared document, the one ShowInBrowser uses.
    void SetShared(bool shared) { m_shared = shared; }
    bool IsShared() const { return m_shared; }

    void RestoreView(int32_t index);
    // False (nothing written) without a view.
    bool SaveView(int32_t index) const;
    static QString SectionName(int32_t index);

    // From the view: the page's title changed; a page has loaded.
    void OnTitleChange(const QString& pageTitle);
    void OnNavigateComplete(const QString& address);

private:
    CHTMLBrowserTemplate& m_owner;
    QPointer<CHTMLBrowserView> m_view;
    QPointer<QMdiSubWindow> m_frame;
    QString m_title;
    bool m_itv = false;
    bool m_shared = false;
};

} // namespace orvia::plugins
