#pragma once

// The fixture of the effect tests that need OpenGL: an off-screen context
// of the test's size current on the test's thread with its function tables
// selected, and prompts collected instead of shown.

#include "gl/GlewContext.h"
#include "platform/prompt/PromptCollector.h"
#include "support/gl/HostGLSurfaceTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvia::test::effects {

class EffectGLTest : public HostGLSurfaceTest<>
{
protected:
    explicit EffectGLTest(int size = 64) : HostGLSurfaceTest<>(size, size) {}
    void SetUp() override
    {
        HostGLSurfaceTest<>::SetUp();
        if (!Ready()) {
            return;
        }
        m_tables = std::make_unique<CGlewContext>();
        ASSERT_TRUE(m_tables->MakeCurrent(true));
    }
    void TearDown() override
    {
        if (m_tables) {
            m_tables->MakeCurrent(false);
        }
        m_tables.reset();
        HostGLSurfaceTest<>::TearDown();
    }

    PromptCollector m_prompts;

private:
    std::unique_ptr<CGlewContext> m_tables;
};

} // namespace orvia::test::effects
