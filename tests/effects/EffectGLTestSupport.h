#pragma once

// The fixture of the effect tests that need OpenGL: an off-screen context
// of the test's size current on the test's thread with its function tables
// selected, and prompts collected instead of shown; and a count of the
// frame-buffer objects made in a context, from their log lines.

#include "gl/GlewContext.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptCollector.h"
#include "support/gl/HostGLSurfaceTest.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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

// How many frame-buffer objects named `name` were made in
// `context`, by the buffers' own lines among `lines` (LogCapture::Lines of
// channel "FBO").
inline size_t BuffersMadeIn(const std::vector<std::string>& lines, const std::string& name,
                            const orvia::EglContext* context)
{
    const char* const where = " FBO initialized (";
    char in[64];
    std::snprintf(in, sizeof in, "in context %x", static_cast<unsigned>(reinterpret_cast<uintptr_t>(context)));
    size_t made = 0;
    for (const std::string& line : lines) {
        made += line.find(name + where) != std::string::npos && line.find(in) != std::string::npos
                    ? 1
                    : 0;
    }
    return made;
}

} // namespace orvia::test::effects
