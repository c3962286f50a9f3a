#pragma once

// BorrowedViewContext: a GL context on the calling thread for the length of
// a scope, for work that needs one outside drawing (measuring bounds,
// uploading textures): the thread's own when it has one, else the scene
// output's view context, else the canvas document's view context. Without a
// scene (an object not placed yet) the application's canvas document (the
// ISceneDocument service) lends its view's context. What was borrowed is
// given back at the end of the scope.

class CSceneGraph;

namespace orvia {

class ICanvasViewOwner;
class ISceneOutput;

class BorrowedViewContext
{
public:
    explicit BorrowedViewContext(CSceneGraph* scene);
    ~BorrowedViewContext();
    BorrowedViewContext(const BorrowedViewContext&) = delete;
    BorrowedViewContext& operator=(const BorrowedViewContext&) = delete;

    // Whether a context is current now.
    bool IsCurrent() const { return m_current; }

private:
    ISceneOutput* m_output = nullptr;
    ICanvasViewOwner* m_owner = nullptr;
    bool m_current = false;
};

} // namespace orvia
