// While an item's cut effect runs, the render loop draws the item's scene
// into the frame buffer's effect target and the effect composites that
// picture into the frame, drawn in the effect's own projection with the
// stencil test on and no depth test or lighting. The target is made on the
// drawing context the first time an effect runs and then reused; without
// an effect the scene draws straight into the frame. Real pixels: a fake
// effect that shows the target's picture left of a column only.

#include "../EglTestSupport.h"
#include "output/playout/PlayoutTestSupport.h"

#include "output/ports/OutputCutEffectFactory.h"
#include "output/compositor/FrameBufferObject.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/GLProc.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

#include <span>
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using orvia::CFrameBuffer;
using orvia::CFrameBufferObject;
using orvia::CPlayItem;
using orvia::CSceneManager;
using orvia::EglContext;

constexpr int kEffectSide = 16;
// The fake effect shows the target's picture in the columns left of this.
constexpr int kRevealColumns = 6;

GLuint BoundDrawFramebuffer()
{
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    return static_cast<GLuint>(bound);
}

void FillEffectViewport()
{
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
}

// What the effect found when it was asked to draw a frame.
struct EffectVisit
{
    int32_t frame = -1;
    int32_t field = -1;
    bool out = false;
    GLuint drawnInto = 0;
    const CFrameBufferObject* target = nullptr;
    GLuint targetName = 0;
    uint64_t targetOwner = 0;
    uint64_t context = 0;
    std::vector<double> projection;
    std::vector<double> modelview;
    bool stencil = false;
    bool depth = false;
    bool lighting = false;
    bool texGen = true;
};

// A wipe frozen at one column: it draws its owner buffer's effect target
// over the frame, left of kRevealColumns only, and notes the state it was
// drawn in. Not armed until the buffer sets it up.
class RevealEffect : public orvia::IOutputCutEffect
{
public:
    RevealEffect(CFrameBuffer* owner, int32_t length) : m_owner(owner), m_length(length) {}
    int32_t GetLength() const override { return m_length; }
    QString GetName() const override { return QStringLiteral("Wipe"); }
    void SetOwner(CFrameBuffer* buffer) override { m_owner = buffer; }
    void Arm() override { m_armed = true; }
    bool IsArmed() const override { return m_armed; }
    void Render(int32_t frame, int32_t field, bool out) override
    {
        if (!EglContext::Current() || !m_owner) {
            std::lock_guard lock(m_lock);
            EffectVisit visit;
            visit.frame = frame;
            visit.field = field;
            visit.out = out;
            m_visits.push_back(visit);
            return;
        }
        EffectVisit visit;
        visit.frame = frame;
        visit.field = field;
        visit.out = out;
        visit.drawnInto = BoundDrawFramebuffer();
        CFrameBufferObject* target = m_owner->GetEffectTarget();
        visit.target = target;
        visit.targetName = target ? target->GetFramebufferName() : 0;
        visit.targetOwner = target ? target->GetOwnerContext() : 0;
        visit.context = EglContext::Current() ? EglContext::Current()->Id() : 0;
        visit.projection.resize(16);
        visit.modelview.resize(16);
        glGetDoublev(GL_PROJECTION_MATRIX, visit.projection.data());
        glGetDoublev(GL_MODELVIEW_MATRIX, visit.modelview.data());
        visit.stencil = glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;
        visit.depth = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
        visit.lighting = glIsEnabled(GL_LIGHTING) == GL_TRUE;
        visit.texGen = glIsEnabled(GL_TEXTURE_GEN_S) == GL_TRUE || glIsEnabled(GL_TEXTURE_GEN_T) == GL_TRUE;
        {
            std::lock_guard lock(m_lock);
            m_visits.push_back(visit);
        }
        if (!target || !target->BindTexture(0, GL_NEAREST)) {
            return;
        }
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glDisable(GL_BLEND);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, kRevealColumns, 1 << 14);
        FillEffectViewport();
        glDisable(GL_SCISSOR_TEST);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        target->UnbindTexture();
    }
    std::vector<EffectVisit> Visits()
    {
        std::lock_guard lock(m_lock);
        return m_visits;
    }

private:
    CFrameBuffer* m_owner;
    int32_t m_length;
    bool m_armed = false;
    std::mutex m_lock; // guards m_visits (the play thread draws, the test reads)
    std::vector<EffectVisit> m_visits;
};

// The standard effect projection, built independently: a 45 degree field
// of view, aspect 1, near 0.001, far 100 (column-major).
std::vector<double> EffectProjection()
{
    const double f = 1.0 / std::tan(45.0 * 3.14159265358979323846 / 360.0);
    const double nearPlane = 0.001;
    const double farPlane = 100.0;
    std::vector<double> m(16, 0.0);
    m[0] = f;
    m[5] = f;
    m[10] = (farPlane + nearPlane) / (nearPlane - farPlane);
    m[11] = -1.0;
    m[14] = 2.0 * farPlane * nearPlane / (nearPlane - farPlane);
    return m;
}

