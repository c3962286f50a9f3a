// The root object's asset browser window members: the data sources the
// open browser shows, and the browser opened on a data source.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/ports/BrowserWindow.h"
#include "automation/ports/RootObjectHost.h"

namespace orvia::automation {

namespace {

// The browser window, or null without a main window or browser.
IBrowserWindow* OpenBrowserWindow()
{
    const IRootObjectHost* host = RootObjectHost();
    if (!host || !host->MainFrameExists())
        return nullptr;
    return BrowserWindow();
}

// Whether the open browser's document shows the data sources asked for: a
// name for both lists, or the main frame's defaults.
bool BrowserShows(const IBrowserWindow& window, const QString& dataSource)
{
    if (!window.HasDocument())
        return false;
    if (dataSource.isEmpty())
        return window.FontDataSource() == window.DefaultFontDataSource() &&
               window.MessageDataSource() == window.DefaultMessageDataSource();
    return window.FontDataSource() == dataSource && window.MessageDataSource() == dataSource;
}

} // namespace

QString COrviaObject::FontBrowser()
{
    return RunMember(this, "COrviaObject::GetFontBrowser", EntryLine("COrviaObject::GetFontBrowser", this), [] {
        const IBrowserWindow* window = OpenBrowserWindow();
        return window && window->HasDocument() ? window->FontDataSource() : QString();
    });
}

QString COrviaObject::MessageBrowser()
{
    return RunMember(this, "COrviaObject::GetMessageBrowser", EntryLine("COrviaObject::GetMessageBrowser", this), [] {
        const IBrowserWindow* window = OpenBrowserWindow();
        return window && window->HasDocument() ? window->MessageDataSource() : QString();
    });
}

bool COrviaObject::OpenBrowser(const Variant& dataSource)
{
    Variant plain;
    dataSource.CopyDeref(&plain);
    const QString name = plain.Type() == VT_BSTR ? plain.String() : QString();
    return RunMember(this, "COrviaObject::OpenBrowser",
                     EntryLine("COrviaObject::OpenBrowser", this, QStringLiteral(",varDSN=\"") + name + QStringLiteral("\"")),
                     [&] {
                         IBrowserWindow* window = OpenBrowserWindow();
                         if (!window)
                             return false;
                         window->ForgetCachedWindow();
                         if (BrowserShows(*window, name))
                             return true;
                         if (!window->RunNewBrowserCommand() || !window->HasDocument())
                             return false;
                         if (!name.isEmpty()) {
                             if (window->FontDataSource() != name)
                                 window->SetFontDataSource(name);
                             if (window->MessageDataSource() != name)
                                 window->SetMessageDataSource(name);
                         }
                         return true;
                     });
}

} // namespace orvia::automation
