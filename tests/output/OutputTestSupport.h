#pragma once

// Helpers of the output tests: a scene holding text windows on an output (the
// shared FakeSceneOutput, given the canvas standard it shows the scene on).

#include "gl/CS.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "support/scene/FakeSceneOutput.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvia::test {

// A scene on an output; windows added to it are released with it.
class OutputScene
{
public:
    explicit OutputScene(orvia::ISceneOutput& output) : scene(false) { scene.SetDefaultFrameBuffer(&output); }
    ~OutputScene()
    {
        for (CNode* node : m_nodes)
            node->Release();
        scene.SetDefaultFrameBuffer(nullptr);
    }
    OutputScene(const OutputScene&) = delete;
    OutputScene& operator=(const OutputScene&) = delete;

    // Adds a window on its own node, placed at (x, y, z) at frame 0.
    CWindow2D* AddWindow(CWindow2D* window, double x = 0.0, double y = 0.0, double z = 1.0)
    {
        auto* node = new CNode(window, &scene, true);
        node->AddRef();
        m_nodes.push_back(node);
        EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        EXPECT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 0, x, 0, 0, nullptr, false));
        EXPECT_TRUE(node->SetKeyFrame(orvia::attr::YPosition, 0, y, 0, 0, nullptr, false));
        EXPECT_TRUE(node->SetKeyFrame(orvia::attr::ZPosition, 0, z, 0, 0, nullptr, false));
        return window;
    }

    CSceneGraph scene;

private:
    std::vector<CNode*> m_nodes;
};

} // namespace orvia::test
