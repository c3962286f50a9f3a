#pragma once

// How the 3D template proxy's files reach the template: the element's
// primitive as a C3DTemplate, while it lives.

#include "automation/elements/Template3DProxy.h"
#include "templates3d/template/Template3D.h"

namespace orvia::automation {

template <class Result, class Body>
Result C3DTemplateProxy::WithTemplate(Result empty, Body&& body)
{
    return WithPrimitive(empty, [&](CPrimitive& p) -> Result {
        auto* t = dynamic_cast<C3DTemplate*>(&p);
        return t ? body(*t) : empty;
    });
}

template <class Body>
void C3DTemplateProxy::WithTemplate(Body&& body)
{
    WithPrimitive([&](CPrimitive& p) {
        if (auto* t = dynamic_cast<C3DTemplate*>(&p))
            body(*t);
    });
}

template <class Body>
void C3DTemplateProxy::ChangeTemplate(uint32_t flags, Body&& change)
{
    bool reached = false;
    WithTemplate([&](C3DTemplate& t) {
        change(t);
        reached = true;
    });
    if (reached)
        Redraw(flags);
}

} // namespace orvia::automation
