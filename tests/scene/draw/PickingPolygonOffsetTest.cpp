// The picking draw of a 2D image moves it by polygon offset around its own
// drawing: the render order's push-back as units when the scene orders by
// polygon offset, else as a slope factor; other objects get no offset.

#include "DrawTestSupport.h"
#include "support/scene/RecordingGLSceneTest.h"

#include "gl/GLSelect.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/gl/RecordingGL.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ptype = orvia::ptype;
using Calls = std::vector<std::string>;

// Notes its own drawing as a call line, so the offset can be seen around it.
class PickedPrimitive : public orvia::test::TestPrimitive
{
public:
    PickedPrimitive(int32_t typeId, orvia::test::RecordingGL* gl) : TestPrimitive(typeId), m_gl(gl) {}
    void Render(CAnimationState*, const int32_t*, int32_t) override { m_gl->Call("Render"); }

private:
    orvia::test::RecordingGL* m_gl;
};

class PickingPolygonOffset : public orvia::test::RecordingGLSceneTest<>
{
protected:
    PickedPrimitive* Add(int32_t typeId)
    {
        auto* primitive = new PickedPrimitive(typeId, &m_gl);
        EXPECT_GE(m_scene.AddLink(new CNode(primitive, &m_scene, true), nullptr, -1, true), 0);
        return primitive;
    }

    // The polygon-offset calls of one picking draw and the drawing itself.
    Calls PickAround(CPrimitive& primitive)
    {
        m_gl.ClearCalls();
        const int32_t frame = 3;
        primitive.DrawForPicking(nullptr, &frame, 0);
        Calls out;
        for (const std::string& call : m_gl.Calls()) {
            if (call == "Enable(0x8037)" || call == "Disable(0x8037)" || call == "Render()" ||
                call.rfind("PolygonOffset", 0) == 0)
                out.push_back(call);
        }
        return out;
    }

    CSceneGraph m_scene{false};
};

TEST_F(PickingPolygonOffset, ImageTakesItsPushBackInEitherForm)
{
    struct Case
    {
        const char* name;
        bool polygonOffset;
        float pushBack;
        const char* offset;
    };
    const Case cases[] = {
        {"ordered by polygon offset: push-back as units", true, 0.03f, "PolygonOffset(1, 0.03)"},
        {"ordered by depth: push-back as slope factor", false, 0.02f, "PolygonOffset(1, -1)"},
        {"negative push-back", false, -0.01f, "PolygonOffset(-0.5, -1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickedPrimitive* image = Add(ptype::Image2D);
        image->SetPolygonOffset(c.polygonOffset);
        image->SetPushBack(c.pushBack);
        EXPECT_EQ(PickAround(*image), (Calls{"Enable(0x8037)", c.offset, "Render()", "Disable(0x8037)"}));
    }
}

TEST_F(PickingPolygonOffset, OtherObjectsAndHiddenImagesTakeNone)
{
    PickedPrimitive* quad = Add(ptype::WavefrontObject);
    quad->SetPushBack(0.5f);
    EXPECT_EQ(PickAround(*quad), Calls{"Render()"});

    // An image that an effect keeps from drawing is not offset either.
    PickedPrimitive* image = Add(ptype::Image2D);
    image->SetDrawObjectDefault(false);
    EXPECT_TRUE(PickAround(*image).empty());
}

} // namespace
