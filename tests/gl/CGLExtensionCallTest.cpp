// The two extension calls of CGL (ActiveTexture, PolygonOffset): their trace
// lines, their silence without a loaded function table, and their effect on
// a real context.

#include "GLContextTestSupport.h"

#include "gl/CGL.h"
#include "gl/GLFunctionTable.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/ScopedContext.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using orvia::test::readFile;
using orvia::test::TempDir;

TEST(CGLExtensionCallTrace, BothCallsWriteOneLineInTheNeighboursForm)
{
    TempDir dir;
    const std::string path = dir.file("trace.txt");
    FILE* stream = std::fopen(path.c_str(), "w");
    ASSERT_NE(stream, nullptr);
    CGL gl;
    gl.Log(stream);
    gl.ActiveTexture(GL_TEXTURE1);
    gl.PolygonOffset(1.0f, -2.5f);
    std::fflush(gl.Log());
    EXPECT_EQ(readFile(path), "ActiveTexture (84C1)\nPolygonOffset (1, -2.5)\n");
    gl.Log(nullptr);
}

class CGLExtensionCallContext : public orvia::test::RenderContextTest
{
};

TEST_F(CGLExtensionCallContext, CallsReachTheCurrentContext)
{
    std::unique_ptr<orvia::EglContext> context = orvia::EglContext::Create(4, 4);
    ASSERT_NE(context, nullptr);
    orvia::ScopedContext scope(context.get());
    const CGLFunctionTable* table = CGLFunctionTable::Load();
    ASSERT_NE(table, nullptr);
    const CGLFunctionTable* previous = glewGetContext();
    glewSetContext(table);

    CGL gl;
    gl.PolygonOffset(1.0f, 7.0f);
    GLfloat factor = 0.0f;
    GLfloat units = 0.0f;
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
    EXPECT_FLOAT_EQ(factor, 1.0f);
    EXPECT_FLOAT_EQ(units, 7.0f);

    ASSERT_TRUE(table->ActiveTexture || table->ActiveTextureARB);
    gl.ActiveTexture(GL_TEXTURE2);
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(unit, GL_TEXTURE2);
    gl.ActiveTexture(GL_TEXTURE0);

    glewSetContext(previous);
}

} // namespace
