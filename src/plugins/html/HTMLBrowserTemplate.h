#pragma once

// CHTMLBrowserTemplate: the HTML document type of the main window (document
// template 701, files ".htm" and ".html"): it opens HTML documents, each with
// its view in a frame of the main window's child-window area, keeps them
// while their frames live, and answers for them:
//
//   - the main window's address box, HTML bar buttons and save-all
//     (ui::IHtmlBrowser): the active child's view goes to an address or
//     runs a button's command; every open view stores itself under its
//     number ("HtmlView%d", counted from 0);
//   - the root object's ShowInBrowser (automation::IHtmlBrowserWindow): the
//     shared document (opened on "about:" when there is none) goes to the
//     address, the address box shows it and the frame comes to the top;
//   - the application: a page opened by name, and the views saved at the
//     last exit restored at start-up.
//
// Every page a view has loaded shows in the main window's address box.
// Without a main window (a run without a display) nothing opens.

#include "automation/ports/HtmlBrowserWindow.h"
#include "ui/ports/HtmlBrowser.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CMainFrameWnd;
class QMdiArea;

namespace orvia::plugins {

class CHTMLBrowserDoc;
class CHTMLBrowserView;

class CHTMLBrowserTemplate : public ui::IHtmlBrowser, public automation::IHtmlBrowserWindow
{
public:
    static constexpr int32_t kResourceId = 701;

    CHTMLBrowserTemplate();
    ~CHTMLBrowserTemplate() override;
    CHTMLBrowserTemplate(const CHTMLBrowserTemplate&) = delete;
    CHTMLBrowserTemplate& operator=(const CHTMLBrowserTemplate&) = delete;

    // The main window whose child-window area the documents open in.
    void SetMainWindow(CMainFrameWnd* window);
    QMdiArea* FrameArea() const;

    // A new document with its view, shown; a path (or address) is opened in
    // it. Null without a main window, or when the address is refused
    // (CHtmlAddressPolicy, logged).
    CHTMLBrowserDoc* OpenDocumentFile(const QString& path);
    // The shared document; with `create` one is opened on "about:" when
    // there is none.
    CHTMLBrowserDoc* GetHtmlDoc(bool create);
    // The ITV document (the one that follows the interactive-TV events);
    // with `create` one is opened on "about:" and marked as such when none
    // is open.
    CHTMLBrowserDoc* GetITVDoc(bool create);
    // A playing ITV event's page: the ITV document (found or opened) goes to
    // it, the address box shows it and its frame comes to the top; false
    // when no document could be had or the address is refused.
    bool ShowITVPage(const QString& url);
    // Opens `count` documents, each restoring the saved view of its number.
    void RestoreViews(int32_t count);
    // The documents open now, in the order they were opened.
    std::vector<CHTMLBrowserDoc*> Documents() const;

    // The main window's address box shows the address.
    void ShowAddress(const QString& address);

    // ui::IHtmlBrowser
    bool Navigate(QMdiSubWindow* activeChild, const QString& url) override;
    int32_t SaveViews() override;
    bool OpenBrowserWindow() override;
    bool IsBrowserWindowShown() const override;
    bool IsViewCommandEnabled(const QMdiSubWindow* child, uint32_t command) const override;
    bool RunViewCommand(QMdiSubWindow* child, uint32_t command) override;
    // automation::IHtmlBrowserWindow
    bool ShowInBrowser(const QString& url) override;

private:
    // The main window while it lives, else null.
    CMainFrameWnd* MainWindow() const;
    // The view of the document whose frame is `child`; null for none.
    CHTMLBrowserView* ViewOf(const QMdiSubWindow* child) const;
    QSize CanvasSize() const;
    void Forget(const CHTMLBrowserDoc* document);
    // The document goes to `url`, the address box shows it, its frame is
    // brought to the top.
    bool ShowDocumentAt(CHTMLBrowserDoc* document, const QString& url);

    CMainFrameWnd* m_mainWindow = nullptr;
    QPointer<QObject> m_mainWindowAlive;
    std::vector<std::unique_ptr<CHTMLBrowserDoc>> m_documents;
    // Lives as long as the template: frames that go later tell nobody.
    QObject m_frameWatch;
};

} // namespace orvia::plugins
