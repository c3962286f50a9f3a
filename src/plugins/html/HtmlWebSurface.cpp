#include "plugins/html/HtmlWebSurface.h"

#ifdef ORVIA_HAVE_WEBENGINE

#include "plugins/html/HtmlAddressPolicy.h"
#include "plugins/html/HtmlWebPage.h"

#include <utility>

namespace orvia::plugins {

CHtmlWebSurface::CHtmlWebSurface(HtmlPageEvents events, QWidget* parent)
    : QWebEngineView(parent), m_events(std::move(events))
{
    setPage(new CHtmlWebPage(m_events.allow, m_events.external, this));
    connect(this, &QWebEngineView::loadStarted, this, [this] { m_busy = true; });
    connect(this, &QWebEngineView::loadFinished, this, [this](bool) {
        m_busy = false;
        if (m_events.navigated)
            m_events.navigated(url());
    });
    connect(this, &QWebEngineView::titleChanged, this, [this](const QString& text) {
        if (m_events.titleChanged)
            m_events.titleChanged(text);
    });
}

void CHtmlWebSurface::Load(const QUrl& url)
{
    load(url.isEmpty() ? CHtmlAddressPolicy::BlankPage() : url);
}

QUrl CHtmlWebSurface::Address() const
{
    const QUrl shown = url();
    return shown.isEmpty() ? CHtmlAddressPolicy::BlankPage() : shown;
}

void CHtmlWebSurface::PageSource(std::function<void(const QString& html)> done)
{
    if (!done)
        return;
    page()->toHtml([done = std::move(done)](const QString& html) { done(html); });
}

} // namespace orvia::plugins

#endif // ORVIA_HAVE_WEBENGINE
