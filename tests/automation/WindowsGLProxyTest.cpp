// The OpenGL proxy as a script reaches it: from the root object's GL member,
// by member name through its dispatch table, drawing for real through the
// host driver on an off-screen context (Mesa's llvmpipe without a GPU).

#include "automation/appproxies/WindowsGLProxy.h"
#include "automation/root/OrviaObject.h"
#include "document/ports/MacroEngine.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/services/ServiceSlot.h"
#include "support/ReferenceImage.h"
#include "support/gl/HostGLSurfaceTest.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

namespace {

using namespace orvia;
using namespace orvia::automation;

// A macro runs: the proxy's argument errors reach the caller.
class GLProxyRunningMacro : public IMacroEngine
{
public:
    int32_t ExecuteMacroStatement(const QString&) override { return 0; }
    QString GetMacroErrorText() const override { return QString(); }
    bool HasMacro(const QString&) const override { return false; }
    void StopExecutingMacro() override {}
    bool IsMacroExecuting() const override { return true; }
};

constexpr int kSurface = 32;

class WindowsGLProxyTest : public test::HostGLSurfaceTest<>
{
protected:
    WindowsGLProxyTest() : HostGLSurfaceTest(kSurface, kSurface) {}
    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready())
            return;
        Variant result;
        ASSERT_EQ(root->InvokeByName(QStringLiteral("GL"), DISPATCH_METHOD, {Variant::FromI4(-1)}, &result), S_OK);
        gl = static_cast<CDispatchObject*>(result.Dispatch());
        ASSERT_NE(gl, nullptr);
    }
    void TearDown() override
    {
        if (gl)
            gl->Release();
        root->Release();
        HostGLSurfaceTest::TearDown();
    }

    Variant Call(const char* name, std::vector<Variant> arguments = {}, DispatchError* error = nullptr,
                 HRESULT expected = S_OK)
    {
        Variant result;
        EXPECT_EQ(gl->InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result, error),
                  expected)
            << name;
        return result;
    }
    // The error a call raises while a macro runs.
    HRESULT Raised(const char* name, std::vector<Variant> arguments)
    {
        GLProxyRunningMacro macro;
        ScopedService<IMacroEngine> running(&macro);
        DispatchError error;
        Call(name, std::move(arguments), &error, DISP_E_EXCEPTION);
        return error.code;
    }
    static Variant Floats(std::vector<float> values)
    {
        std::vector<Variant> elements;
        for (float value : values)
            elements.push_back(Variant::FromR4(value));
        return Variant::FromTypedArray(VT_R4, std::move(elements));
    }
    static Variant Doubles(size_t count, double value)
    {
        return Variant::FromTypedArray(VT_R8, std::vector<Variant>(count, Variant::FromR8(value)));
    }
    static Variant Integers(size_t count, int32_t value)
    {
        return Variant::FromTypedArray(VT_I4, std::vector<Variant>(count, Variant::FromI4(value)));
    }
    static Variant Identity()
    {
        std::vector<Variant> elements;
        for (int i = 0; i < 16; ++i)
            elements.push_back(Variant::FromR8(i % 5 == 0 ? 1.0 : 0.0));
        return Variant::FromTypedArray(VT_R8, std::move(elements));
    }

    COrviaObject* root = new COrviaObject;
    CDispatchObject* gl = nullptr;
};

TEST_F(WindowsGLProxyTest, GLTakesOnlyItsThreeContextTypes)
{
    if (!Ready())
        return;
    for (int32_t type : {0, 3, 5, -2}) {
        Variant result;
        ASSERT_EQ(root->InvokeByName(QStringLiteral("GL"), DISPATCH_METHOD, {Variant::FromI4(type)}, &result), S_OK);
        EXPECT_EQ(result.Dispatch(), nullptr) << type;
    }
    Variant zarn;
    ASSERT_EQ(gl->InvokeByName(QStringLiteral("IsZarn"), DISPATCH_PROPERTYGET, {}, &zarn), S_OK);
    EXPECT_EQ(zarn, Variant::FromBool(false));
    EXPECT_EQ(gl->InvokeByName(QStringLiteral("IsZarn"), DISPATCH_PROPERTYPUT, {Variant::FromBool(true)}, &zarn),
              DISP_E_MEMBERNOTFOUND);
}

