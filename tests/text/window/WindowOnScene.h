#pragma once

// A text window on a node of a scene of its own that shows through an output.
// While the object lives the node holds the window and the scene holds the
// node; on leaving, the scene lets the output go and the node (with its
// window) is released, also when a test stops half way.

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"

#include <cstdint>

class CWindow2D;

namespace orvia::test {

template <class Window = CWindow2D>
class WindowOnScene
{
public:
    // The scene shows through `output` before the window's node is made.
    WindowOnScene(Window* window, orvia::ISceneOutput& output) : window(window)
    {
        scene.SetDefaultFrameBuffer(&output);
        node = new CNode(window, &scene, true);
        node->AddRef();
        link = scene.AddLink(node, nullptr, -1, true);
    }
    ~WindowOnScene()
    {
        scene.SetDefaultFrameBuffer(nullptr);
        node->Release();
    }
    WindowOnScene(const WindowOnScene&) = delete;
    WindowOnScene& operator=(const WindowOnScene&) = delete;

    CSceneGraph scene{false};
    Window* window;
    CNode* node = nullptr;
    // What adding the node to the scene answered (negative: refused).
    int32_t link = -1;
};

} // namespace orvia::test
