// The lit picture shader: its mode changes, the uniforms it sets from the
// object it draws, what a missing or broken shader file leaves behind, and
// pictures of a lit, textured sphere on llvmpipe.

#include "GLSLTestSupport.h"

#include "gl/GLFunctionTable.h"
#include "gl/GLSelect.h"
#include "gl/glsl/BlinnPhongShader.h"
#include "gl/glsl/GLSLFragmentShader.h"
#include "gl/glsl/GLSLUniform.h"
#include "gl/glsl/GLSLVertexShader.h"
#include "gl/ports/ShadedObject.h"
#include "platform/egl/FrameReadback.h"
#include "platform/paths/PathService.h"
#include "support/LogCapture.h"
#include "support/ReferenceImage.h"
#include "support/TempDir.h"
#include "support/gl/HostGLSurfaceTest.h"

#include <cmath>
#include <optional>

namespace {

using orvia::test::GLSLContextTest;

class FakeShadedObject : public orvia::IShadedObject
{
public:
    std::optional<int32_t> SceneLightCount() const override { return lights; }
    float TextureFade() const override { return fade; }

    std::optional<int32_t> lights;
    float fade = 1.0f;
};

GLint UniformInt(const CGLSLProgram& program, const char* name)
{
    GLint value = -1;
    const CGLSLUniform* uniform = program.GetUniform(name);
    if (uniform)
        glewGetContext()->GetUniformiv(program.GetHandle(), uniform->GetLocation(), &value);
    return value;
}

GLfloat UniformFloat(const CGLSLProgram& program, const char* name)
{
    GLfloat value = -1.0f;
    if (const CGLSLUniform* uniform = program.GetUniform(name))
        glewGetContext()->GetUniformfv(program.GetHandle(), uniform->GetLocation(), &value);
    return value;
}

TEST_F(GLSLContextTest, BlinnPhongEveryModeCompilesAndLinks)
{
    FakeShadedObject owner;
    CBlinnPhongShader shader(&owner);
    EXPECT_STREQ(shader.GetName(), "Blinn Phong Light Model");
    EXPECT_EQ(shader.GetMode(), 0);
    for (int mode = 1; mode <= 4; ++mode) {
        EXPECT_TRUE(shader.SetMode(mode)) << mode;
        EXPECT_EQ(shader.GetMode(), mode);
        EXPECT_NE(shader.GetUniform("the_texture"), nullptr);
        EXPECT_NE(shader.GetUniform("the_light_count"), nullptr);
        EXPECT_EQ(shader.GetUniform("the_fade") != nullptr, mode == CBlinnPhongShader::ModeFade);
    }
    EXPECT_TRUE(m_prompts.Records().empty());
}

TEST_F(GLSLContextTest, BlinnPhongSetModeSequence)
{
    FakeShadedObject owner;
    CBlinnPhongShader shader(&owner);
    ASSERT_TRUE(shader.SetMode(CBlinnPhongShader::ModeBlend));
    CGLSLVertexShader* vertex = shader.GetVertexShader();
    CGLSLFragmentShader* blend = shader.GetFragmentShader();
    ASSERT_TRUE(vertex && blend);

    // The same mode again loads nothing.
    EXPECT_TRUE(shader.SetMode(CBlinnPhongShader::ModeBlend));
    EXPECT_EQ(shader.GetFragmentShader(), blend);
    ASSERT_EQ(shader.Attached().size(), 2u);

    // Not a mode: refused, nothing changes.
    EXPECT_FALSE(shader.SetMode(5));
    EXPECT_FALSE(shader.SetMode(0));
    EXPECT_EQ(shader.GetMode(), CBlinnPhongShader::ModeBlend);
    EXPECT_EQ(shader.GetFragmentShader(), blend);

    // Fade, then Replace: the Fade shader is detached and released, the
    // vertex shader stays.
    ASSERT_TRUE(shader.SetMode(CBlinnPhongShader::ModeFade));
    CGLSLFragmentShader* fade = shader.GetFragmentShader();
    fade->AddRef();
    ASSERT_TRUE(shader.SetMode(CBlinnPhongShader::ModeReplace));
    EXPECT_EQ(fade->RefCount(), 1);
    EXPECT_NE(fade->GetFilePath().find("Fade.frag"), std::string::npos);
    EXPECT_NE(shader.GetFragmentShader()->GetFilePath().find("Replace.frag"), std::string::npos);
    EXPECT_EQ(shader.GetVertexShader(), vertex);
    ASSERT_EQ(shader.Attached().size(), 2u);
    EXPECT_EQ(shader.Attached()[0], vertex);
    fade->Release();
}

TEST_F(GLSLContextTest, BlinnPhongUniformsFromTheObjectAndItsScene)
{
    FakeShadedObject owner;
    owner.fade = 0.25f;
    CBlinnPhongShader shader(&owner);

    // No scene: seven lights.
    ASSERT_TRUE(shader.SetMode(CBlinnPhongShader::ModeFade));
    ASSERT_TRUE(shader.Use(true));
    EXPECT_EQ(UniformInt(shader, "the_light_count"), 7);
    EXPECT_EQ(UniformInt(shader, "the_texture"), 0);
    EXPECT_FLOAT_EQ(UniformFloat(shader, "the_fade"), 0.25f);
    ASSERT_TRUE(shader.Use(false));

    owner.lights = 2;
    owner.fade = 0.75f;
    ASSERT_TRUE(shader.Use(true));
    EXPECT_EQ(UniformInt(shader, "the_light_count"), 2);
    EXPECT_FLOAT_EQ(UniformFloat(shader, "the_fade"), 0.75f);
    ASSERT_TRUE(shader.Use(false));

    // Without an object at all there is no scene either.
    CBlinnPhongShader orphan(nullptr);
    ASSERT_TRUE(orphan.SetMode(CBlinnPhongShader::ModeReplace));
    ASSERT_TRUE(orphan.Use(true));
    EXPECT_EQ(UniformInt(orphan, "the_light_count"), 7);
    orphan.Use(false);
}

TEST_F(GLSLContextTest, BlinnPhongSetsTheFadeOnlyInFadeMode)
{
    // A Blend shader that declares "the_fade" all the same.
    const std::string vertexPath = WriteShaderFile("Vertex.vert", orvia::test::readFile(
        CGLSLShader::ProgramFilePath("Shaders\\BlinnPhongShader\\Vertex.vert")));
    const std::string blend = orvia::test::readFile(CGLSLShader::ProgramFilePath("Shaders\\BlinnPhongShader\\Blend.frag"));
    const std::string withFade = "#version 120\nuniform float the_fade;\n" + blend.substr(blend.find('\n') + 1);
    std::string::size_type at = withFade.find("gl_FragColor = vec4(clamp(colour, 0.0, 1.0), ");
    ASSERT_NE(at, std::string::npos);
    std::string source = withFade;
    source.insert(at, "colour *= the_fade + 1.0;\n    ");
    WriteShaderFile("Blend.frag", source);

    FakeShadedObject owner;
    owner.fade = 0.5f;
    const std::string folderName = vertexPath.substr(0, vertexPath.rfind('\\'));
    CBlinnPhongShader shader(&owner, folderName.c_str());
    ASSERT_TRUE(shader.SetMode(CBlinnPhongShader::ModeBlend)) << (PromptTexts().empty() ? "" : PromptTexts()[0]);
    ASSERT_NE(shader.GetUniform("the_fade"), nullptr);
    ASSERT_TRUE(shader.Use(true));
    EXPECT_FLOAT_EQ(UniformFloat(shader, "the_fade"), 0.0f);
    shader.Use(false);
}

TEST_F(GLSLContextTest, BlinnPhongMissingOrBrokenFilesLeaveModeZeroAndTheFrameDraws)
{
    orvia::test::LogCapture log;
    // A folder with the real vertex shader and a broken Fade.frag; Decal.frag is missing.
    const std::string vertexPath = WriteShaderFile("Vertex.vert", orvia::test::readFile(
        CGLSLShader::ProgramFilePath("Shaders\\BlinnPhongShader\\Vertex.vert")));
    WriteShaderFile("Fade.frag", "#version 120\nvoid main() { gl_FragColor = broken; }\n");
    WriteShaderFile("Blend.frag", orvia::test::readFile(
        CGLSLShader::ProgramFilePath("Shaders\\BlinnPhongShader\\Blend.frag")));
    const std::string folder = vertexPath.substr(0, vertexPath.rfind('\\'));

    FakeShadedObject owner;
    CBlinnPhongShader shader(&owner, folder.c_str());
    ASSERT_TRUE(shader.SetMode(CBlinnPhongShader::ModeBlend));

    EXPECT_FALSE(shader.SetMode(CBlinnPhongShader::ModeDecal));
    EXPECT_EQ(shader.GetMode(), 0);
    EXPECT_EQ(shader.GetFragmentShader(), nullptr);
    ASSERT_EQ(PromptTexts().size(), 1u);
    EXPECT_EQ(PromptTexts()[0], "Shader file " + ShaderFilePath("Decal.frag") + " not found!");

    EXPECT_FALSE(shader.SetMode(CBlinnPhongShader::ModeFade));
    EXPECT_EQ(shader.GetMode(), 0);
    ASSERT_EQ(PromptTexts().size(), 2u);
    EXPECT_NE(PromptTexts()[1].find("for \"Blinn Phong Light Model\" failed to compile"), std::string::npos);
    EXPECT_EQ(log.Count("Shader", "broken"), 1u);
    EXPECT_EQ(log.Count("Shader", "Decal.frag not found!"), 1u);

    // The effect is skipped, fixed-function drawing goes on.
    EXPECT_FALSE(shader.Use(true));
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
    orvia::test::DrawQuad(64, 64, orvia::test::kOpaqueBlack, 0, 0, 64, 64, orvia::test::kOpaqueGreen);

    // A later valid mode loads a fragment shader again.
    EXPECT_TRUE(shader.SetMode(CBlinnPhongShader::ModeBlend)) << PromptTexts().back();
    EXPECT_EQ(shader.GetMode(), CBlinnPhongShader::ModeBlend);
}

TEST_F(GLSLContextTest, BlinnPhongWithoutItsVertexShaderRefusesEveryMode)
{
    FakeShadedObject owner;
    CBlinnPhongShader shader(&owner, "Shaders\\NoSuchBlinnPhongFolder");
    EXPECT_FALSE(shader.SetMode(CBlinnPhongShader::ModeBlend));
    EXPECT_EQ(shader.GetVertexShader(), nullptr);
    EXPECT_EQ(shader.GetMode(), 0);
    EXPECT_EQ(m_prompts.Count(), 1u);
}

// ---- pictures ----

class BlinnPhongImageTest : public orvia::test::HostGLSurfaceTest<>
{
protected:
    BlinnPhongImageTest() : HostGLSurfaceTest(64, 64) {}

    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready())
            return;
        m_tables = std::make_unique<CGlewContext>();
        ASSERT_TRUE(m_tables->MakeCurrent(true));
    }
    void TearDown() override
    {
        if (m_tables)
            m_tables->MakeCurrent(false);
        m_tables.reset();
        HostGLSurfaceTest::TearDown();
    }

    // Draws a textured sphere lit by `lights` coloured lights through the
    // shader in `mode` and compares it with the reference.
    void DrawSphere(int mode, int lights, const std::string& reference);

    orvia::PromptCollector m_prompts;

