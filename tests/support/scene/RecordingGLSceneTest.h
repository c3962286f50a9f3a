#pragma once

// The fixture of the scene tests that draw through recording GLs: `m_gl` as
// the window, Zarn, dual and DVI context types and `m_pbuffer` as the pbuffer
// one, the window type current; registry locking as in SceneTest. A test's
// scene is declared after the GLs (in the test's fixture), so it goes first.

#include "SceneTestSupport.h"

#include "gl/GLSelect.h"
#include "support/gl/RecordingGL.h"

namespace orvia::test {

template <class WindowGL = RecordingGL>
class RecordingGLSceneTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        RegisterGLObjects(&m_gl, &m_gl, &m_gl, &m_pbuffer, &m_gl);
        SetCurrentContextType(ContextTypeWin);
    }
    void TearDown() override
    {
        SetCurrentContextType(0);
        RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
        SceneTest::TearDown();
    }

    WindowGL m_gl;
    RecordingGL m_pbuffer;
};

// The fixture of the scene tests whose code asks GL for its current context:
// the recording GL `m_gl` as every context type, current on the test's thread
// (context `m_context`) while the test runs; registry locking as in SceneTest.
class CurrentGLSceneTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        RegisterGLObjects(&m_gl, &m_gl, &m_gl, &m_gl, &m_gl);
        ASSERT_TRUE(m_gl.MakeCurrent(&m_context, nullptr));
    }
    void TearDown() override
    {
        m_gl.MakeCurrent(nullptr, nullptr);
        RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
        SceneTest::TearDown();
    }

    RecordingGL m_gl;
    int m_context = 0;
};

} // namespace orvia::test
