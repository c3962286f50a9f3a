#pragma once

// A fixture for the tests that draw: an off-screen EGL context of a given
// size, current on the test's thread, with the host driver's GL selected.
// Skips when OpenGL cannot start (no EGL display).

#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/EglContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orvia::test {

class EglFixture : public ::testing::Test
{
protected:
    // Makes the context; returns false (the test is skipped or failed) when it cannot.
    bool StartGL(int width, int height)
    {
        if (!orvia::EglContext::Root()) {
            m_skipped = true;
            return false;
        }
        CDualGL::Register();
        orvia::SetCurrentContextType(ContextTypeWin);
        std::string error;
        m_context = orvia::EglContext::Create(width, height, {}, &error);
        EXPECT_NE(m_context, nullptr) << error;
        return m_context && m_context->MakeCurrent();
    }
    void TearDown() override
    {
        if (m_context)
            m_context->DoneCurrent();
        orvia::SetCurrentContextType(0);
    }

    std::unique_ptr<orvia::EglContext> m_context;
    bool m_skipped = false;
};

} // namespace orvia::test

// Starts GL or skips the test when there is no EGL display.
#define ORVIA_START_GL_OR_SKIP(width, height)                                                                   \
    do {                                                                                                        \
        if (!StartGL((width), (height))) {                                                                      \
            if (m_skipped)                                                                                      \
                GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();                     \
            FAIL() << "no GL context";                                                                          \
        }                                                                                                       \
    } while (0)
