#include "plugins/itv/ITVEventDocTemplate.h"

#include "plugins/itv/ITVEventDoc.h"
#include "plugins/itv/ITVEventView.h"

#include <QMdiSubWindow>

#include <algorithm>

namespace orvia::plugins {

namespace {

QMdiSubWindow* FrameOf(QWidget* view)
{
    return view ? qobject_cast<QMdiSubWindow*>(view->parentWidget()) : nullptr;
}

} // namespace

CITVEventDocTemplate::CITVEventDocTemplate() = default;

CITVEventDocTemplate::~CITVEventDocTemplate() = default;

bool CITVEventDocTemplate::OnItvEventWindow()
{
    if (GetDocument())
        return ShowWindow();
    return OpenDocument() != nullptr;
}

CITVEventDoc* CITVEventDocTemplate::OpenDocument()
{
    if (!m_area)
        return nullptr;
    auto document = std::make_unique<CITVEventDoc>();
    auto* view = new CITVEventView;
    QMdiSubWindow* frame = m_area->addSubWindow(view);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWindowTitle(document->GetTitle());
    document->AddView(view);
    if (m_placement)
        m_placement(frame);
    frame->show();
    m_documents.push_back(std::move(document));
    return m_documents.back().get();
}

CITVEventDoc* CITVEventDocTemplate::GetDocument()
{
    DropClosedDocuments();
    return m_documents.empty() ? nullptr : m_documents.front().get();
}

CITVEventView* CITVEventDocTemplate::GetFirstView()
{
    CITVEventDoc* document = GetDocument();
    return document ? document->GetFirstView() : nullptr;
}

bool CITVEventDocTemplate::ShowWindow()
{
    QMdiSubWindow* frame = FrameOf(GetFirstView());
    if (!frame)
        return false;
    if (frame->isMinimized())
        frame->showNormal();
    frame->show();
    frame->raise();
    if (m_area)
        m_area->setActiveSubWindow(frame);
    return true;
}

void CITVEventDocTemplate::HideWindow()
{
    if (QMdiSubWindow* frame = FrameOf(GetFirstView()))
        frame->hide();
}

std::vector<QMdiSubWindow*> CITVEventDocTemplate::EventFrames()
{
    std::vector<QMdiSubWindow*> frames;
    CITVEventDoc* document = GetDocument();
    for (CITVEventView* view : document ? document->GetViews() : std::vector<CITVEventView*>{}) {
        if (QMdiSubWindow* frame = FrameOf(view))
            frames.push_back(frame);
    }
    return frames;
}

void CITVEventDocTemplate::DropClosedDocuments()
{
    std::erase_if(m_documents,
                  [](const std::unique_ptr<CITVEventDoc>& document) { return document->GetFirstView() == nullptr; });
}

} // namespace orvia::plugins
