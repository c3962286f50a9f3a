#include "plugins/html/HTMLBrowserTemplate.h"

#include "platform/log/Logger.h"
#include "plugins/html/HTMLBrowserDoc.h"
#include "plugins/html/HTMLBrowserFrame.h"
#include "plugins/html/HTMLBrowserView.h"
#include "plugins/html/HtmlAddressPolicy.h"
#include "ui/MainFrameWnd.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace orvia::plugins {

namespace {

const QString kBlankAddress = QStringLiteral("about:");

} // namespace

CHTMLBrowserTemplate::CHTMLBrowserTemplate() = default;

void CHTMLBrowserTemplate::SetMainWindow(CMainFrameWnd* window)
{
    m_mainWindow = window;
    m_mainWindowAlive = window;
}

CMainFrameWnd* CHTMLBrowserTemplate::MainWindow() const
{
    return m_mainWindowAlive ? m_mainWindow : nullptr;
}

CHTMLBrowserTemplate::~CHTMLBrowserTemplate()
{
    // The frames go first: their views speak to their documents. Each frame
    // that goes takes its document out of the list.
    std::vector<QPointer<QMdiSubWindow>> frames;
    for (const std::unique_ptr<CHTMLBrowserDoc>& document : m_documents)
        frames.emplace_back(document->GetFrame());
    for (const QPointer<QMdiSubWindow>& frame : frames)
        delete frame.data();
}

QMdiArea* CHTMLBrowserTemplate::FrameArea() const
{
    CMainFrameWnd* window = MainWindow();
    return window ? window->findChild<QMdiArea*>() : nullptr;
}

QSize CHTMLBrowserTemplate::CanvasSize() const
{
    CMainFrameWnd* window = MainWindow();
    return window ? window->GetCanvasSize() : QSize();
}

CHTMLBrowserDoc* CHTMLBrowserTemplate::OpenDocumentFile(const QString& path)
{
    QMdiArea* area = FrameArea();
    if (!area) {
        CLogger::Instance().Log(7, "Main", "No main window to open an HTML document in");
        return nullptr;
    }
    // A page the view would not show opens no document.
    if (const CHtmlAddressPolicy::Verdict verdict = CHtmlAddressPolicy::FromPreferences().Check(path);
        !verdict.allowed) {
        CHtmlAddressPolicy::LogRefusal(path, verdict);
        return nullptr;
    }
    auto* frame = new CHTMLBrowserFrame(CanvasSize());
    auto* view = new CHTMLBrowserView;
    frame->setWidget(view);
    area->addSubWindow(frame);
    auto document = std::make_unique<CHTMLBrowserDoc>(*this);
    CHTMLBrowserDoc* opened = document.get();
    document->AttachView(view, frame);
    m_documents.push_back(std::move(document));
    QObject::connect(frame, &QObject::destroyed, &m_frameWatch, [this, opened] { Forget(opened); });
    frame->show();
    opened->NavigateTo(path);
    return opened;
}

void CHTMLBrowserTemplate::Forget(const CHTMLBrowserDoc* document)
{
    std::erase_if(m_documents, [document](const std::unique_ptr<CHTMLBrowserDoc>& held) {
        return held.get() == document;
    });
}

std::vector<CHTMLBrowserDoc*> CHTMLBrowserTemplate::Documents() const
{
    std::vector<CHTMLBrowserDoc*> documents;
    for (const std::unique_ptr<CHTMLBrowserDoc>& document : m_documents)
        documents.push_back(document.get());
    return documents;
}

CHTMLBrowserDoc* CHTMLBrowserTemplate::GetHtmlDoc(bool create)
{
    for (const std::unique_ptr<CHTMLBrowserDoc>& document : m_documents) {
        if (document->IsShared())
            return document.get();
    }
    if (!create)
        return nullptr;
    CHTMLBrowserDoc* document = OpenDocumentFile(kBlankAddress);
    if (document)
        document->SetShared(true);
    return document;
}

