// The filter pass: 3D templates with a quality filter are drawn after the
// others into the output's filter target, with their alpha map, and
// composited onto the frame.

#include "../draw/DrawTestSupport.h"
#include "support/scene/RecordingGLSceneTest.h"
#include "OutputTargetFakes.h"

#include "gl/GLSelect.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/QualityFilterPass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ptype = orvia::ptype;
namespace attr = orvia::attr;
using orvia::test::EventLog;
using Events = std::vector<std::string>;

class NotingFilterResources : public orvia::IFilterResources
{
public:
    explicit NotingFilterResources(EventLog* log) : target(log), quality(log, "quality"), alphaMap(log, "alphamap") {}
    orvia::IOutputTarget* GetFilterTarget() override { return hasTarget ? &target : nullptr; }
    orvia::IOutputProgram* GetQualityFilterProgram() override { return hasPrograms ? &quality : nullptr; }
    orvia::IOutputProgram* GetAlphaMapProgram() override { return hasPrograms ? &alphaMap : nullptr; }
    void GetOutputSize(int32_t* w, int32_t* h) const override
    {
        *w = width;
        *h = height;
    }
    void GetFrameRect(int32_t* w, int32_t* h) const override
    {
        *w = 720;
        *h = 486;
    }
    orvia::test::NotingTarget target;
    orvia::test::NotingProgram quality;
    orvia::test::NotingProgram alphaMap;
    bool hasTarget = true;
    bool hasPrograms = true;
    int32_t width = 100;
    int32_t height = 50;
};

// A filtered template that notes its filter-pass calls.
class FilteredTemplate : public orvia::test::TemplatePrimitive
{
public:
    FilteredTemplate(EventLog* log, std::string label) : TemplatePrimitive(log, std::move(label)), m_log(log)
    {
        filtered = true;
    }
    void SetAlphaPass(bool on) override { m_log->Note(Label() + (on ? " alpha on" : " alpha off")); }
    bool GetFilterModelview(double matrix[16]) const override
    {
        for (int i = 0; i < 16; ++i) {
            matrix[i] = i % 5 == 0 ? 2.0 : 0.0;
        }
        return true;
    }
    float GetFilterValue() const override { return 0.5f; }
    void DrawCharactersForAlphaMap() override { m_log->Note(Label() + " characters"); }
    void OnFilteredDraw(bool end, int32_t) override { m_log->Note(Label() + (end ? " filter end" : " filter begin")); }

private:
    EventLog* m_log;
};

class SceneFilterPass : public orvia::test::RecordingGLSceneTest<>
{
protected:
    void SetUp() override
    {
        RecordingGLSceneTest::SetUp();
        orvia::test::OrderByDepthAlone(m_scene);
        m_output.filterResources = &m_resources;
        m_scene.SetDefaultFrameBuffer(&m_output);
        Place(new orvia::test::NotingPrimitive(ptype::Image2D, &m_log, "image"), 1.0);
        Place(new FilteredTemplate(&m_log, "template"), 0.0);
    }
    void TearDown() override
    {
        m_scene.SetDefaultFrameBuffer(nullptr);
        RecordingGLSceneTest::TearDown();
    }
    void Place(CPrimitive* primitive, double z)
    {
        auto* node = new CNode(primitive, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        node->SetKeyFrame(attr::ZPosition, 0, z, 0, 0, nullptr, false);
    }
    Events Draws() const
    {
        Events draws;
        for (const std::string& event : m_log.Events()) {
            if (event.size() > 5 && event.compare(event.size() - 5, 5, " draw") == 0) {
                draws.push_back(event);
            }
        }
        return draws;
    }

    EventLog m_log;
    NotingFilterResources m_resources{&m_log};
    orvia::test::FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
};

TEST_F(SceneFilterPass, FilteredTemplatesAreDrawnLastThroughTheFilterTarget)
{
    m_scene.Render(-1, 0, 0, 0, false);
    // Out of the main pass, drawn by the filter pass after the image.
    EXPECT_EQ(Draws(), (Events{"image draw", "template draw"}));
    const Events& events = m_log.Events();
    const int bind = m_log.IndexOf("target bind");
    ASSERT_GE(bind, 0);
    const Events pass(events.begin() + bind, events.end());
    const Events expected{"target bind", "target draw 2", "target draw 1", "template alpha off", "template draw",
                          "target draw 2", "alphamap use", "template alpha on", "alphamap alpha=0.500000",
                          "template filter begin", "template characters", "template filter end", "alphamap stop",
                          "target unbind", "quality use", "unit 0 colour 0", "unit 1 colour 1",
                          "quality alpha_tex=1", "unit 2 depth", "quality depth_tex=2", "quality halfx=0.005000",
                          "quality halfy=0.010000", "quality stop", "release 2", "release 1", "release 0"};
    ASSERT_GE(pass.size(), expected.size());
    EXPECT_EQ(Events(pass.begin(), pass.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
    const auto calls = m_gl.Calls();
    EXPECT_EQ(orvia::test::CountOf(calls, "Ortho(0, 100, 0, 50, -100, 100)"), 1u);
    EXPECT_EQ(orvia::test::CountOf(calls, "BlendFunc(0x1, 0x303)"), 1u);
    EXPECT_EQ(orvia::test::CountOf(calls, "LoadMatrixd([2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2])"), 1u);
}

TEST_F(SceneFilterPass, WithoutTargetProgramsOrWhenSwitchedOffTheTemplatesStayUndrawn)
{
    struct Case
    {
        const char* name;
        bool resources;
        bool target;
        bool programs;
        uint32_t options;
        size_t noFboLines;
    };
    const Case cases[] = {
        {"no resources", false, true, true, 0, 1},
        {"no target", true, false, true, 0, 1},
        {"no programs", true, true, false, 0, 0},
        {"option 4", true, true, true, 0x4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log = EventLog{};
        m_output.filterResources = c.resources ? &m_resources : nullptr;
        m_resources.hasTarget = c.target;
        m_resources.hasPrograms = c.programs;
        m_scene.SetRenderOptions(c.options);
        orvia::test::LogCapture log;
        m_scene.Render(-1, 0, 0, 0, false);
        EXPECT_EQ(Draws(), (Events{"image draw"}));
        EXPECT_EQ(m_log.IndexOf("target bind"), -1);
        EXPECT_EQ(log.Count("FBO", "Cannot render filtered 3D Templates - no FBO"), c.noFboLines);
    }
}

TEST_F(SceneFilterPass, UnknownOutputSizeFallsBackToTheFrameRectangle)
{
    m_resources.width = 0;
    orvia::test::LogCapture log;
    m_scene.Render(-1, 0, 0, 0, false);
    EXPECT_EQ(log.Count("FBO", "FB1 width/height uninitialized; forcing to 720 x 486; pbuf=0"), 1u);
    EXPECT_EQ(orvia::test::CountOf(m_gl.Calls(), "Ortho(0, 720, 0, 486, -100, 100)"), 1u);
}

} // namespace