TEST_F(WindowsGLProxyTest, ReadPixelsSizesByFormat)
{
    if (!Ready())
        return;
    const struct
    {
        int32_t format;
        int32_t width;
        int32_t height;
        size_t bytes;
    } cases[] = {
        {GL_RGB, 10, 2, 60}, // rows of 30 bytes, padded to 32 by the pack alignment of 4
        {GL_RGBA, 10, 2, 80},
        {GL_BGRA, 3, 3, 36},
        {GL_RGB, 0, 5, 0},
    };
    for (const auto& c : cases) {
        Variant pixels = Variant::FromI4(7);
        Call("ReadPixels", {Variant::FromI4(0), Variant::FromI4(0), Variant::FromI4(c.width), Variant::FromI4(c.height),
                            Variant::FromI4(c.format), Variant::FromI4(GL_UNSIGNED_BYTE), Variant::FromByRef(&pixels)});
        EXPECT_EQ(pixels.Type(), VT_ARRAY | VT_I1) << c.format;
        EXPECT_EQ(pixels.Array().size(), c.bytes) << c.format << " " << c.width << "x" << c.height;
    }
    EXPECT_EQ(Raised("ReadPixels", {Variant::FromI4(0), Variant::FromI4(0), Variant::FromI4(-1), Variant::FromI4(2),
                                    Variant::FromI4(GL_RGB), Variant::FromI4(GL_UNSIGNED_BYTE), Variant()}),
              eorvErrInvalidArgument);
    EXPECT_EQ(Raised("ReadPixels", {Variant::FromI4(0), Variant::FromI4(0), Variant::FromI4(2), Variant::FromI4(2),
                                    Variant::FromI4(0x1234), Variant::FromI4(GL_UNSIGNED_BYTE), Variant()}),
              eorvErrInvalidArgument);
}

TEST_F(WindowsGLProxyTest, StateQueriesHoldEveryValueOfThePname)
{
    if (!Ready())
        return;
    const Variant matrix = Call("GetDoublev", {Variant::FromI4(GL_MODELVIEW_MATRIX), Variant::FromI4(16)});
    ASSERT_EQ(matrix.Type(), VT_ARRAY | VT_R8);
    ASSERT_EQ(matrix.Array().size(), 16u);
    EXPECT_EQ(matrix.Array()[0], Variant::FromR8(1.0));
    EXPECT_EQ(matrix.Array()[1], Variant::FromR8(0.0));
    // Fewer values asked than OpenGL writes: the buffer still holds them all.
    const Variant viewport = Call("GetIntegerv", {Variant::FromI4(GL_VIEWPORT), Variant::FromI4(1)});
    ASSERT_EQ(viewport.Array().size(), 1u);
    EXPECT_EQ(viewport.Array()[0], Variant::FromI4(0));
    EXPECT_EQ(Call("GetDoublev", {Variant::FromI4(GL_PROJECTION_MATRIX), Variant::FromI4(2)}).Array().size(), 2u);
    const Variant depthTest = Call("GetBooleanv", {Variant::FromI4(GL_DEPTH_TEST), Variant::FromI4(1)});
    EXPECT_EQ(depthTest.Type(), VT_ARRAY | VT_I1);
    EXPECT_EQ(Call("GetIntegerv", {Variant::FromI4(GL_COMPRESSED_TEXTURE_FORMATS), Variant::FromI4(0)}).Array().size(),
              0u);
    EXPECT_EQ(Raised("GetIntegerv", {Variant::FromI4(GL_VIEWPORT), Variant::FromI4(-1)}), eorvErrInvalidArgument);
    EXPECT_EQ(Raised("GetDoublev", {Variant::FromI4(GL_VIEWPORT), Variant::FromI4(1 << 30)}), eorvErrInvalidArgument);
    EXPECT_EQ(Call("GenLists", {Variant::FromI4(0)}), Variant::FromI4(0));
}

