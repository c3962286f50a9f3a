// The backgrounds behind a text window's text: its own (solid, ramp or image
// over the client area), its template fields' (at the field's place), the
// blocks' compiled image backgrounds, and where Render draws them.

#include "text/window/TextWindowTestSupport.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/WindowGLFixture.h"

#include "gl/GLSelect.h"
#include "scene/animation/AnimationState.h"
#include "support/gl/RecordingGL.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/ports/2DTextImage.h"
#include "text/ports/TextWindowView.h"
#include "text/window/2DTextBackground.h"
#include "text/window/TextBlock.h"
#include "text/window/Window2D.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using orvia::test::Hex;
using orvia::test::RecordingGL;
using Calls = std::vector<std::string>;
using Rect32 = CWindow2D::Rect32;

// What one draw of a background received, and how many GL calls came before it.
struct Drawn
{
    std::string how;
    CAnimationState* state = nullptr;
    Rect32 rect{};
    int32_t width = 0;
    int32_t height = 0;
    size_t callsBefore = 0;
};

class SolidBackground : public CPrimitive, public C2DTextBackground
{
public:
    explicit SolidBackground(RecordingGL& gl) : CPrimitive(false), m_gl(gl) {}
    using CPrimitive::Render;
    void Render(CAnimationState* state, float x, float y, float width, float height, int32_t target) override
    {
        drawn.push_back({"Render target " + std::to_string(target), state,
                         {int32_t(x), int32_t(y), int32_t(x + width), int32_t(y + height)}, int32_t(width),
                         int32_t(height), m_gl.Calls().size()});
    }
    void RenderRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override
    {
        drawn.push_back({"RenderRect", nullptr, {left, top, right, bottom}, right - left, bottom - top,
                         m_gl.Calls().size()});
    }
    std::vector<Drawn> drawn;

private:
    RecordingGL& m_gl;
};

class ImageBackground : public CPrimitive, public C2DTextImage
{
public:
    explicit ImageBackground(RecordingGL& gl) : CPrimitive(false), C2DTextImage("back.png"), m_gl(gl) {}
    void DrawInRect(CPrimitive*, CAnimationState* state, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    int32_t width, int32_t height) override
    {
        m_gl.Call("DrawInRect");
        drawn.push_back({"DrawInRect", state, {left, top, right, bottom}, width, height, m_gl.Calls().size()});
    }
    void SetFitMode(int32_t) override {}
    std::vector<Drawn> drawn;

private:
    RecordingGL& m_gl;
};

class ParentView : public orvia::ITextWindowView
{
public:
    void Invalidate() override {}
    bool HasViewAngle() const override { return false; }
    void ApplyViewAngle(bool) override {}
};

class WindowBackground : public orvia::test::RecordingGLWindowTest
{
protected:
    void SetUp() override
    {
        RecordingGLWindowTest::SetUp();
        window.LegacyWindow().Resize({0, 0, 320, 120});
    }
    CLegacy2DElement* AddTemplate()
    {
        tagTemplate0 settings;
        settings.placement = {10, 20, 110, 60};
        settings.number = 1;
        settings.name = QStringLiteral("Field");
        settings.text = QStringLiteral("AB");
        CLegacy2DElement* element = window.LegacyWindow().DLObject().AddLegacy2D(&settings);
        window.LegacyWindow().DisplayData().Layout();
        return element;
    }
    static Rect32 PlaceOf(const CLegacy2DElement& element, const CWindow2D& window)
    {
        const auto origin = element.GetX0Y0(&const_cast<CWindow2D&>(window).LegacyWindow().DisplayData());
        return {origin.x, origin.y, origin.x + element.Width(), origin.y + element.Height()};
    }
    size_t IndexOf(const std::string& call) const
    {
        const Calls calls = gl.Calls();
        return static_cast<size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
    }

    CWindow2D window;
    ParentView parent;
    SolidBackground solid{gl};
    ImageBackground image{gl};
};

