// The GL objects a text window makes as it is drawn belong to it: its glyph
// pages (textures) and the display lists of its text blocks go when the
// window goes, at once on a context of the share group, or through the
// deferred-deletion queue when it is destroyed where no context is current
// (the user-interface thread, after a message left air). Drawn through the
// host driver; the objects are counted by asking the driver for each name.

#include "support/scene/FakeSceneOutput.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/TextWindowTestSupport.h"
#include "text/window/WindowOnScene.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLDeletionQueue.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"

#include "support/gl/HostGLSurfaceTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr int kOwnedWidth = 320;
constexpr int kOwnedHeight = 120;
// Names are handed out from 1 upwards in the share group: every object the
// suite's program made so far lies below this.
constexpr GLuint kNamesLookedAt = 20000;

struct LiveObjects
{
    int textures = 0;
    int lists = 0;
};

LiveObjects CountLiveObjects()
{
    LiveObjects live;
    for (GLuint name = 1; name < kNamesLookedAt; ++name) {
        live.textures += glIsTexture(name) ? 1 : 0;
        live.lists += glIsList(name) ? 1 : 0;
    }
    return live;
}

class TextWindowGLObjects : public orvia::test::HostGLSurfaceTest<>
{
protected:
    TextWindowGLObjects() : HostGLSurfaceTest(kOwnedWidth, kOwnedHeight) {}

    void TearDown() override
    {
        HostGLSurfaceTest::TearDown();
        orvia::SetCurrentContextType(0);
    }

    orvia::test::ScopedHost m_host{720};
};

void PrepareOwned(CWindow2D& window, const QString& text)
{
    window.LegacyWindow().Resize({0, 0, kOwnedWidth, kOwnedHeight});
    window.LegacyWindow().DLObject().AddWideText(text);
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    data.Layout();
    for (const auto& element : data.ElementList().Elements()) {
        if (element->Kind() == 0)
            window.CacheChar(static_cast<CMyCharObj*>(element.get()));
    }
    window.SetWindowRect({0, 0, kOwnedWidth, kOwnedHeight});
    window.SetScissor({0, 0, kOwnedWidth, kOwnedHeight});
    window.SetViewport({0, 0, kOwnedWidth, kOwnedHeight});
    window.SetProjectionRect({0.0f, 0.0f, float(kOwnedWidth), float(kOwnedHeight)});
}

void DrawOwned(CWindow2D& window)
{
    CAnimationState state;
    state.SetAttribute(orvia::attr::EffectPct, 50.0);
    const int32_t frame = 0;
    window.Render(&state, &frame, 0);
    GL(ContextTypeCurrent)->Finish();
}

// A window drawn on air: a plain one draws its glyph pages; a type-on draws
// its text blocks, each with its display list.
struct DrawnWindow
{
    std::unique_ptr<orvia::test::FakeSceneOutput> output;
    std::unique_ptr<orvia::test::WindowOnScene<CWindow2D>> on;
};

DrawnWindow DrawPlainWindow()
{
    DrawnWindow drawn;
    drawn.output = std::make_unique<orvia::test::FakeSceneOutput>();
    drawn.on = std::make_unique<orvia::test::WindowOnScene<CWindow2D>>(new CWindow2D(), *drawn.output);
    PrepareOwned(*drawn.on->window, QStringLiteral("Orvia on air"));
    DrawOwned(*drawn.on->window);
    return drawn;
}

DrawnWindow DrawTypeOn()
{
    DrawnWindow drawn;
    drawn.output = std::make_unique<orvia::test::FakeSceneOutput>();
    drawn.output->animating = true;
    drawn.output->playing = true;
    drawn.on = std::make_unique<orvia::test::WindowOnScene<CWindow2D>>(new CWindow2D(CWindow2D::kTypeOn), *drawn.output);
    CWindow2D& window = *drawn.on->window;
    PrepareOwned(window, QStringLiteral("Typed on air"));
    EXPECT_TRUE(window.UsesTextBlocks());
    EXPECT_TRUE(window.RebuildTextBlocks(GL(ContextTypeCurrent)));
    DrawOwned(window);
    return drawn;
}

TEST_F(TextWindowGLObjects, AWindowsTexturesAndListsGoWithIt)
{
    if (!Ready())
        return;
    struct Case
    {
        const char* what;
        std::function<DrawnWindow()> draw;
        bool textures;
        bool lists;
    };
    const Case cases[] = {
        {"a plain window's glyph pages", DrawPlainWindow, true, false},
        {"a type-on's glyph pages and text-block lists", DrawTypeOn, true, true},
    };
    for (const Case& c : cases) {
        for (const bool onContext : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (onContext ? ", destroyed on the context" : ", destroyed off it"));
            const LiveObjects before = CountLiveObjects();
            DrawnWindow drawn = c.draw();
            const LiveObjects drawnLive = CountLiveObjects();
            EXPECT_EQ(drawnLive.textures > before.textures, c.textures);
            EXPECT_EQ(drawnLive.lists > before.lists, c.lists);

            orvia::EglContext* context = orvia::EglContext::Current();
            ASSERT_NE(context, nullptr);
            if (!onContext) {
                ASSERT_TRUE(context->DoneCurrent());
            }
            const size_t queued = orvia::ServiceOrDefault<orvia::GLDeletionQueue>().Pending();
            drawn.on.reset();
            drawn.output.reset();
            if (!onContext) {
                EXPECT_GT(orvia::ServiceOrDefault<orvia::GLDeletionQueue>().Pending(), queued) << "they wait for a context";
                ASSERT_TRUE(context->MakeCurrent());   // the next holder deletes them
            }
            const LiveObjects after = CountLiveObjects();
            EXPECT_EQ(after.textures, before.textures);
            EXPECT_EQ(after.lists, before.lists);
        }
    }
}

} // namespace
