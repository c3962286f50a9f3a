#include "views/scenes/AllScenesFrame.h"

#include "views/scenes/AllScenesView.h"

#include <QVBoxLayout>

namespace orvia::scenes {

CAllScenesFrame::CAllScenesFrame(CTimelineDoc& document, QWidget* parent)
    : QWidget(parent), m_view(new CAllScenesView(document, this, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setWindowTitle(QStringLiteral("Scene Tree"));
}

void CAllScenesFrame::OnInitialUpdate()
{
    m_view->OnInitialUpdate();
}

} // namespace orvia::scenes
