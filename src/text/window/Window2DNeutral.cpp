// CWindow2D: the two operations whose behaviour comes with work not built
// yet: the frame events of continuous updates (OnFrameReached) and the
// plug-in property namespaces of embedded objects (GetNameSpaceMap). Until
// then each answers neutrally, as the base primitive does for its own
// services that are not built yet.

#include "text/window/Window2D.h"

bool CWindow2D::OnFrameReached(int32_t)
{
    return true;
}

void* CWindow2D::GetNameSpaceMap(int32_t)
{
    return nullptr;
}
