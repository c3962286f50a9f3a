#pragma once

// CHtmlWebPage: the web engine's page of an HTML view. Every navigation the
// page makes (a link, a form, a redirect, a script, a frame inside the page)
// is checked through the view's rule before the engine goes there. Its
// scripts reach the view's automation object as their external object.
// Compiled where Qt WebEngine was found (ORVIA_HAVE_WEBENGINE).

#ifdef ORVIA_HAVE_WEBENGINE

#include <QWebEnginePage>

#include <functional>

namespace orvia::plugins {

class CHtmlWebPage : public QWebEnginePage
{
public:
    using ExternalSet = std::function<void(const QString& member, const QString& value)>;

    // Every page gets the view's external object (HtmlExternalCall.h); what
    // its scripts set of it goes to `external`.
    CHtmlWebPage(std::function<bool(const QUrl& url)> allow, ExternalSet external, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;

private:
    std::function<bool(const QUrl& url)> m_allow;
    ExternalSet m_external;
};

} // namespace orvia::plugins

#endif // ORVIA_HAVE_WEBENGINE