TEST_F(WindowBackground, WindowBackgroundFillsTheClientAreaAtTheScrollOffset)
{
    CAnimationState state;
    struct Case
    {
        const char* label;
        bool parentView;
        bool solidObject;
        bool imageObject;
        size_t solidDraws;
        size_t imageDraws;
    };
    const Case cases[] = {
        {"solid in a view", true, true, false, 1, 0},
        {"image in a view", true, false, true, 0, 1},
        {"solid without a view", false, true, false, 0, 0},
        {"image without a view", false, false, true, 0, 0},
        {"no background", true, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        solid.drawn.clear();
        image.drawn.clear();
        window.SetParentView(c.parentView ? &parent : nullptr);
        window.LegacyWindow().SetBackground(c.solidObject ? &solid : nullptr, 2);
        window.LegacyWindow().SetBKG(c.imageObject ? &image : nullptr);
        gl.ClearCalls();
        window.DrawWindowBackground(&state, 40, 5);
        ASSERT_EQ(solid.drawn.size(), c.solidDraws);
        ASSERT_EQ(image.drawn.size(), c.imageDraws);
        for (const Drawn& d : solid.drawn) {
            EXPECT_EQ(d.how, "Render target 2");
            EXPECT_EQ(d.state, &state);
            EXPECT_EQ(d.rect, (Rect32{40, 5, 360, 125}));
            // Drawn with lighting off inside pushed enable bits.
            const Calls calls = gl.Calls();
            ASSERT_GE(calls.size(), 2u);
            EXPECT_EQ(calls[d.callsBefore - 2], "PushAttrib(0x2000)");
            EXPECT_EQ(calls[d.callsBefore - 1], "Disable(0xB50)");
            EXPECT_EQ(calls.back(), "PopAttrib()");
        }
        for (const Drawn& d : image.drawn) {
            EXPECT_EQ(d.state, &state);
            EXPECT_EQ(d.rect, (Rect32{40, 5, 360, 125}));
            EXPECT_EQ(d.width, 320);
            EXPECT_EQ(d.height, 120);
            const Calls calls = gl.Calls();
            EXPECT_EQ(Calls(calls.end() - 2, calls.end()), (Calls{"Disable(0x84F5)", "Enable(0xDE1)"}));
        }
        if (c.solidDraws + c.imageDraws == 0) {
            EXPECT_TRUE(gl.Calls().empty());
        }
    }
    window.LegacyWindow().SetBackground(nullptr, 2);
    window.LegacyWindow().SetBKG(nullptr);
}

TEST_F(WindowBackground, TemplateBackgroundIsDrawnAtTheFieldsPlace)
{
    CLegacy2DElement* element = AddTemplate();
    ASSERT_NE(element, nullptr);
    CLegacyRowBased* rb = element->RowBased();
    const Rect32 place = PlaceOf(*element, window);

    // None: nothing drawn, no GL call.
    gl.ClearCalls();
    EXPECT_FALSE(window.DrawRowBasedBackground(element));
    EXPECT_TRUE(gl.Calls().empty());
    EXPECT_FALSE(window.DrawRowBasedBackground(nullptr));

    rb->SetBackground(3, &solid, nullptr);
    gl.ClearCalls();
    EXPECT_TRUE(window.DrawRowBasedBackground(element));
    ASSERT_EQ(solid.drawn.size(), 1u);
    EXPECT_EQ(solid.drawn[0].how, "RenderRect");
    EXPECT_EQ(solid.drawn[0].rect, place);

    rb->SetBackground(4, nullptr, &image);
    EXPECT_TRUE(window.DrawRowBasedBackground(element));
    ASSERT_EQ(image.drawn.size(), 1u);
    EXPECT_EQ(image.drawn[0].rect, place);
    EXPECT_EQ(image.drawn[0].state, nullptr);
    EXPECT_EQ(image.drawn[0].width, place.Width());
    EXPECT_EQ(image.drawn[0].height, place.Height());

    // Through the template background service: field 1 in the output's pass.
    image.drawn.clear();
    EXPECT_EQ(window.DrawTemplateBackground(1, true, &gl), orvia::S_OK);
    EXPECT_EQ(image.drawn.size(), 1u);
    rb->SetBackground(0, nullptr, nullptr);
}

TEST_F(WindowBackground, BlockCompilesAnImageBackgroundOnceAndDrawsSolidOnesDirectly)
{
    CLegacy2DElement* element = AddTemplate();
    ASSERT_NE(element, nullptr);
    CLegacyRowBased* rb = element->RowBased();
    CTextBlock block(true);
    EXPECT_FALSE(window.DrawBlockBackground(&block, true, &gl));
    block.m_elements.push_back(element);
    EXPECT_FALSE(window.DrawBlockBackground(&block, true, &gl));

    rb->SetBackground(4, nullptr, &image);
    gl.ClearCalls();
    EXPECT_TRUE(window.DrawBlockBackground(&block, true, &gl));
    EXPECT_EQ(image.drawn.size(), 1u);
    ASSERT_NE(block.m_nDisplayList, 0u);
    const uint32_t list = block.m_nDisplayList;
    EXPECT_LT(IndexOf("NewList(" + Hex(list) + ", 0x1300)"), IndexOf("DrawInRect()"));
    EXPECT_LT(IndexOf("DrawInRect()"), IndexOf("EndList()"));
    gl.ClearCalls();
    EXPECT_TRUE(window.DrawBlockBackground(&block, true, &gl));
    EXPECT_EQ(image.drawn.size(), 1u);
    EXPECT_EQ(gl.Calls(), Calls{"CallList(" + Hex(list) + ")"});

    rb->SetBackground(2, &solid, nullptr);
    CTextBlock solidBlock(true);
    solidBlock.m_elements.push_back(element);
    EXPECT_TRUE(window.DrawBlockBackground(&solidBlock, true, &gl));
    EXPECT_TRUE(window.DrawBlockBackground(&solidBlock, true, &gl));
    EXPECT_EQ(solid.drawn.size(), 2u);
    EXPECT_EQ(solidBlock.m_nDisplayList, 0u);
    rb->SetBackground(0, nullptr, nullptr);
}

TEST_F(WindowBackground, RenderDrawsTheWindowBackgroundAfterTheTextWhenFrontFirst)
{
    ASSERT_EQ(window.AddText(u"Hi"), orvia::S_OK);
    window.SetParentView(&parent);
    window.LegacyWindow().SetBackground(&solid, 2);
    window.SetWindowRect({0, 0, 320, 120});
    window.SetScissor({0, 0, 320, 120});
    window.SetProjectionRect({0.0f, 0.0f, 320.0f, 120.0f});
    gl.ClearCalls();
    const int32_t frame = 0;
    window.Render(nullptr, &frame, 0);
    ASSERT_EQ(solid.drawn.size(), 1u);
    // Without an output the scene render flag is set: the text first.
    EXPECT_GT(solid.drawn[0].callsBefore, IndexOf("Disable(0xC11)"));
    EXPECT_LT(solid.drawn[0].callsBefore, IndexOf("PopMatrix()"));
    window.LegacyWindow().SetBackground(nullptr, 2);
}

} // namespace
