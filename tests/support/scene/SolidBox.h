#pragma once

// SolidBox: a test primitive that draws an opaque box of one colour and its
// size at its node's position, for tests that read back real pixels.

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/SceneTestSupport.h"

#include <cstdint>

namespace orvia::test {

class SolidBox : public TestPrimitive
{
public:
    SolidBox(float red, float green, float blue, float width, float height)
        : TestPrimitive(orvia::ptype::Image2D), m_colour{red, green, blue}, m_width(width), m_height(height)
    {
    }
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override
    {
        Transform(state, frame ? *frame : 0, field, true, true, true, true);
        CGL* gl = GL(ContextTypeCurrent);
        gl->Color4f(m_colour[0], m_colour[1], m_colour[2], 1.0f);
        gl->Begin(GL_QUADS);
        gl->Vertex3f(0.0f, 0.0f, 0.0f);
        gl->Vertex3f(m_width, 0.0f, 0.0f);
        gl->Vertex3f(m_width, m_height, 0.0f);
        gl->Vertex3f(0.0f, m_height, 0.0f);
        gl->End();
        return true;
    }

private:
    float m_colour[3];
    float m_width;
    float m_height;
};

} // namespace orvia::test
