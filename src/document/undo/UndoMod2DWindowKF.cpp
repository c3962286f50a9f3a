#include "document/undo/UndoMod2DWindowKF.h"

#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/Window2D.h"

namespace {

bool SameRect(const orvia::engine2d::Rect32& a, const orvia::engine2d::Rect32& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

CUndoMod2DWindowKF::CUndoMod2DWindowKF(CNode* node, int32_t frame) : CUndoModKF(node, frame, kKindModKF)
{
    if (const CWindow2D* window = Window()) {
        m_rectBefore = window->GetWindowRect();
        m_fullScreenBefore = window->IsFullScreen();
    }
    m_rectAfter = m_rectBefore;
    m_fullScreenAfter = m_fullScreenBefore;
}

CWindow2D* CUndoMod2DWindowKF::Window() const
{
    CNode* node = GetNode();
    return node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr;
}

void CUndoMod2DWindowKF::WriteRect(const orvia::engine2d::Rect32& rect, bool fullScreen)
{
    CWindow2D* window = Window();
    if (!window)
        return;
    window->SetFullScreen(fullScreen);
    window->PlaceWindow(rect);
}

bool CUndoMod2DWindowKF::Finish()
{
    if (!GetNode())
        return false;
    if (const CWindow2D* window = Window()) {
        m_rectAfter = window->GetWindowRect();
        m_fullScreenAfter = window->IsFullScreen();
    }
    const bool stateChanged = CUndoModKF::Finish();
    return stateChanged || !SameRect(m_rectBefore, m_rectAfter) || m_fullScreenBefore != m_fullScreenAfter;
}

bool CUndoMod2DWindowKF::Undo()
{
    CUndoModKF::Undo();
    WriteRect(m_rectBefore, m_fullScreenBefore);
    return true;
}

bool CUndoMod2DWindowKF::Redo()
{
    CUndoModKF::Redo();
    WriteRect(m_rectAfter, m_fullScreenAfter);
    return true;
}
