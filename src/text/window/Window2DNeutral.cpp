// CWindow2D: the operation whose behaviour comes with work not built yet:
// the plug-in property namespaces of embedded objects (GetNameSpaceMap).
// Until then it answers neutrally, as the base primitive does for its own
// services that are not built yet.

#include "text/window/Window2D.h"

void* CWindow2D::GetNameSpaceMap(int32_t)
{
    return nullptr;
}