void ExpectSameMatrix(const std::vector<double>& seen, const std::vector<double>& expected)
{
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_NEAR(seen[i], expected[i], 1e-6 * std::max(1.0, std::abs(expected[i]))) << "element " << i;
    }
}

std::vector<double> IdentityMatrix4()
{
    std::vector<double> m(16, 0.0);
    m[0] = m[5] = m[10] = m[15] = 1.0;
    return m;
}

// An output whose one item fills the frame: red in field 2, green in field
// 1, blue in a whole frame; it notes the frame-buffer object it drew into.
class EffectColourOutput : public orvia::test::TimedOutput
{
public:
    explicit EffectColourOutput(uint32_t standard) : TimedOutput(standard, {30000, 1001}, 100)
    {
        SetPictureSize(kEffectSide, kEffectSide);
    }
    bool RenderItem(CPlayItem& item, int32_t frame, int32_t field, bool firstPass) override
    {
        drawnInto.push_back(BoundDrawFramebuffer());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glColor4f(field == 2 ? 1.0f : 0.0f, field == 1 ? 1.0f : 0.0f, field == 0 ? 1.0f : 0.0f, 1.0f);
        FillEffectViewport();
        return TimedOutput::RenderItem(item, frame, field, firstPass);
    }

    std::vector<GLuint> drawnInto;
};

struct EffectFrameDrawn
{
    std::vector<uint8_t> pixels;
    GLuint frame = 0;
};

class EffectTarget : public orvia::test::EglFixture
{
protected:
    static CPlayItem* OneItem(EffectColourOutput& fb)
    {
        CPlayItem* item = orvia::test::NewPlayItem();
        EXPECT_GE(fb.GetOutputSceneManager()->AddScene(item, 0x2, true), 0);
        return item;
    }

    // One frame of `item` into a frame target of its own, with the field
    // mask's test left on as a back-end leaves it.
    static EffectFrameDrawn Draw(EffectColourOutput& fb, CPlayItem* item, uint32_t flags = 0)
    {
        CFrameBufferObject target;
        EXPECT_TRUE(target.CreateWithSize(kEffectSide, kEffectSide, CFrameBufferObject::kCanvasFlags));
        EXPECT_TRUE(target.Bind());
        glViewport(0, 0, kEffectSide, kEffectSide);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_NOTEQUAL, 128, 0xFF);
        std::vector<CPlayItem*> items{item};
        fb.GetOutputSceneManager()->RenderFrame(kEffectSide, kEffectSide, nullptr, GL_RGBA, flags, nullptr, &items);
        EffectFrameDrawn frame;
        frame.frame = target.GetFramebufferName();
        frame.pixels.resize(static_cast<size_t>(kEffectSide * kEffectSide * 4));
        EXPECT_TRUE(target.ReadPixels(0, 0, kEffectSide, kEffectSide, GL_RGBA, frame.pixels.data()));
        target.Unbind();
        return frame;
    }

    // The colour of column x of each row from the bottom: 'r', 'g', 'b',
    // '.' (transparent black) or '?'.
    static std::string Column(const EffectFrameDrawn& frame, int x)
    {
        std::string colours;
        for (int y = 0; y < kEffectSide; ++y) {
            const uint8_t* p = &frame.pixels[static_cast<size_t>((y * kEffectSide + x) * 4)];
            const bool r = p[0] > 200;
            const bool g = p[1] > 200;
            const bool b = p[2] > 200;
            const bool clear = p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0;
            colours += clear                ? '.'
                       : r && !g && !b      ? 'r'
                       : g && !r && !b      ? 'g'
                       : b && !r && !g      ? 'b'
                                            : '?';
        }
        return colours;
    }
};

