// The text window's ownership of background objects handed to it: what an
// undo event puts back stays alive as long as the window shows it.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include <algorithm>

// A background object handed over with its ownership (the window deletes
// it with itself), and one taken back out (null when the window did not
// own it). Neither changes what the window shows.
CPrimitive* CWindow2D::AdoptBackgroundObject(std::unique_ptr<CPrimitive> object)
{
    return m_state->AdoptObject(std::move(object));
}

std::unique_ptr<CPrimitive> CWindow2D::ReleaseBackgroundObject(CPrimitive* object)
{
    if (!object)
        return nullptr;
    auto owned = std::find_if(m_state->adoptedObjects.begin(), m_state->adoptedObjects.end(),
                              [object](const std::unique_ptr<CPrimitive>& each) { return each.get() == object; });
    if (owned == m_state->adoptedObjects.end())
        return nullptr;
    std::unique_ptr<CPrimitive> released = std::move(*owned);
    m_state->adoptedObjects.erase(owned);
    released->SetParentPrimitive(nullptr);
    return released;
}
