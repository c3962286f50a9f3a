// A render context's function tables: initialisation, selection for the
// calling thread, and the once-per-process capability reading.

#include "GLContextTestSupport.h"

#include "gl/EGLFunctionTable.h"
#include "gl/GLCapabilities.h"
#include "gl/GLFunctionTable.h"
#include "gl/GlewContext.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/ScopedContext.h"

namespace {

using orvia::test::LogCapture;

class GlewContextTest : public orvia::test::RenderContextTest
{
protected:
    void SetUp() override
    {
        RenderContextTest::SetUp();
        m_context = orvia::EglContext::Create(4, 4);
        ASSERT_NE(m_context, nullptr);
    }
    void TearDown() override
    {
        glewSetContext(nullptr);
        eglewSetContext(nullptr);
        RenderContextTest::TearDown();
    }

    std::unique_ptr<orvia::EglContext> m_context;
};

TEST_F(GlewContextTest, TablesComeWithTheFirstCurrentContext)
{
    CGlewContext glew;
    if (!CGLFunctionTable::Loaded()) {
        // Before any context has loaded the table, there is nothing to read.
        EXPECT_FALSE(glew.InitGL());
        EXPECT_EQ(glew.GLTable(), nullptr);
        EXPECT_EQ(orvia::ThreadGLTable(), nullptr);
    }
    orvia::ScopedContext scope(m_context.get());
    ASSERT_TRUE(glew.MakeCurrent(true));
    const CGLFunctionTable* table = glew.GLTable();
    ASSERT_NE(table, nullptr);
    EXPECT_NE(glew.WGLTable(), nullptr);
    EXPECT_EQ(orvia::ThreadGLTable(), table);
    EXPECT_EQ(orvia::ThreadEGLTable(), glew.WGLTable());
    EXPECT_EQ(glewGetGlobalContext(), table);

    // A second make-current takes no new view.
    ASSERT_TRUE(glew.MakeCurrent(true));
    EXPECT_EQ(glew.GLTable(), table);

    EXPECT_TRUE(glew.MakeCurrent(false));
    EXPECT_EQ(orvia::ThreadGLTable(), nullptr);
    EXPECT_EQ(orvia::ThreadEGLTable(), nullptr);
    // The process-wide fallback stays.
    EXPECT_EQ(glewGetContext(), table);
}

TEST_F(GlewContextTest, DestroyingAnotherContextsTablesKeepsTheThreadsSelection)
{
    orvia::ScopedContext scope(m_context.get());
    CGlewContext mine;
    ASSERT_TRUE(mine.MakeCurrent(true));
    {
        CGlewContext other;
        ASSERT_TRUE(other.Init());
    }
    EXPECT_EQ(orvia::ThreadGLTable(), mine.GLTable());
    {
        auto selector = std::make_unique<CGlewContext>();
        ASSERT_TRUE(selector->MakeCurrent(true));
        selector.reset();   // it made the selection: gone with it
    }
    EXPECT_EQ(orvia::ThreadGLTable(), nullptr);
}

TEST_F(GlewContextTest, CapabilitiesAreReadAndLoggedOncePerProcess)
{
    const bool readBefore = orvia::CapabilitiesRead();
    LogCapture log;
    {
        orvia::ScopedContext scope(m_context.get());
        CGlewContext first;
        ASSERT_TRUE(first.Init());
        CGlewContext second;
        ASSERT_TRUE(second.Init());
        EXPECT_TRUE(CGlewContext::ReadCapabilities());
    }
    const size_t expected = readBefore ? 0u : 1u;
    for (const char* line : {"maximum color attachments supported", "maximum renderbuffer size supported",
                             "maximum samples supported", "maximum integer samples supported"}) {
        EXPECT_EQ(log.Count("FBO", line), expected) << line;
    }
    const orvia::GLCapabilities caps = orvia::Capabilities();
    EXPECT_TRUE(caps.read);
    EXPECT_TRUE(caps.framebufferObject);
    EXPECT_TRUE(caps.pbuffer);
    EXPECT_GE(caps.maxColorAttachments, 1);
    EXPECT_GE(caps.maxRenderbufferSize, 1920);
    EXPECT_GE(caps.maxSamples, 0);
    EXPECT_FALSE(orvia::StoreCapabilities(orvia::GLCapabilities{}));
    EXPECT_TRUE(orvia::Capabilities().framebufferObject);
}

} // namespace
