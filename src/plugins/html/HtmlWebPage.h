#pragma once

// CHtmlWebPage: the web engine's page of an HTML view. Every navigation the
// page makes (a link, a form, a redirect, a script, a frame inside the page)
// is checked through the view's rule before the engine goes there.
// Compiled where Qt WebEngine was found (ORVIA_HAVE_WEBENGINE).

#ifdef ORVIA_HAVE_WEBENGINE

#include <QWebEnginePage>

#include <functional>

namespace orvia::plugins {

class CHtmlWebPage : public QWebEnginePage
{
public:
    CHtmlWebPage(std::function<bool(const QUrl& url)> allow, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    std::function<bool(const QUrl& url)> m_allow;
};

} // namespace orvia::plugins

#endif // ORVIA_HAVE_WEBENGINE
