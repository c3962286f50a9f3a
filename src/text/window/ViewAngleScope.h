#pragma once

// ViewAngleScope: applies the view angle of a text window's parent view (its
// GL context and projection) for the length of a scope, around work that
// needs a context when the calling thread has none. A view without a view
// angle, or none, leaves the thread as it is.

#include "text/ports/TextWindowView.h"

namespace orvia {

class ViewAngleScope
{
public:
    explicit ViewAngleScope(ITextWindowView* view) : m_view(view && view->HasViewAngle() ? view : nullptr)
    {
        if (m_view)
            m_view->ApplyViewAngle(true);
    }
    ~ViewAngleScope()
    {
        if (m_view)
            m_view->ApplyViewAngle(false);
    }
    ViewAngleScope(const ViewAngleScope&) = delete;
    ViewAngleScope& operator=(const ViewAngleScope&) = delete;

private:
    ITextWindowView* m_view;
};

} // namespace orvia
