// A frame buffer's mask resources, asked for the way the scene's mask passes
// ask (ISceneOutput::GetMaskResources on the buffer the scene renders for):
// each thread gets its own target and programs; the target follows the
// drawing's size and samples and keeps itself while they stay; a target
// that cannot be made sets "Mask generation failed!"; the five programs
// link on this machine's OpenGL with their outputs and samplers in place.

#include "../EglTestSupport.h"

#include "gl/GlewContext.h"
#include "gl/glsl/GLSLProgram.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/masks/FrameBufferMasks.h"
#include "output/masks/MaskingStructures.h"
#include "platform/egl/GLProc.h"
#include "scene/ports/MaskResources.h"
#include "scene/ports/SceneOutput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

namespace {

using orvia::CFrameBuffer;
using orvia::CMaskTarget;
using orvia::IMaskResources;
using orvia::ISceneOutput;

class FrameBufferMasks : public orvia::test::EglFixture
{
protected:
    FrameBufferMasks() { m_buffer.SetPictureSize(320, 180); }
    void TearDown() override
    {
        if (m_tables)
            m_tables->MakeCurrent(false);
        m_tables.reset();
        EglFixture::TearDown();
    }
    // The GLSL layer's function tables, current on this thread (what a
    // render context's MakeCurrent does for its thread).
    void StartTables()
    {
        m_tables = std::make_unique<CGlewContext>();
        ASSERT_TRUE(m_tables->MakeCurrent(true));
    }

    // The mask target as a scene finds it.
    CMaskTarget* SceneTarget()
    {
        ISceneOutput& output = m_buffer;
        IMaskResources* resources = output.GetMaskResources();
        return resources ? static_cast<CMaskTarget*>(resources->GetMaskTarget()) : nullptr;
    }

    CFrameBuffer m_buffer{nullptr};
    std::unique_ptr<CGlewContext> m_tables;
};

TEST_F(FrameBufferMasks, TheTargetFollowsTheSizeAndSamplesAndIsKeptWhileTheyStay)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    m_buffer.SetNumber(3);
    struct Step
    {
        const char* what;
        int32_t antialias;
        bool viewportSizing;
        int32_t width;
        int32_t height;
        uint32_t flags;
        bool sameAsBefore;
    };
    const Step steps[] = {
        {"first request", 4, false, 320, 180, 0x2600, false},
        {"nothing changed", 4, false, 320, 180, 0x2600, true},
        {"4 to 8 samples", 8, false, 320, 180, 0x4600, false},
        {"no antialias", 0, false, 320, 180, 0x600, false},
        {"2 samples", 2, false, 320, 180, 0x1600, false},
        {"drawing into another target: the viewport's size", 2, true, 100, 50, 0x1600, false},
        {"the same viewport", 2, true, 100, 50, 0x1600, true},
    };
    glViewport(0, 0, 100, 50);
    CMaskTarget* before = nullptr;
    int32_t tag = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        m_buffer.GetMasks().SetAntialiasSamples(s.antialias);
        m_buffer.GetMasks().SetViewportSizing(s.viewportSizing);
        CMaskTarget* target = SceneTarget();
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->GetWidth(), s.width);
        EXPECT_EQ(target->GetHeight(), s.height);
        EXPECT_EQ(target->Object().GetFlags(), s.flags);
        EXPECT_EQ(target->Object().GetName(), QStringLiteral("Mask FB3"));
        // A kept target still carries the tag the step before gave it (a new
        // one may take the old one's address, never its tag).
        EXPECT_EQ(target == before && target->Object().GetTag() == tag, s.sameAsBefore);
        // Three colour textures to sample and a depth texture.
        const orvia::CFrameBufferObject& sampled =
            target->Object().GetCompanion() ? *target->Object().GetCompanion() : target->Object();
        for (GLenum point : {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2, GL_DEPTH_ATTACHMENT})
            EXPECT_NE(sampled.GetAttachmentTexture(point), 0u) << std::hex << point;
        before = target;
        target->Object().SetTag(++tag);
    }
    EXPECT_EQ(m_buffer.GetErrorMessage(), QString());

    // The same thread drawing on another context of the group: the target
    // is made again there (a frame-buffer object is not shared).
    std::string error;
    std::unique_ptr<orvia::EglContext> second = orvia::EglContext::Create(64, 64, {}, &error);
    ASSERT_NE(second, nullptr) << error;
    ASSERT_TRUE(second->MakeCurrent());
    glViewport(0, 0, 100, 50);
    CMaskTarget* there = SceneTarget();
    ASSERT_NE(there, nullptr);
    EXPECT_EQ(there->Object().GetOwnerContext(), second->Id());
    EXPECT_NE(there->Object().GetTag(), tag) << "not the first context's target";
    EXPECT_EQ(there->GetWidth(), 100);
    ASSERT_TRUE(m_context->MakeCurrent());
}

TEST_F(FrameBufferMasks, BufferZeroTakesItsSamplesFromTheContextAndPbufferTargetsSaySo)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    m_buffer.SetNumber(0);
    m_buffer.GetMasks().SetAntialiasSamples(8); // not buffer 0's
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    CMaskTarget* target = SceneTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Object().GetFlags(), CMaskTarget::FlagsFor(samples));
    EXPECT_EQ(target->Object().GetName(), QStringLiteral("Mask FB0"));
    orvia::SetCurrentContextType(ContextTypePBuf);
    target = SceneTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Object().GetName(), QStringLiteral("Mask FB0 PBuf"));
}

