#pragma once

// CHTMLBrowserView: the view of an HTML document, a web page inside the main
// window. Its page shows in one of two forms (HtmlPageSurface.h): the web
// engine where it was built in and a display is there, else Qt's rich-text
// browser (runs without a display, under the offscreen platform, on machines
// without the engine). Every address is checked first (CHtmlAddressPolicy);
// a refused one is logged and the page stays where it was.
//
// Its commands (the table in HTMLBrowserView.cpp, ID_HTML_GO_BACK to
// ID_HTML_VIEW_SOURCE, reached from the page's context menu and the main
// window's HTML browse tools): back, forward, stop (only while a page
// loads), refresh and the page's HTML source in a window of its own. Update hint 100 with a text
// navigates to that text. The view tells its document when a page's title
// changes and when a page has loaded.
//
// Its automation object (CHTMLBrowserViewAutomation, "Status") is what its
// pages' scripts reach as their external object, each call by member name
// as a client makes it; GetIDispatch hands it out.
//
// The ITV view (the interactive-TV document's) follows the canvas's current
// frame: each new frame is handled after the present message (as the
// set-current-frame message UWM_SET_CURRENT_FRAME is), and OnShowITVEvent
// goes to the page of the ITV event at that frame, the base page of a
// package (transport B) or the link of a trigger, and has the ITV event
// view show the event. The
// same frame twice in a row navigates once; missing pieces (no canvas, no
// ITV event object, no event at the frame) end the handling quietly.

#include "document/commands/CommandMap.h"
#include "document/ports/TimeView.h"
#include "plugins/html/HtmlAddressPolicy.h"
#include "plugins/html/HtmlPageSurface.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <span>

class CITVEvent;

namespace orvia {
class CDispatchObject;
}

namespace orvia::plugins {

class CHTMLBrowserDoc;
class CHTMLBrowserViewAutomation;

class CHTMLBrowserView : public QWidget, public orvia::ITimeView
{
public:
    // Update hint: navigate to the text.
    static constexpr uint32_t kHintNavigate = 100;
    // The ITV frame before any was shown.
    static constexpr int32_t kNoFrame = -1;

    // The form follows the platform: the rich-text browser under "offscreen"
    // and "minimal" and wherever the web engine is not built in.
    explicit CHTMLBrowserView(QWidget* parent = nullptr);
    ~CHTMLBrowserView() override;
    CHTMLBrowserView(const CHTMLBrowserView&) = delete;
    CHTMLBrowserView& operator=(const CHTMLBrowserView&) = delete;

    // Initial update: the view takes its document.
    void SetDocument(CHTMLBrowserDoc* document) { m_document = document; }
    CHTMLBrowserDoc* GetDocument() const { return m_document; }

    // The ITV view follows the current frame (it is entered into, or taken
    // out of, the canvas's list of time views).
    void SetITV(bool itv);
    bool IsITV() const { return m_itv; }

    // A document's update: hint 100 navigates to `text` (false when
    // refused, or for another hint).
    bool OnUpdate(uint32_t hint, const QString& text);
    // Goes to an address when the rule allows it; false when refused.
    bool Navigate(const QString& address);
    // The address shown now.
    QString CurrentAddress() const;
    // Whether the page shows in the web engine.
    bool UsesWebEngine() const { return m_webEngine; }

    // The command table; false for a command that is not the view's.
    bool OnCommand(uint32_t command);
    bool IsCommandEnabled(uint32_t command) const;

    // The page of the ITV event at `frame` (UWM_SET_CURRENT_FRAME).
    void OnShowITVEvent(int32_t frame);

    // The view's automation object with a new reference (the caller releases it).
    CDispatchObject* GetIDispatch();

    // ITimeView: the current frame, handled after the present message.
    void SetCurrentFrame(bool tracking, int32_t frame) override;
    void PostCurrentFrame(bool tracking, int32_t frame) override;

private:
    using CommandMap = orvia::cmd::CommandMap<CHTMLBrowserView>;
    static std::span<const CommandMap::CommandRow> CommandRows();

    void MakeSurface();
    void AddCommandActions();
    void PostShowITVEvent(int32_t frame);
    // A page's script set `member` of its external object to `value`: the
    // view's automation object is called by name; a member it lacks is logged.
    void OnExternalSet(const QString& member, const QString& value);
    // The event at `frame` of the canvas's ITV event object; null when any
    // piece is missing.
    static CITVEvent* FindCanvasITVEvent(int32_t frame);

    void OnGoBack();
    void OnGoForward();
    void OnStop();
    void OnRefresh();
    void OnViewSource();

    CHTMLBrowserDoc* m_document = nullptr;
    // Made with the view, released (and told the view is gone) with it.
    CHTMLBrowserViewAutomation* m_automation;
    std::unique_ptr<IHtmlPageSurface> m_surface;
    bool m_webEngine = false;
    bool m_itv = false;
    bool m_inTimeViews = false;
    int32_t m_lastITVFrame = kNoFrame;
};

} // namespace orvia::plugins
