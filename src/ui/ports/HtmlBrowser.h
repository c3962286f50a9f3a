#pragma once

// IHtmlBrowser: the HTML browser views as the main window's "HTML Browse
// Tools" reach them: choosing an address in the address box, or pressing
// Enter in it, has the active child window's HTML browser view go there
// (the box is enabled only while that child is an HTML browser view); the
// bar's back, forward, stop, refresh and view-source buttons run on that
// view, enabled as the view's own commands are;
// the Window menu's item opens the browser's window; the save-all of the window layouts has the views store themselves.
//
// A service of the HTML view; without it (a tool without the plug-in layer)
// no child window is an HTML browser view and the address box only keeps
// its list.
//
// Implemented by: the HTML view's document template
// (src/plugins/html/HTMLBrowserTemplate.h)

#include <QString>

#include <cstdint>

class QMdiSubWindow;

namespace orvia::ui {

class IHtmlBrowser
{
public:
    virtual ~IHtmlBrowser() = default;
    // When `activeChild` holds an HTML browser view, it navigates to `url`
    // and the answer is true; false otherwise (also for no child).
    virtual bool Navigate(QMdiSubWindow* activeChild, const QString& url) = 0;
    // The main window's save-all: each open HTML browser view stores its
    // state under its index (numbered from 0 in order); the number of views
    // stored.
    virtual int32_t SaveViews() = 0;
    // The main window's "HTML Browser" item: the browser's document (opened
    // on "about:" when there is none) with its frame restored and on top;
    // false when none could be had. The item is checked while that frame
    // exists, shows and is not minimised. (An implementation without a
    // browser document keeps these answers.)
    virtual bool OpenBrowserWindow() { return false; }
    virtual bool IsBrowserWindowShown() const { return false; }
    // The HTML browse tools' buttons (ID_HTML_GO_BACK to ID_HTML_VIEW_SOURCE)
    // on the HTML browser view `child` holds: whether the view would carry
    // `command` out now (stop only while a page loads; the address box is
    // enabled with "View HTML Source"), and carrying it out. Both false for
    // no child, a child without such a view, or a command not enabled.
    virtual bool IsViewCommandEnabled(const QMdiSubWindow* /*child*/, uint32_t /*command*/) const { return false; }
    virtual bool RunViewCommand(QMdiSubWindow* /*child*/, uint32_t /*command*/) { return false; }
};

} // namespace orvia::ui