TEST_F(EffectTarget, TheSceneIsDrawnIntoTheTargetAndTheEffectCompositesItInItsOwnState)
{
    ORVIA_START_GL_OR_SKIP(kEffectSide, kEffectSide);
    const struct
    {
        const char* name;
        uint32_t standard;
        bool out;
        uint32_t flags;
        const char* shown; // the revealed columns, rows from the bottom
    } cases[] = {
        {"in, interlaced", orvia::test::kStandard1080i, false, 0, "grgrgrgrgrgrgrgr"},
        {"out, interlaced", orvia::test::kStandard1080i, true, 0, "grgrgrgrgrgrgrgr"},
        {"in, progressive", orvia::test::kStandard720p, false, 0, "bbbbbbbbbbbbbbbb"},
        {"out, progressive, through the pass target", orvia::test::kStandard720p, true,
         CSceneManager::kRenderOffscreen, "bbbbbbbbbbbbbbbb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EffectColourOutput fb(c.standard);
        RevealEffect effect(&fb, 15);
        (c.out ? fb.effectOut : fb.effectIn) = &effect;
        CPlayItem* item = OneItem(fb);
        item->SetPlayState(c.out ? 0x100 : 0x1000, true);
        const EffectFrameDrawn frame = Draw(fb, item, c.flags);

        // Only what the effect drew from the target reaches the frame.
        EXPECT_EQ(Column(frame, 0), c.shown);
        EXPECT_EQ(Column(frame, kRevealColumns - 1), c.shown);
        EXPECT_EQ(Column(frame, kRevealColumns), std::string(kEffectSide, '.'));
        EXPECT_EQ(Column(frame, kEffectSide - 1), std::string(kEffectSide, '.'));

        const CFrameBufferObject* target = fb.GetEffectTarget();
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(target->HasSize(kEffectSide, kEffectSide));
        EXPECT_EQ(target->GetOwnerContext(), m_context->Id()) << "made on the drawing context";
        EXPECT_EQ(fb.drawnInto, std::vector<GLuint>(fb.drawnInto.size(), target->GetFramebufferName()));
        const std::vector<EffectVisit> visits = effect.Visits();
        ASSERT_EQ(visits.size(), fb.drawnInto.size()) << "one effect frame a pass";
        for (const EffectVisit& visit : visits) {
            EXPECT_EQ(visit.out, c.out);
            EXPECT_EQ(visit.target, target);
            EXPECT_NE(visit.drawnInto, target->GetFramebufferName()) << "the target is unbound for the effect";
            const GLuint composed = c.flags != 0 ? fb.GetPassTarget()->GetFramebufferName() : frame.frame;
            EXPECT_EQ(visit.drawnInto, composed);
            ExpectSameMatrix(visit.projection, EffectProjection());
            ExpectSameMatrix(visit.modelview, IdentityMatrix4());
            EXPECT_TRUE(visit.stencil);
            EXPECT_FALSE(visit.depth);
            EXPECT_FALSE(visit.lighting);
            EXPECT_FALSE(visit.texGen);
        }
        // Afterwards the stencil test is off and the caller's matrices are back.
        EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    }
}

TEST_F(EffectTarget, IsMadeOnceAndReusedWhileWithoutAnEffectTheSceneDrawsIntoTheFrame)
{
    ORVIA_START_GL_OR_SKIP(kEffectSide, kEffectSide);
    EffectColourOutput fb(orvia::test::kStandard720p);
    RevealEffect effect(&fb, 15);
    CPlayItem* item = OneItem(fb);

    // Without an effect: straight into the frame, and no target is made.
    const EffectFrameDrawn before = Draw(fb, item);
    EXPECT_EQ(Column(before, kEffectSide - 1), std::string(kEffectSide, 'b'));
    EXPECT_EQ(fb.drawnInto, std::vector<GLuint>{before.frame});
    EXPECT_EQ(fb.GetEffectTarget(), nullptr);

    fb.effectIn = &effect;
    item->SetPlayState(0x1000, true);
    Draw(fb, item);
    const CFrameBufferObject* made = fb.GetEffectTarget();
    ASSERT_NE(made, nullptr);
    const GLuint name = made->GetFramebufferName();
    Draw(fb, item);
    Draw(fb, item);
    EXPECT_EQ(fb.GetEffectTarget(), made);
    EXPECT_EQ(fb.GetEffectTarget()->GetFramebufferName(), name);
    EXPECT_EQ(std::vector<GLuint>(fb.drawnInto.begin() + 1, fb.drawnInto.end()), std::vector<GLuint>(3, name));
    const std::vector<EffectVisit> visits = effect.Visits();
    ASSERT_EQ(visits.size(), 3u);
    for (size_t i = 0; i < visits.size(); ++i) {
        EXPECT_EQ(visits[i].frame, static_cast<int32_t>(i)) << "the effect's frames count on";
        EXPECT_EQ(visits[i].targetName, name);
    }

    // The effect over: the scene draws into the frame again.
    item->SetPlayState(0x2, true);
    const EffectFrameDrawn after = Draw(fb, item);
    EXPECT_EQ(fb.drawnInto.back(), after.frame);
    EXPECT_EQ(Column(after, kEffectSide - 1), std::string(kEffectSide, 'b'));
    EXPECT_EQ(effect.Visits().size(), 3u);
}

// Effects made by name for the buffer's defaults.
class RevealEffectFactory : public orvia::IOutputCutEffectFactory
{
public:
    std::unique_ptr<orvia::IOutputCutEffect> CreateEffectFromRecord(std::span<const uint8_t>) override { return nullptr; }
    std::unique_ptr<orvia::IOutputCutEffect> CreateEffect(const QString& name, int32_t length, bool) override
    {
        return name == QStringLiteral("Wipe") ? std::make_unique<RevealEffect>(nullptr, length) : nullptr;
    }
};

// The buffer's default effect in as the take's: made by name but not yet
// set up; the loop sets the buffer's effects up before it draws.
TEST_F(EffectTarget, AnEffectNotYetSetUpIsSetUpBeforeItDraws)
{
    ORVIA_START_GL_OR_SKIP(kEffectSide, kEffectSide);
    RevealEffectFactory factory;
    orvia::ScopedService<orvia::IOutputCutEffectFactory> installed{&factory};
    EffectColourOutput fb(orvia::test::kStandard720p);
    ASSERT_TRUE(fb.SetCutEffectIn(QStringLiteral("Wipe")));
    auto* effect = dynamic_cast<RevealEffect*>(fb.GetDefaultCutEffect(false));
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->IsArmed());
    fb.effectIn = effect;
    CPlayItem* item = OneItem(fb);
    item->SetPlayState(0x1000, true);
    const EffectFrameDrawn frame = Draw(fb, item);
    EXPECT_TRUE(effect->IsArmed());
    ASSERT_EQ(effect->Visits().size(), 1u);
    EXPECT_EQ(Column(frame, 0), std::string(kEffectSide, 'b'));
    EXPECT_EQ(Column(frame, kEffectSide - 1), std::string(kEffectSide, '.'));
}

