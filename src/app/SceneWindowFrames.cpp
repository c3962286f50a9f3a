#include "app/SceneWindowFrames.h"

#include <QEvent>

namespace orvia {

namespace {

bool SceneFrameFollows(const QMdiSubWindow* frame)
{
    return frame && !frame->isMinimized() && !frame->isMaximized();
}

} // namespace

void CSceneWindowFrames::SetSceneGraphFrame(QMdiSubWindow* frame)
{
    m_sceneGraph = frame;
    if (frame)
        frame->installEventFilter(this);
}

void CSceneWindowFrames::SetSceneTreeFrame(QMdiSubWindow* frame)
{
    m_sceneTree = frame;
    if (frame)
        frame->installEventFilter(this);
}

QMdiSubWindow* CSceneWindowFrames::Frame(ui::SceneWindowKind kind)
{
    switch (kind) {
    case ui::SceneWindowKind::TimeLine:
        return m_timeline.data();
    case ui::SceneWindowKind::SceneGraph:
        return m_sceneGraph.data();
    case ui::SceneWindowKind::SceneTree:
        return m_sceneTree.data();
    case ui::SceneWindowKind::KeyFrame:
        return m_keyframeGraph.data();
    default:
        return nullptr;
    }
}

bool CSceneWindowFrames::eventFilter(QObject* watched, QEvent* event)
{
    const bool moved = event->type() == QEvent::Move || event->type() == QEvent::Resize;
    if (moved && m_anchored && !m_moving) {
        if (watched == m_sceneGraph.data() && SceneFrameFollows(m_sceneGraph))
            FollowSceneGraph();
        else if (watched == m_sceneTree.data() && SceneFrameFollows(m_sceneTree))
            FollowSceneTree();
    }
    return QObject::eventFilter(watched, event);
}

void CSceneWindowFrames::FollowSceneGraph()
{
    m_moving = true;
    const QRect graph = m_sceneGraph->geometry();
    QMdiSubWindow* canvas = m_canvas ? m_canvas() : nullptr;
    if (SceneFrameFollows(canvas) && canvas->isVisible())
        canvas->setGeometry(graph.right() + 1, graph.top(), canvas->width(), graph.height());
    if (SceneFrameFollows(m_sceneTree) && m_sceneTree->isVisible())
        m_sceneTree->setGeometry(graph.left() - m_sceneTree->width(), graph.top(), m_sceneTree->width(),
                                 graph.height());
    m_moving = false;
}

void CSceneWindowFrames::FollowSceneTree()
{
    m_moving = true;
    const QRect tree = m_sceneTree->geometry();
    if (SceneFrameFollows(m_sceneGraph) && m_sceneGraph->isVisible())
        m_sceneGraph->setGeometry(tree.right() + 1, tree.top(), m_sceneGraph->width(), tree.height());
    m_moving = false;
}

} // namespace orvia
