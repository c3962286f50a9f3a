#include "gl/ZarnGLTestSupport.h"

#include "platform/egl/EglContext.h"

namespace orvia::test {

ZarnGLTest::ZarnGLTest(std::string folder) : m_folder(std::move(folder)), m_board(m_folder) {}

void ZarnGLTest::SetUp()
{
    if (!EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
    ASSERT_TRUE(m_board.Ready()) << m_folder;
    m_board.Reset();
    m_zarn = std::make_unique<CZarnGL>(m_folder);
    m_gl = m_zarn.get();
    m_context = MakeCurrentContext();
    m_board.TakeLines();
}

void ZarnGLTest::TearDown()
{
    if (m_gl) {
        m_gl->MakeCurrent(nullptr, nullptr);
        if (m_context)
            m_gl->DeleteContext(m_context);
    }
    m_zarn.reset();
}

void* ZarnGLTest::MakeCurrentContext()
{
    void* context = m_gl->CreateContext(0, nullptr);
    EXPECT_NE(context, nullptr);
    m_gl->MakeCurrent(context, nullptr);
    return context;
}

} // namespace orvia::test
