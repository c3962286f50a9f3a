#pragma once

// ICharElementPrimitive: what a text window asks of the primitive (type 17,
// "Animated Element") that draws one of its elements on a scene node of its
// own when advanced text effects animate the element. The class lives with
// the other 2D objects (C2DCharPrimitive, src/objects2d); the window makes it
// through the primitive factory and reaches it through this interface, so
// the text windows need not link the 2D objects.

#include <cstdint>

class CMyElementObj;
class CWindow2D;

namespace orvia {

class ICharElementPrimitive
{
public:
    virtual ~ICharElementPrimitive() = default;

    // Takes the element of the window as a newly made character node does:
    // the element switches to animation mode (its node draws it) and the
    // vertical centre follows the element's row.
    virtual void BeginAnimating(CMyElementObj* element, CWindow2D* window) = 0;
    // Binds a primitive read from a record to its window and element.
    virtual void SetWindow(CWindow2D* window) = 0;
    virtual CMyElementObj* SetElement(CMyElementObj* element) = 0;
    virtual CMyElementObj* GetElement() const = 0;
    virtual CWindow2D* GetWindow() const = 0;
    // The window's mask settings, copied when the node is made.
    virtual void SetMaskInside(bool inside) = 0;
    virtual void SetMaskGroup(uint8_t group) = 0;
    // Measures the element (false when it cannot yet: no window, element or node).
    virtual bool Prepare() = 0;
    // The element changed: a deleted element is taken back, a template is
    // composed again and a character that moved or changed font is measured
    // again at the next prepare.
    virtual void Reload() = 0;
};

} // namespace orvia