TEST_F(FrameBufferMasks, ATargetThatCannotBeMadeSetsTheErrorAndAnswersNothing)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    m_buffer.SetNumber(2);
    m_buffer.GetMasks().SetViewportSizing(true);
    glViewport(0, 0, 0, 0);
    EXPECT_EQ(SceneTarget(), nullptr);
    EXPECT_EQ(m_buffer.GetMaskTarget(), nullptr);
    EXPECT_EQ(m_buffer.GetErrorMessage(), QStringLiteral("Mask generation failed!"));
    // The next frame that can have one gets one.
    glViewport(0, 0, 32, 32);
    EXPECT_NE(m_buffer.GetMaskTarget(), nullptr);
}

TEST_F(FrameBufferMasks, EachThreadHasItsOwnTargetAndPrograms)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    StartTables();
    m_buffer.SetNumber(1);
    ISceneOutput& output = m_buffer;
    IMaskResources* mine = output.GetMaskResources();
    ASSERT_NE(SceneTarget(), nullptr);
    CMaskTarget* myTarget = SceneTarget();
    orvia::IOutputProgram* myProgram = mine->GetProgram("MaskSource");
    EXPECT_EQ(output.GetMaskResources(), mine) << "the same thread gets the same structure";

    IMaskResources* theirs = nullptr;
    orvia::IOutputTarget* theirTarget = nullptr;
    orvia::IOutputProgram* theirProgram = nullptr;
    std::thread other([&] {
        // A playout thread with its own context.
        std::string error;
        auto context = orvia::EglContext::Create(64, 64, {}, &error);
        ASSERT_TRUE(context && context->MakeCurrent()) << error;
        orvia::SetCurrentContextType(ContextTypeWin);
        CGlewContext tables;
        ASSERT_TRUE(tables.MakeCurrent(true));
        theirs = output.GetMaskResources();
        theirTarget = theirs->GetMaskTarget();
        theirProgram = theirs->GetProgram("MaskSource");
        EXPECT_EQ(m_buffer.GetMasks().GetThreadCount(), 2u);
        m_buffer.ReleaseMaskingData();
        EXPECT_EQ(m_buffer.GetMasks().GetThreadCount(), 1u);
        tables.MakeCurrent(false);
        context->DoneCurrent();
    });
    other.join();
    EXPECT_NE(theirs, mine);
    EXPECT_NE(theirTarget, nullptr);
    EXPECT_NE(theirTarget, static_cast<orvia::IOutputTarget*>(myTarget));
    EXPECT_NE(theirProgram, myProgram);
    // This thread's are untouched by the other's release.
    EXPECT_EQ(SceneTarget(), myTarget);
    m_buffer.ReleaseMaskingData();
    EXPECT_EQ(m_buffer.GetMasks().GetThreadCount(), 0u);
}

TEST_F(FrameBufferMasks, TheFiveProgramsLinkWithTheirOutputsAndSamplers)
{
    ORVIA_START_GL_OR_SKIP(64, 64);
    StartTables();
    struct Case
    {
        const char* name;
        const char* output0;
        const char* output1;
    };
    const Case cases[] = {
        {"MaskSource", "mask_surface_1", "mask_surface_2"},
        {"MaskSourceLuma", "mask_surface_1", "mask_surface_2"},
        {"MaskTarget", "OutputFragColor", nullptr},
        {"MaskTargetMS", "OutputFragColor", nullptr},
        {"ShowMaskSource", "outColor", nullptr},
    };
    orvia::CMaskingStructures* structures = m_buffer.GetMaskingStructures();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orvia::CMaskProgram::Kind kind{};
        ASSERT_TRUE(orvia::CMaskProgram::KindOf(c.name, &kind));
        orvia::CMaskProgram* program = structures->Program(kind);
        ASSERT_TRUE(program->IsLinked());
        EXPECT_STREQ(program->GetProgram()->GetName(), c.name);
        EXPECT_EQ(program->GetProgram()->GetFragDataLocation(c.output0), 0);
        if (c.output1) {
            EXPECT_EQ(program->GetProgram()->GetFragDataLocation(c.output1), 1);
        }
        EXPECT_EQ(structures->Program(kind), program) << "built once";
    }
    EXPECT_EQ(m_buffer.GetMaskTargetProgram(), structures->Program(orvia::CMaskProgram::Kind::Target)->GetProgram());
    // The target program's samplers: its attachments' units.
    auto getUniform = orvia::GetGLProcAs<PFNGLGETUNIFORMIVPROC>("glGetUniformiv");
    auto location = orvia::GetGLProcAs<PFNGLGETUNIFORMLOCATIONPROC>("glGetUniformLocation");
    ASSERT_TRUE(getUniform && location);
    const GLuint handle = m_buffer.GetMaskTargetProgram()->GetHandle();
    for (const auto& [sampler, unit] : {std::pair{"layers_1to4", 0}, {"depth_tex", 1}, {"layers_5to8", 2},
                                        {"source_tex", 3}}) {
        const GLint at = location(handle, sampler);
        GLint value = -1;
        if (at >= 0)
            getUniform(handle, at, &value);
        EXPECT_EQ(at >= 0 ? value : unit, unit) << sampler;
    }
    EXPECT_EQ(m_buffer.GetMaskResources()->GetProgram("NoSuchProgram"), nullptr);
    m_buffer.ReleaseMaskingData();
}

} // namespace
