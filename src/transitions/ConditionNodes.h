#pragma once

// What the conditions read of a scene's nodes: the text windows with their
// template fields (the window's regions 1 to count-1; the field of region
// r keeps its text under template index r-1) and the 3D templates.

#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/window/Window2D.h"

#include <QString>

namespace orvia::conditions {

inline constexpr int32_t kTypeTextWindow = 11;

inline CWindow2D* TextWindowOf(CNode& node)
{
    CPrimitive* primitive = node.GetPrimitive();
    return primitive && primitive->GetTypeId() == kTypeTextWindow ? dynamic_cast<CWindow2D*>(primitive) : nullptr;
}

inline C3DTemplate* Template3DOf(CNode& node)
{
    CPrimitive* primitive = node.GetPrimitive();
    return primitive && primitive->GetTypeId() == C3DTemplate::kTypeId ? dynamic_cast<C3DTemplate*>(primitive)
                                                                        : nullptr;
}

// The node's name, trimmed.
inline QString TrimmedNodeName(const CNode& node)
{
    return node.GetNodeName().trimmed();
}

// Calls `visit` with each template field (region r >= 1, its row-based
// template and its trimmed name) of the window.
template <typename Visit>
void ForEachTemplateField(const CWindow2D& window, Visit visit)
{
    const CMyElementOL& list = window.LegacyWindow().DisplayData().ElementList();
    for (int32_t region = 1; region < list.GetNumberOfTextRegions(); ++region) {
        if (const CLegacyRowBased* field = list.GetTextRegionPtr(region)) {
            visit(region, *field, field->Name().trimmed());
        }
    }
}

} // namespace orvia::conditions
