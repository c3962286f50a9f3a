#pragma once

// IHtmlPageSurface: the widget an HTML view shows its pages in, in one of two
// forms: the web engine (HtmlWebSurface.h, where Qt WebEngine was found and a
// display is there) or Qt's rich-text browser (HtmlTextSurface.h: runs
// without a display, and on machines without the web engine). The view
// checks every address before it hands it over; a surface asks the view
// again, through `allow`, for every address a page takes it to by itself
// (links, redirects, the resources of a page).
//
// HtmlPageEvents: what a surface tells its view, each on the user-interface
// thread.

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace orvia::plugins {

struct HtmlPageEvents
{
    // Whether the page may go to (or load) an address it reached by itself.
    std::function<bool(const QUrl& url)> allow;
    // A link the surface did not follow itself (the view goes there by its
    // own road, so that its rules apply).
    std::function<void(const QUrl& url)> linkClicked;
    // The page's title changed.
    std::function<void(const QString& title)> titleChanged;
    // A page finished loading at this address.
    std::function<void(const QUrl& url)> navigated;
    // The page's script set a member of its external object, the view's
    // automation object (HtmlExternalCall.h).
    std::function<void(const QString& member, const QString& value)> external;
};

class IHtmlPageSurface
{
public:
    virtual ~IHtmlPageSurface() = default;

    virtual QWidget* Widget() = 0;
    // Goes to an address the view has checked.
    virtual void Load(const QUrl& url) = 0;
    virtual void Back() = 0;
    virtual void Forward() = 0;
    virtual void Stop() = 0;
    virtual void Reload() = 0;
    // Whether a page is loading.
    virtual bool IsBusy() const = 0;
    // The address shown (about:blank before the first page).
    virtual QUrl Address() const = 0;
    virtual QString Title() const = 0;
    // Hands the page's HTML text to `done` (at once or later).
    virtual void PageSource(std::function<void(const QString& html)> done) = 0;
};

} // namespace orvia::plugins
