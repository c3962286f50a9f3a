#pragma once

// Helpers of the 2D image draw tests: finding calls in what a recording GL
// received, a fixture that makes a recording GL of the test's choice the
// current one, and one that also puts a small image on a node of a scene.

#include "objects2d/2DObjectPrimitive.h"

#include "gl/GLSelect.h"
#include "render/PixelBlock.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace orvia::test {

using Calls = std::vector<std::string>;

inline bool Has(const Calls& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// The index of the first such call; calls.size() when there is none.
inline size_t IndexOf(const Calls& calls, const std::string& call)
{
    return static_cast<size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
}

// The calls that start with the prefix, in order.
inline Calls Matching(const Calls& calls, const std::string& prefix)
{
    Calls out;
    for (const std::string& call : calls) {
        if (call.rfind(prefix, 0) == 0)
            out.push_back(call);
    }
    return out;
}

// `m_gl` as the window context's GL, current on the test's thread; afterwards
// the neutral objects are back, also as the thread's current one.
template <class RecordingGLType>
class WindowGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::RegisterGLObjects(nullptr, &m_gl, nullptr, nullptr, nullptr);
        orvia::SetCurrentContextType(ContextTypeWin);
        static int context = 0;
        m_gl.MakeCurrent(&context, &context);
    }
    void TearDown() override
    {
        orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
        orvia::SetCurrentContextType(ContextTypeWin);
        GL(ContextTypeWin);
    }

    RecordingGLType m_gl;
};

// A 2D image on a node of its own scene, drawn through `m_gl`. The image
// holds a 4 x 2 block of 4-byte pixels on a 2 x 1 quad centred on the origin;
// a test sets the texture it uses.
template <class RecordingGLType>
class ImageOnNode : public WindowGLTest<RecordingGLType>
{
protected:
    void SetUp() override
    {
        WindowGLTest<RecordingGLType>::SetUp();
        m_image = new C2DObjectPrimitive();
        m_node = new CNode(m_image, &m_scene, true);
        ASSERT_EQ(m_scene.AddLink(m_node, nullptr, 1, true), 1);
        m_image->SetPixels(PixelBlock::Create(4, 2, 4));
        m_image->m_nBytesPerPixel = 4;
        m_image->SetPixelAspect(1.0);
        m_image->m_dQuadWidth = 2.0;
        m_image->m_dQuadHeight = 1.0;
        m_image->m_Corners = {{{-1.0f, 0.5f, 0.0f}, {-1.0f, -0.5f, 0.0f}, {1.0f, -0.5f, 0.0f}, {1.0f, 0.5f, 0.0f}}};
    }

    CSceneGraph m_scene{false};
    CNode* m_node = nullptr;
    C2DObjectPrimitive* m_image = nullptr;
};

} // namespace orvia::test
