// The root object's HTML view member: a page shown in the shared HTML
// document's window inside the main window.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/ports/HtmlBrowserWindow.h"
#include "platform/log/Logger.h"

namespace orvia::automation {

void COrviaObject::ShowInBrowser(const QString& url)
{
    RunMember(this, "COrviaObject::ShowInBrowser",
              EntryLine("COrviaObject::ShowInBrowser", this, QStringLiteral(",url=\"") + url + QStringLiteral("\"")),
              [&] {
                  IHtmlBrowserWindow* window = HtmlBrowserWindow();
                  if (!window) {
                      // No main window (a run without a display) or no HTML view.
                      CLogger::Instance().Log(7, "KOVA", "COrviaObject::ShowInBrowser: no HTML view to show %s",
                                              url.toUtf8().constData());
                      return;
                  }
                  window->ShowInBrowser(url);
              });
}

} // namespace orvia::automation
