// The process's OpenGL and EGL function tables and their per-thread and
// process-wide selections.

#include "GLContextTestSupport.h"

#include "gl/EGLFunctionTable.h"
#include "gl/GLFunctionTable.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/ScopedContext.h"
#include "platform/log/GlStringMarker.h"

#include <thread>

namespace {

class GLFunctionTableTest : public orvia::test::RenderContextTest
{
protected:
    // The table, loaded with a context of our own current.
    const CGLFunctionTable* LoadTable()
    {
        m_context = orvia::EglContext::Create(4, 4);
        if (!m_context) {
            return nullptr;
        }
        orvia::ScopedContext scope(m_context.get());
        return CGLFunctionTable::Load();
    }

    std::unique_ptr<orvia::EglContext> m_context;
};

TEST_F(GLFunctionTableTest, NoTableWithoutACurrentContext)
{
    CGLFunctionTable table;
    EXPECT_FALSE(table.Fill());
    EXPECT_EQ(table.CreateShader, nullptr);
}

TEST_F(GLFunctionTableTest, EntryPointsOfOpenGL2AndLaterAreThere)
{
    const CGLFunctionTable* gl = LoadTable();
    ASSERT_NE(gl, nullptr);
    ASSERT_TRUE(gl->HasVersion(3, 0)) << gl->major << "." << gl->minor;
    const struct
    {
        const char* name;
        const void* entry;
    } entries[] = {
        {"glCreateShader", reinterpret_cast<const void*>(gl->CreateShader)},
        {"glShaderSource", reinterpret_cast<const void*>(gl->ShaderSource)},
        {"glCompileShader", reinterpret_cast<const void*>(gl->CompileShader)},
        {"glCreateProgram", reinterpret_cast<const void*>(gl->CreateProgram)},
        {"glLinkProgram", reinterpret_cast<const void*>(gl->LinkProgram)},
        {"glUseProgram", reinterpret_cast<const void*>(gl->UseProgram)},
        {"glGetUniformLocation", reinterpret_cast<const void*>(gl->GetUniformLocation)},
        {"glUniformMatrix4fv", reinterpret_cast<const void*>(gl->UniformMatrix4fv)},
        {"glGenBuffers", reinterpret_cast<const void*>(gl->GenBuffers)},
        {"glBindBuffer", reinterpret_cast<const void*>(gl->BindBuffer)},
        {"glBufferData", reinterpret_cast<const void*>(gl->BufferData)},
        {"glMapBuffer", reinterpret_cast<const void*>(gl->MapBuffer)},
        {"glGenFramebuffers", reinterpret_cast<const void*>(gl->GenFramebuffers)},
        {"glBindFramebuffer", reinterpret_cast<const void*>(gl->BindFramebuffer)},
        {"glCheckFramebufferStatus", reinterpret_cast<const void*>(gl->CheckFramebufferStatus)},
        {"glRenderbufferStorageMultisample", reinterpret_cast<const void*>(gl->RenderbufferStorageMultisample)},
        {"glBlitFramebuffer", reinterpret_cast<const void*>(gl->BlitFramebuffer)},
        {"glGenerateMipmap", reinterpret_cast<const void*>(gl->GenerateMipmap)},
        {"glActiveTexture", reinterpret_cast<const void*>(gl->ActiveTexture)},
        {"glClientActiveTexture", reinterpret_cast<const void*>(gl->ClientActiveTexture)},
        {"glTexImage3D", reinterpret_cast<const void*>(gl->TexImage3D)},
        {"glBlendFuncSeparate", reinterpret_cast<const void*>(gl->BlendFuncSeparate)},
        {"glGetStringi", reinterpret_cast<const void*>(gl->GetStringi)},
    };
    for (const auto& e : entries) {
        EXPECT_NE(e.entry, nullptr) << e.name;
    }
    for (bool flag : {gl->multitexture, gl->vertexBufferObject, gl->pixelBufferObject, gl->framebufferObject,
                      gl->framebufferBlit, gl->framebufferMultisample, gl->shaderObjects,
                      gl->textureNonPowerOfTwo, gl->generateMipmap, gl->blendFuncSeparate,
                      gl->packedDepthStencil}) {
        EXPECT_TRUE(flag);
    }
}

TEST_F(GLFunctionTableTest, ExtensionEntriesFollowTheExtensionList)
{
    const CGLFunctionTable* gl = LoadTable();
    ASSERT_NE(gl, nullptr);
    EXPECT_GT(gl->ExtensionCount(), 0u);
    const struct
    {
        const char* extension;
        const void* entry;
    } entries[] = {
        {"GL_EXT_framebuffer_object", reinterpret_cast<const void*>(gl->GenFramebuffersEXT)},
        {"GL_EXT_framebuffer_blit", reinterpret_cast<const void*>(gl->BlitFramebufferEXT)},
        {"GL_ARB_shader_objects", reinterpret_cast<const void*>(gl->CreateShaderObjectARB)},
        {"GL_ARB_vertex_buffer_object", reinterpret_cast<const void*>(gl->GenBuffersARB)},
        {"GL_ARB_multitexture", reinterpret_cast<const void*>(gl->ActiveTextureARB)},
        {"GL_GREMEDY_string_marker", reinterpret_cast<const void*>(gl->StringMarkerGREMEDY)},
    };
    for (const auto& e : entries) {
        EXPECT_EQ(e.entry != nullptr, gl->HasExtension(e.extension)) << e.extension;
    }
    EXPECT_FALSE(gl->HasExtension(nullptr));
    EXPECT_FALSE(gl->HasExtension("GL_EXT_framebuffer"));   // a prefix, not a name
}

// The table hands the logger the driver's marker call for timed log lines:
// the extension's entry where the driver offers it, none where it does not.
TEST_F(GLFunctionTableTest, TheTableHandsTheLoggerItsMarkerCall)
{
    const CGLFunctionTable* gl = LoadTable();
    ASSERT_NE(gl, nullptr);
    orvia::ScopedContext scope(m_context.get());
    EXPECT_EQ(reinterpret_cast<const void*>(orvia::CurrentGlStringMarker()),
              reinterpret_cast<const void*>(gl->StringMarkerGREMEDY))
        << gl->HasExtension("GL_GREMEDY_string_marker");
}

TEST_F(GLFunctionTableTest, OneTableServesEveryContext)
{
    const CGLFunctionTable* first = LoadTable();
    ASSERT_NE(first, nullptr);
    std::unique_ptr<orvia::EglContext> other = orvia::EglContext::Create(4, 4);
    ASSERT_NE(other, nullptr);
    orvia::ScopedContext scope(other.get());
    EXPECT_EQ(CGLFunctionTable::Load(), first);
    EXPECT_EQ(CGLFunctionTable::Loaded(), first);
}

TEST_F(GLFunctionTableTest, SelectionIsPerThreadWithAProcessWideFallback)
{
    const CGLFunctionTable* table = LoadTable();
    ASSERT_NE(table, nullptr);
    const CGLFunctionTable* savedGlobal = glewGetGlobalContext();
    glewSetGlobalContext(nullptr);
    glewSetContext(table);
    EXPECT_EQ(glewGetContext(), table);
    const CGLFunctionTable* seenElsewhere = table;
    std::thread([&] { seenElsewhere = glewGetContext(); }).join();
    EXPECT_EQ(seenElsewhere, nullptr);

    glewSetGlobalContext(table);
    std::thread([&] { seenElsewhere = glewGetContext(); }).join();
    EXPECT_EQ(seenElsewhere, table);
    glewSetContext(nullptr);
    EXPECT_EQ(orvia::ThreadGLTable(), nullptr);
    EXPECT_EQ(glewGetContext(), table);   // the fallback
    glewSetGlobalContext(savedGlobal);
}

TEST_F(GLFunctionTableTest, WindowSystemTableDescribesTheDisplay)
{
    const CEGLFunctionTable* egl = CEGLFunctionTable::Load();
    ASSERT_NE(egl, nullptr);
    EXPECT_TRUE(egl->pbuffer);
    EXPECT_EQ(CEGLFunctionTable::Load(), egl);
    EXPECT_EQ(egl->CreateSyncKHR != nullptr, egl->DestroySyncKHR != nullptr);
}

} // namespace
