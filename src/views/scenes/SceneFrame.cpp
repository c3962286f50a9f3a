#include "views/scenes/SceneFrame.h"

#include "views/scenes/SceneView.h"

#include <QVBoxLayout>

namespace orvia::scenes {

CSceneFrame::CSceneFrame(CTimelineDoc& document, QWidget* parent)
    : QWidget(parent), m_view(new CSceneView(document, this, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setWindowTitle(QStringLiteral("Scene Graph"));
}

void CSceneFrame::OnInitialUpdate()
{
    m_view->OnInitialUpdate();
}

} // namespace orvia::scenes
