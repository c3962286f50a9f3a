#include "ui/properties/StyleFrame.h"

#include "ui/properties/StyleDoc.h"
#include "ui/properties/StyleView.h"

#include <QCloseEvent>

CStyleFrame::CStyleFrame(CTimelineDoc* canvas, QWidget* parent)
    : QMdiSubWindow(parent), m_document(std::make_unique<CStyleDoc>())
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_view = new CStyleView(*m_document, canvas);
    setWidget(m_view);
    setWindowTitle(QStringLiteral("Properties"));
}

// The view goes before the document it tells of itself.
CStyleFrame::~CStyleFrame()
{
    delete widget();
    m_view = nullptr;
}

orvia::ICurrentStyle* CStyleFrame::GetCurrentStyle()
{
    return m_view ? m_view->GetCurrentStyle() : nullptr;
}

void CStyleFrame::closeEvent(QCloseEvent* event)
{
    hide();
    event->ignore();
}