// A target made on another context (the canvas view's, when a take set the
// effects up there) cannot be bound on the drawing context: the loop makes
// its own, and the other one's frame-buffer object waits for its context.
TEST_F(EffectTarget, ATargetOfAnotherContextIsMadeAgainOnTheDrawingContext)
{
    ORVIA_START_GL_OR_SKIP(kEffectSide, kEffectSide);
    EffectColourOutput fb(orvia::test::kStandard720p);
    std::string error;
    std::unique_ptr<EglContext> other = EglContext::Create(kEffectSide, kEffectSide, {}, &error);
    ASSERT_NE(other, nullptr) << error;
    ASSERT_TRUE(other->MakeCurrent());
    ASSERT_TRUE(fb.CreateEffectTarget());
    const GLuint foreign = fb.GetEffectTarget()->GetFramebufferName();
    EXPECT_EQ(fb.GetEffectTarget()->GetOwnerContext(), other->Id());
    ASSERT_TRUE(m_context->MakeCurrent());

    RevealEffect effect(&fb, 15);
    fb.effectIn = &effect;
    CPlayItem* item = OneItem(fb);
    item->SetPlayState(0x1000, true);
    const EffectFrameDrawn frame = Draw(fb, item);
    ASSERT_NE(fb.GetEffectTarget(), nullptr);
    EXPECT_EQ(fb.GetEffectTarget()->GetOwnerContext(), m_context->Id());
    EXPECT_EQ(fb.drawnInto, std::vector<GLuint>{fb.GetEffectTarget()->GetFramebufferName()});
    EXPECT_EQ(Column(frame, 0), std::string(kEffectSide, 'b'));
    EXPECT_EQ(Column(frame, kEffectSide - 1), std::string(kEffectSide, '.'));

    // The replaced object is deleted once its own context is current again.
    const auto isFramebuffer = orvia::GetGLProcAs<PFNGLISFRAMEBUFFERPROC>("glIsFramebuffer");
    ASSERT_TRUE(other->MakeCurrent());
    EXPECT_FALSE(isFramebuffer(foreign));
    ASSERT_TRUE(m_context->MakeCurrent());
}

// Without a current context no target can be made: the scene and the
// effect draw into the frame as they did, and the effect still runs its
// frames.
TEST(EffectTargetFallback, WithoutAContextTheEffectRunsOverTheFrame)
{
    orvia::test::TimedOutput fb(orvia::test::kStandard720p, {30000, 1001}, 100);
    RevealEffect effect(&fb, 2);
    fb.effectIn = &effect;
    CPlayItem* item = orvia::test::NewPlayItem();
    ASSERT_GE(fb.GetOutputSceneManager()->AddScene(item, 0x2, true), 0);
    item->SetPlayState(0x1000, true);
    std::vector<CPlayItem*> items{item};
    for (int i = 0; i < 3; ++i) {
        fb.GetOutputSceneManager()->RenderFrame(kEffectSide, kEffectSide, nullptr, GL_RGBA, 0, nullptr, &items);
    }
    EXPECT_EQ(fb.GetEffectTarget(), nullptr);
    ASSERT_EQ(effect.Visits().size(), 3u);
    EXPECT_EQ(effect.Visits().back().frame, 2);
    EXPECT_EQ(item->GetPlayState() & 0xFFFF, 0x4u) << "the effect in ended";
}

} // namespace
