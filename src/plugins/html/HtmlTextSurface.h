#pragma once

// CHtmlTextSurface: the HTML view's page widget over Qt's rich-text browser,
// for runs without a display and machines without the web engine. It shows
// local pages (HTML 4 and simple CSS, images beside the page); a web
// address is not fetched: the surface shows a short page naming it. Every
// resource a page loads is checked through the view first, and links are
// handed back to the view instead of being followed here.

#include "plugins/html/HtmlPageSurface.h"

#include <QTextBrowser>

namespace orvia::plugins {

class CHtmlTextSurface : public QTextBrowser, public IHtmlPageSurface
{
public:
    explicit CHtmlTextSurface(HtmlPageEvents events, QWidget* parent = nullptr);

    QWidget* Widget() override { return this; }
    void Load(const QUrl& url) override;
    void Back() override;
    void Forward() override;
    void Stop() override {}
    void Reload() override;
    bool IsBusy() const override { return false; }
    QUrl Address() const override { return m_address; }
    QString Title() const override { return m_title; }
    void PageSource(std::function<void(const QString& html)> done) override;

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void ShowWebAddress(const QUrl& url);
    void Shown(const QUrl& url, const QString& title);

    HtmlPageEvents m_events;
    QUrl m_address;
    QString m_title;
    // The text of the page shown, as it was read.
    QString m_sourceText;
    // Inside Load: the browser's own report of the new page is not passed on.
    bool m_inLoad = false;
};

} // namespace orvia::plugins