private:
    std::unique_ptr<CGlewContext> m_tables;
};

// An 8 x 8 checker of orange, opaque, and blue at half alpha.
GLuint CheckerTexture()
{
    GLubyte texels[8 * 8 * 4];
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            GLubyte* t = texels + (y * 8 + x) * 4;
            const bool odd = ((x + y) & 1) != 0;
            t[0] = odd ? 40 : 250;
            t[1] = odd ? 90 : 150;
            t[2] = odd ? 240 : 30;
            t[3] = odd ? 128 : 255;
        }
    }
    GLuint name = 0;
    CGL* gl = GL(ContextTypeCurrent);
    gl->GenTextures(1, &name);
    gl->BindTexture(GL_TEXTURE_2D, name);
    gl->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return name;
}

void SetLights(int count)
{
    // Directions and colours of the seven lights (eye space).
    const float positions[7][4] = {{-1, 1, 1, 0},  {1, 0.2f, 1, 0}, {0, -1, 0.5f, 0}, {1, 1, 0.2f, 0},
                                   {-1, -1, 0.3f, 0}, {0, 1, 0.1f, 0}, {-0.2f, 0, 1, 0}};
    const float colours[7][4] = {{0.8f, 0.8f, 0.8f, 1}, {0.7f, 0.1f, 0.1f, 1}, {0.1f, 0.6f, 0.1f, 1},
                                 {0.1f, 0.1f, 0.7f, 1}, {0.5f, 0.5f, 0.0f, 1}, {0.0f, 0.4f, 0.4f, 1},
                                 {0.3f, 0.0f, 0.3f, 1}};
    const float black[4] = {0, 0, 0, 1};
    const float white[4] = {1, 1, 1, 1};
    CGL* gl = GL(ContextTypeCurrent);
    gl->MatrixMode(GL_MODELVIEW);
    gl->LoadIdentity();
    for (int i = 0; i < 7; ++i) {
        const unsigned int light = GL_LIGHT0 + static_cast<unsigned int>(i);
        gl->Lightfv(light, GL_POSITION, positions[i]);
        gl->Lightfv(light, GL_DIFFUSE, i < count ? colours[i] : black);
        gl->Lightfv(light, GL_SPECULAR, i < count ? white : black);
        gl->Lightfv(light, GL_AMBIENT, black);
    }
    const float ambient[4] = {0.1f, 0.1f, 0.1f, 1};
    gl->LightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    const float diffuse[4] = {0.9f, 0.9f, 0.9f, 1};
    const float specular[4] = {0.5f, 0.5f, 0.5f, 1};
    gl->Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    gl->Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, diffuse);
    gl->Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    gl->Materialf(GL_FRONT_AND_BACK, GL_SHININESS, 24.0f);
}

