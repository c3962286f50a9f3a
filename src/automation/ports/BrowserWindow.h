#pragma once

// IBrowserWindow: the open asset browser window as the root object reaches
// it: the data sources its document's font and message lists show, the
// main frame's default data sources, the "New browser" command and the
// switch of either list to another data source.
//
// Implemented by: src/assetbrowser/frame/BrowserWindowList.h, installed at start-up.
// Without it there is no browser window: its names read empty and
// OpenBrowser answers FALSE.

#include "platform/services/ServiceSlot.h"

#include <QString>

namespace orvia::automation {

class IBrowserWindow
{
public:
    virtual ~IBrowserWindow() = default;
    // Forgets the window the main frame found last, so that the next
    // question looks the browser window up afresh.
    virtual void ForgetCachedWindow() = 0;
    // Whether a browser window with a document is open.
    virtual bool HasDocument() const = 0;
    // The data source names of the open document's font and message lists
    // (empty without one).
    virtual QString FontDataSource() const = 0;
    virtual QString MessageDataSource() const = 0;
    // The main frame's default font and message data sources.
    virtual QString DefaultFontDataSource() const = 0;
    virtual QString DefaultMessageDataSource() const = 0;
    // Routes the application's "New browser" command; false when no
    // command handler took it.
    virtual bool RunNewBrowserCommand() = 0;
    // Switches the open browser's font or message list to a data source.
    virtual void SetFontDataSource(const QString& dataSource) = 0;
    virtual void SetMessageDataSource(const QString& dataSource) = 0;
};

inline IBrowserWindow* BrowserWindow()
{
    return Service<IBrowserWindow>();
}

} // namespace orvia::automation
