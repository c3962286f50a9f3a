#include "document/undo/UndoAlignSize.h"

#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/Window2D.h"

namespace {
const char* const kAlignReference = "CUndoAlignSize::Nodes";
}

CUndoAlignSize::CUndoAlignSize() : CUndoEvent(nullptr)
{
    SetName(QStringLiteral("2D Windows Alignment for Width and Height"));
}

CUndoAlignSize::~CUndoAlignSize()
{
    for (std::vector<Recorded>* list : {&m_before, &m_after}) {
        for (const Recorded& recorded : *list)
            recorded.node->Release(kAlignReference);
    }
}

void CUndoAlignSize::Record(std::vector<Recorded>& list, CNode* node)
{
    const auto* window = node ? dynamic_cast<const CWindow2D*>(node->GetPrimitive()) : nullptr;
    if (!window)
        return;
    node->AddRef(kAlignReference);
    list.push_back({node, window->GetWindowRect()});
}

bool CUndoAlignSize::Apply(const std::vector<Recorded>& list)
{
    for (const Recorded& recorded : list) {
        auto* window = dynamic_cast<CWindow2D*>(recorded.node->GetPrimitive());
        if (!window)
            continue;
        const orvia::engine2d::Rect32& rect = recorded.rect;
        window->PlaceWindow(rect);
    }
    return true;
}