// A unit sphere of 24 slices and 16 stacks with normals and texture
// coordinates (two checker repeats around).
void Sphere()
{
    CGL* gl = GL(ContextTypeCurrent);
    constexpr int kSlices = 24;
    constexpr int kStacks = 16;
    const double pi = std::acos(-1.0);
    for (int stack = 0; stack < kStacks; ++stack) {
        gl->Begin(GL_TRIANGLE_STRIP);
        for (int slice = 0; slice <= kSlices; ++slice) {
            for (int row = stack + 1; row >= stack; --row) {
                const double theta = pi * row / kStacks;
                const double phi = 2 * pi * slice / kSlices;
                const float x = static_cast<float>(std::sin(theta) * std::sin(phi));
                const float y = static_cast<float>(-std::cos(theta));
                const float z = static_cast<float>(std::sin(theta) * std::cos(phi));
                const float normal[3] = {x, y, z};
                gl->Normal3fv(normal);
                gl->TexCoord2f(2.0f * slice / kSlices, static_cast<float>(row) / kStacks);
                gl->Vertex3f(x, y, z);
            }
        }
        gl->End();
    }
}

void BlinnPhongImageTest::DrawSphere(int mode, int lights, const std::string& reference)
{
    FakeShadedObject owner;
    owner.lights = lights;
    owner.fade = 0.6f;
    CBlinnPhongShader shader(&owner);
    ASSERT_TRUE(shader.SetMode(mode));

    CGL* gl = GL(ContextTypeCurrent);
    gl->Viewport(0, 0, 64, 64);
    gl->ClearColor(0, 0, 0, 1);
    gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->Enable(GL_DEPTH_TEST, nullptr);
    gl->MatrixMode(GL_PROJECTION);
    gl->LoadIdentity();
    gl->Frustum(-0.6, 0.6, -0.6, 0.6, 1.0, 10.0);
    SetLights(lights);
    const float environment[4] = {0.2f, 0.9f, 0.3f, 1};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, environment);
    const GLuint texture = CheckerTexture();
    gl->Translatef(0, 0, -2.2f);
    gl->Rotatef(20, 1, 0, 0);

    ASSERT_TRUE(shader.Use(true));
    Sphere();
    ASSERT_TRUE(shader.Use(false));
    gl->Finish();
    orvia::test::ExpectSurfaceMatchesReference(reference, 8);
    gl->DeleteTextures(1, &texture);
    EXPECT_TRUE(m_prompts.Records().empty());
}

TEST_F(BlinnPhongImageTest, OneTwoAndSevenLights)
{
    if (!Ready())
        return;
    DrawSphere(CBlinnPhongShader::ModeReplace, 1, "gl/blinn_phong_1_light");
    DrawSphere(CBlinnPhongShader::ModeReplace, 2, "gl/blinn_phong_2_lights");
    DrawSphere(CBlinnPhongShader::ModeReplace, 7, "gl/blinn_phong_7_lights");
}

TEST_F(BlinnPhongImageTest, EachTextureMode)
{
    if (!Ready())
        return;
    DrawSphere(CBlinnPhongShader::ModeBlend, 2, "gl/blinn_phong_blend");
    DrawSphere(CBlinnPhongShader::ModeDecal, 2, "gl/blinn_phong_decal");
    DrawSphere(CBlinnPhongShader::ModeFade, 2, "gl/blinn_phong_fade");
    DrawSphere(CBlinnPhongShader::ModeReplace, 2, "gl/blinn_phong_replace");
}

} // namespace
