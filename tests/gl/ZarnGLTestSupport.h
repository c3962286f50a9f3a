#pragma once

// The fixture of the renderer-hardware tests: a CZarnGL loaded from the
// simulated board's folder, reached through its CGL base as drawing code
// reaches it, the board's controls, and a renderer context made current on
// the test's thread.

#include "gl/SimRendererSupport.h"
#include "gl/ZarnGL.h"
#include "platform/egl/GLHeaders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orvia::test {

class ZarnGLTest : public ::testing::Test
{
protected:
    explicit ZarnGLTest(std::string folder = SimRendererFolder());

    void SetUp() override;
    void TearDown() override;

    // A new renderer context made current on this thread.
    void* MakeCurrentContext();

    std::string m_folder;
    SimBoard m_board;
    std::unique_ptr<CZarnGL> m_zarn;
    CGL* m_gl = nullptr;
    void* m_context = nullptr;
};

// The same on the lean library, which lacks some entries.
class LeanZarnGLTest : public ZarnGLTest
{
protected:
    LeanZarnGLTest() : ZarnGLTest(LeanSimRendererFolder()) {}
};

} // namespace orvia::test