TEST_F(WindowsGLProxyTest, TexCoordfFillsTheDefaults)
{
    if (!Ready())
        return;
    const struct
    {
        std::vector<float> given;
        std::vector<double> current;
    } cases[] = {
        {{0.5f}, {0.5, 0.0, 0.0, 1.0}},
        {{0.5f, 0.25f}, {0.5, 0.25, 0.0, 1.0}},
        {{0.5f, 0.25f, 0.75f}, {0.5, 0.25, 0.75, 1.0}},
        {{0.5f, 0.25f, 0.75f, 0.125f, 9.0f}, {0.5, 0.25, 0.75, 0.125}},
    };
    for (const auto& c : cases) {
        Call("TexCoordf", {Floats(c.given)});
        const Variant current = Call("GetDoublev", {Variant::FromI4(GL_CURRENT_TEXTURE_COORDS), Variant::FromI4(4)});
        ASSERT_EQ(current.Array().size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(current.Array()[i].Real(), c.current[i]) << c.given.size() << " values, " << i;
    }
    EXPECT_EQ(Raised("TexCoordf", {Floats({})}), eorvErrNotEnoughValues);
    EXPECT_EQ(Raised("TexCoordf", {Variant::FromR4(0.5f)}), eorvErrInvalidArgument);
}

TEST_F(WindowsGLProxyTest, ShortOrWrongArraysAreRefused)
{
    if (!Ready())
        return;
    Variant x, y, z;
    const auto project = [&](Variant model, Variant projection, Variant viewport) -> std::vector<Variant> {
        return {Variant::FromR8(0.0), Variant::FromR8(0.0), Variant::FromR8(0.0), model, projection, viewport,
                Variant::FromByRef(&x), Variant::FromByRef(&y), Variant::FromByRef(&z)};
    };
    EXPECT_EQ(Call("Project", project(Identity(), Identity(), Integers(4, 10))), Variant::FromI4(1));
    EXPECT_EQ(x, Variant::FromR8(15.0)) << "the middle of a viewport 10 wide from x 10";
    const struct
    {
        const char* what;
        const char* member;
        std::vector<Variant> arguments;
        HRESULT error;
    } cases[] = {
        {"model of 15", "Project", project(Doubles(15, 1.0), Identity(), Integers(4, 1)), eorvErrNotEnoughValues},
        {"viewport of 3", "UnProject", project(Identity(), Identity(), Integers(3, 1)), eorvErrNotEnoughValues},
        {"texts for a matrix", "UnProject",
         project(Variant::FromArray(std::vector<Variant>(16, Variant::FromString(QStringLiteral("1")))), Identity(),
                 Integers(4, 1)),
         eorvErrInvalidArgument},
        {"no array", "Project", project(Variant::FromR8(1.0), Identity(), Integers(4, 1)), eorvErrInvalidArgument},
        {"diffuse of 3", "Materialfv",
         {Variant::FromI4(GL_FRONT), Variant::FromI4(GL_DIFFUSE), Floats({1, 1, 1})},
         eorvErrNotEnoughValues},
        {"unknown material pname", "Materialfv",
         {Variant::FromI4(GL_FRONT), Variant::FromI4(0x9999), Floats({1, 1, 1, 1})},
         eorvErrInvalidArgument},
        {"two names for three", "DeleteTextures", {Variant::FromI4(3), Integers(2, 1)}, eorvErrNotEnoughValues},
        {"negative count", "DeleteTextures", {Variant::FromI4(-1), Integers(2, 1)}, eorvErrInvalidArgument},
        {"negative texture count", "GenTextures", {Variant::FromI4(-4), Variant::FromByRef(&x)},
         eorvErrInvalidArgument},
        {"picture short of its rows", "TexImage2D",
         {Variant::FromI4(GL_TEXTURE_2D), Variant::FromI4(0), Variant::FromI4(GL_RGBA), Variant::FromI4(4),
          Variant::FromI4(4), Variant::FromI4(0), Variant::FromI4(GL_RGBA), Variant::FromI4(GL_UNSIGNED_BYTE),
          Integers(15, 0)},
         eorvErrNotEnoughValues},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Raised(c.member, c.arguments), c.error) << c.what;
    // A whole picture of 16 words (64 bytes) is taken.
    Call("TexImage2D", {Variant::FromI4(GL_TEXTURE_2D), Variant::FromI4(0), Variant::FromI4(GL_RGBA),
                        Variant::FromI4(4), Variant::FromI4(4), Variant::FromI4(0), Variant::FromI4(GL_RGBA),
                        Variant::FromI4(GL_UNSIGNED_BYTE), Integers(16, -1)});
    EXPECT_EQ(Call("GetError"), Variant::FromI4(GL_NO_ERROR));
}

TEST_F(WindowsGLProxyTest, AQuadDrawnThroughTheProxy)
{
    if (!Ready())
        return;
    Variant textures;
    Call("GenTextures", {Variant::FromI4(2), Variant::FromByRef(&textures)});
    ASSERT_EQ(textures.Array().size(), 2u);
    EXPECT_EQ(Call("IsTexture", {textures.Array()[0]}), Variant::FromBool(false)) << "not bound yet";
    Call("DeleteTextures", {Variant::FromI4(2), textures});

    Call("Clear", {Variant::FromI4(GL_COLOR_BUFFER_BIT)});
    Call("Scalef", {Variant::FromR8(0.5), Variant::FromR8(0.5), Variant::FromR8(1.0)});
    Call("Translatef", {Variant::FromR8(0.5), Variant::FromR8(0.0), Variant::FromR8(0.0)});
    Call("Color3f", {Variant::FromR4(1.0f), Variant::FromR4(0.5f), Variant::FromR4(0.0f)});
    Call("Begin", {Variant::FromI4(GL_QUADS)});
    Call("Vertex2i", {Variant::FromI4(-1), Variant::FromI4(-1)});
    Call("Vertex2i", {Variant::FromI4(1), Variant::FromI4(-1)});
    Call("Color4f", {Variant::FromR4(0.0f), Variant::FromR4(0.0f), Variant::FromR4(1.0f), Variant::FromR4(1.0f)});
    Call("Vertex3f", {Variant::FromR4(1.0f), Variant::FromR4(1.0f), Variant::FromR4(0.0f)});
    Call("Vertex2i", {Variant::FromI4(-1), Variant::FromI4(1)});
    Call("End");
    Call("Finish");
    test::ExpectSurfaceMatchesReference("automation/gl-proxy-quad", 2);
}

} // namespace
