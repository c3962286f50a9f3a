#pragma once

// The fixture of the tests that draw for real through the host driver: the
// driver's objects registered and an off-screen context of the test's size
// current on the test's thread as the window context type. Skipped where
// OpenGL cannot start; a test that adds to SetUp returns when the base
// skipped or failed. `Base` is the suite's own fixture to build on.

#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/EglContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orvia::test {

template <class Base = ::testing::Test>
class HostGLSurfaceTest : public Base
{
protected:
    HostGLSurfaceTest(int width, int height) : m_width(width), m_height(height) {}

    void SetUp() override
    {
        Base::SetUp();
        if (!EglContext::Root()) {
            GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
        }
        CDualGL::Register();
        SetCurrentContextType(ContextTypeWin);
        std::string error;
        m_context = EglContext::Create(m_width, m_height, {}, &error);
        ASSERT_NE(m_context, nullptr) << error;
        ASSERT_TRUE(m_context->MakeCurrent());
    }
    void TearDown() override
    {
        if (m_context) {
            m_context->DoneCurrent();
        }
        Base::TearDown();
    }
    // Whether SetUp left the test to run (not skipped, no fatal failure).
    bool Ready() const { return !::testing::Test::IsSkipped() && !::testing::Test::HasFatalFailure(); }

private:
    int m_width;
    int m_height;
    std::unique_ptr<EglContext> m_context;
};

} // namespace orvia::test
