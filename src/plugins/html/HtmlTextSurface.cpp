#include "plugins/html/HtmlTextSurface.h"

#include "plugins/html/HtmlAddressPolicy.h"
#include "plugins/html/HtmlExternalCall.h"

#include <QTextDocument>

#include <utility>

namespace orvia::plugins {

CHtmlTextSurface::CHtmlTextSurface(HtmlPageEvents events, QWidget* parent)
    : QTextBrowser(parent), m_events(std::move(events)), m_address(CHtmlAddressPolicy::BlankPage())
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        HtmlExternalCall call;
        if (ParseExternalLink(link, &call)) {
            if (m_events.external)
                m_events.external(call.member, call.value);
            return;
        }
        const QUrl target = m_address.resolved(link);
        if (m_events.linkClicked)
            m_events.linkClicked(target);
    });
    // Back and forward through the browser's own history of local pages.
    connect(this, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        if (!m_inLoad && url.isLocalFile())
            Shown(url, documentTitle());
    });
}

void CHtmlTextSurface::Load(const QUrl& url)
{
    if (url == CHtmlAddressPolicy::BlankPage() || url.isEmpty()) {
        clear();
        m_sourceText.clear();
        Shown(CHtmlAddressPolicy::BlankPage(), QString());
        return;
    }
    if (url.isLocalFile()) {
        m_inLoad = true;
        // The same page again is read again.
        if (source() == url)
            reload();
        else
            setSource(url, QTextDocument::HtmlResource);
        m_inLoad = false;
        Shown(url, documentTitle());
        return;
    }
    ShowWebAddress(url);
}

void CHtmlTextSurface::Back()
{
    if (isBackwardAvailable())
        backward();
}

void CHtmlTextSurface::Forward()
{
    if (isForwardAvailable())
        forward();
}

void CHtmlTextSurface::Reload()
{
    if (!m_address.isLocalFile())
        return;
    m_inLoad = true;
    reload();
    m_inLoad = false;
    Shown(m_address, documentTitle());
}

void CHtmlTextSurface::PageSource(std::function<void(const QString& html)> done)
{
    if (done)
        done(m_sourceText);
}

QVariant CHtmlTextSurface::loadResource(int type, const QUrl& name)
{
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    if (!m_events.allow || !m_events.allow(url))
        return {};
    QVariant loaded = QTextBrowser::loadResource(type, url);
    if (type == QTextDocument::HtmlResource) {
        m_sourceText = loaded.typeId() == QMetaType::QByteArray ? QString::fromUtf8(loaded.toByteArray())
                                                                 : loaded.toString();
    }
    return loaded;
}

void CHtmlTextSurface::ShowWebAddress(const QUrl& url)
{
    const QString shown = url.toDisplayString().toHtmlEscaped();
    m_sourceText = QStringLiteral("<html><head><title>%1</title></head><body><p>%1</p>"
                                  "<p>Web pages open where the web engine is installed.</p></body></html>")
                       .arg(shown);
    setHtml(m_sourceText);
    Shown(url, url.toDisplayString());
}

void CHtmlTextSurface::Shown(const QUrl& url, const QString& title)
{
    m_address = url;
    m_title = title;
    if (m_events.titleChanged)
        m_events.titleChanged(m_title);
    if (m_events.navigated)
        m_events.navigated(url);
}

} // namespace orvia::plugins