void CHTMLBrowserTemplate::RestoreViews(int32_t count)
{
    for (int32_t index = 0; index < count; ++index) {
        CHTMLBrowserDoc* document = OpenDocumentFile(QString());
        if (!document)
            return;
        document->RestoreView(index);
    }
}

void CHTMLBrowserTemplate::ShowAddress(const QString& address)
{
    if (CMainFrameWnd* window = MainWindow())
        window->AddHtmlUrl(address);
}

bool CHTMLBrowserTemplate::Navigate(QMdiSubWindow* activeChild, const QString& url)
{
    for (const std::unique_ptr<CHTMLBrowserDoc>& document : m_documents) {
        if (activeChild && document->GetFrame() == activeChild && document->GetView()) {
            document->NavigateTo(url);
            return true;
        }
    }
    return false;
}

CHTMLBrowserView* CHTMLBrowserTemplate::ViewOf(const QMdiSubWindow* child) const
{
    if (!child)
        return nullptr;
    for (const std::unique_ptr<CHTMLBrowserDoc>& document : m_documents) {
        if (document->GetFrame() == child && document->GetView())
            return document->GetView();
    }
    return nullptr;
}

bool CHTMLBrowserTemplate::IsViewCommandEnabled(const QMdiSubWindow* child, uint32_t command) const
{
    const CHTMLBrowserView* view = ViewOf(child);
    return view && view->IsCommandEnabled(command);
}

bool CHTMLBrowserTemplate::RunViewCommand(QMdiSubWindow* child, uint32_t command)
{
    CHTMLBrowserView* view = ViewOf(child);
    return view && view->OnCommand(command);
}

int32_t CHTMLBrowserTemplate::SaveViews()
{
    int32_t saved = 0;
    for (const std::unique_ptr<CHTMLBrowserDoc>& document : m_documents) {
        if (document->SaveView(saved))
            ++saved;
    }
    return saved;
}

CHTMLBrowserDoc* CHTMLBrowserTemplate::GetITVDoc(bool create)
{
    for (const std::unique_ptr<CHTMLBrowserDoc>& document : m_documents) {
        if (document->IsITV())
            return document.get();
    }
    if (!create)
        return nullptr;
    CHTMLBrowserDoc* document = OpenDocumentFile(kBlankAddress);
    if (document)
        document->SetITV(true);
    return document;
}

bool CHTMLBrowserTemplate::ShowITVPage(const QString& url)
{
    return ShowDocumentAt(GetITVDoc(true), url);
}

bool CHTMLBrowserTemplate::ShowInBrowser(const QString& url)
{
    return ShowDocumentAt(GetHtmlDoc(true), url);
}

bool CHTMLBrowserTemplate::OpenBrowserWindow()
{
    CHTMLBrowserDoc* document = GetHtmlDoc(true);
    QMdiSubWindow* frame = document ? document->GetFrame() : nullptr;
    if (!frame)
        return false;
    if (frame->isMinimized() || frame->isHidden())
        frame->showNormal();
    frame->raise();
    if (QMdiArea* area = frame->mdiArea())
        area->setActiveSubWindow(frame);
    return true;
}

bool CHTMLBrowserTemplate::IsBrowserWindowShown() const
{
    for (const std::unique_ptr<CHTMLBrowserDoc>& document : m_documents) {
        if (!document->IsShared())
            continue;
        const QMdiSubWindow* frame = document->GetFrame();
        return frame && frame->isVisible() && !frame->isMinimized();
    }
    return false;
}

bool CHTMLBrowserTemplate::ShowDocumentAt(CHTMLBrowserDoc* document, const QString& url)
{
    CHTMLBrowserView* view = document ? document->GetView() : nullptr;
    if (!view || !document->NavigateTo(url))
        return false;
    ShowAddress(url);
    QMdiSubWindow* frame = document->GetFrame();
    if (frame->isMinimized())
        frame->showNormal();
    frame->raise();
    if (QMdiArea* area = frame->mdiArea())
        area->setActiveSubWindow(frame);
    return true;
}

} // namespace orvia::plugins
