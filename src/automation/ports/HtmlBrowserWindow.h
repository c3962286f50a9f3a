#pragma once

// IHtmlBrowserWindow: the HTML view as the root object's ShowInBrowser
// reaches it: the application's shared HTML document (opened, with its view,
// when there is none) goes to an address, the main window's address box
// shows it, and the document's window comes to the top. Addresses the view
// does not open (schemes other than http and https, files outside the asset
// folders) are refused there and logged.
//
// Implemented by: the HTML view's document template
// (src/plugins/html/HTMLBrowserTemplate.h). Without it ShowInBrowser logs
// that the HTML view is missing and opens nothing.

#include "platform/services/ServiceSlot.h"

#include <QString>

namespace orvia::automation {

class IHtmlBrowserWindow
{
public:
    virtual ~IHtmlBrowserWindow() = default;
    // Shows `url` in the shared HTML document's window; false when nothing
    // was opened (the address refused, or no window to open it in).
    virtual bool ShowInBrowser(const QString& url) = 0;
};

inline IHtmlBrowserWindow* HtmlBrowserWindow()
{
    return Service<IHtmlBrowserWindow>();
}

} // namespace orvia::automation
