#pragma once

// CHtmlWebSurface: the HTML view's page widget over Qt WebEngine, used when
// the engine was found at build time and the program has a display (never
// under the offscreen platform). Its page checks every navigation through
// the view (HtmlWebPage.h); windows a page asks for are not opened.

#ifdef ORVIA_HAVE_WEBENGINE

#include "plugins/html/HtmlPageSurface.h"

#include <QWebEngineView>

namespace orvia::plugins {

class CHtmlWebSurface : public QWebEngineView, public IHtmlPageSurface
{
public:
    explicit CHtmlWebSurface(HtmlPageEvents events, QWidget* parent = nullptr);

    QWidget* Widget() override { return this; }
    void Load(const QUrl& url) override;
    void Back() override { back(); }
    void Forward() override { forward(); }
    void Stop() override { stop(); }
    void Reload() override { reload(); }
    bool IsBusy() const override { return m_busy; }
    QUrl Address() const override;
    QString Title() const override { return title(); }
    void PageSource(std::function<void(const QString& html)> done) override;

private:
    HtmlPageEvents m_events;
    bool m_busy = false;
};

} // namespace orvia::plugins

#endif // ORVIA_HAVE_WEBENGINE
