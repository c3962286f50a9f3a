// GLSL programs and shaders on a real context: loading with defines, the
// compile and link diagnostics, binding that nests, the maps of active
// uniforms and attributes, and what happens without shader support.

#include "GLSLTestSupport.h"

#include "gl/GLFunctionTable.h"
#include "gl/glsl/GLSLAttribute.h"
#include "gl/glsl/GLSLFragmentShader.h"
#include "gl/glsl/GLSLProgram.h"
#include "gl/glsl/GLSLUniform.h"
#include "gl/glsl/GLSLVertexShader.h"
#include "platform/paths/PathService.h"
#include "support/LogCapture.h"

#include "platform/egl/GLDeletionQueue.h"

#include <chrono>
#include <thread>
#include <memory>

namespace {

using orvia::test::GLSLContextTest;

constexpr const char* kVertex = "#version 120\n"
                                "attribute vec4 position;\n"
                                "void main() { gl_Position = gl_ModelViewProjectionMatrix * position; }\n";

// A fragment shader whose uniforms are a word, that word with more letters,
// an array and an integer.
constexpr const char* kFragment = "#version 120\n"
                                  "uniform float tone;\n"
                                  "uniform float toneScale;\n"
                                  "uniform vec3 weights[2];\n"
                                  "uniform int steps;\n"
                                  "void main() {\n"
                                  "  gl_FragColor = vec4(tone * toneScale + weights[0].x + weights[1].y + "
                                  "float(steps));\n"
                                  "}\n";

// A program of the two shaders above, linked.
std::unique_ptr<CGLSLProgram> LinkedProgram(const char* fragment = kFragment)
{
    auto program = std::make_unique<CGLSLProgram>();
    program->SetName("Test Program");
    auto* vertex = new CGLSLVertexShader;
    auto* pixel = new CGLSLFragmentShader;
    EXPECT_TRUE(vertex->SetSource(kVertex));
    EXPECT_TRUE(pixel->SetSource(fragment));
    EXPECT_TRUE(program->Attach(vertex));
    EXPECT_TRUE(program->Attach(pixel));
    EXPECT_TRUE(program->Link());
    return program;
}

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

TEST_F(GLSLContextTest, DefinesFromAFileLandAfterTheVersionLineAndCompile)
{
    const std::string crlf = WriteShaderFile("Crlf.frag", "#version 120\r\nvoid main() { gl_FragColor = vec4(LEVEL); }\r\n");
    const std::string lf = WriteShaderFile("Lf.frag", "#version 120\nvoid main() { gl_FragColor = vec4(LEVEL); }\n");
    for (const std::string& path : {crlf, lf}) {
        CGLSLFragmentShader shader;
        ASSERT_TRUE(shader.IsValid());
        ASSERT_TRUE(shader.LoadFromFile(path.c_str(), "#define LEVEL 0.5")) << path;
        EXPECT_TRUE(StartsWith(shader.GetSource(), "#version 120\r\n#define LEVEL 0.5\r\n")
                    || StartsWith(shader.GetSource(), "#version 120\n#define LEVEL 0.5\n"))
            << shader.GetSource();
        EXPECT_TRUE(shader.Compile());
    }
    EXPECT_TRUE(m_prompts.Records().empty());
}

TEST_F(GLSLContextTest, MissingFileShowsItsFullPathAndLogsIt)
{
    orvia::test::LogCapture log;
    CGLSLVertexShader shader;
    EXPECT_FALSE(shader.LoadFromFile("Shaders\\NoSuchFolder\\Missing.vert"));
    const std::string full = orvia::ServiceOrDefault<orvia::PathService>().ProgramFolder() + "/Shaders/NoSuchFolder/Missing.vert";
    EXPECT_EQ(shader.GetFilePath(), full);
    ASSERT_EQ(PromptTexts().size(), 1u);
    EXPECT_EQ(PromptTexts()[0], "Shader file " + full + " not found!");
    EXPECT_EQ(log.Count("Shader", "Shader file " + full + " not found!"), 1u);
}

TEST_F(GLSLContextTest, FileNamesMatchWithoutRegardToCase)
{
    WriteShaderFile("Mixed.Frag", "void main() { gl_FragColor = vec4(1.0); }\n");
    CGLSLFragmentShader shader;
    const std::string folder = ShaderFilePath("");
    const std::string folderName = folder.substr(folder.rfind('/', folder.size() - 2) + 1);
    const std::string stored = "shaders\\" + folderName.substr(0, folderName.size() - 1) + "\\MIXED.FRAG";
    EXPECT_TRUE(shader.LoadFromFile(stored.c_str()));
    EXPECT_EQ(shader.GetFilePath(), ShaderFilePath("Mixed.Frag"));
}

TEST_F(GLSLContextTest, CompileFailureShowsTheMessageLogsAtSevenAndLinksNothing)
{
    orvia::test::LogCapture log;
    const std::string path = WriteShaderFile("Broken.frag", "#version 120\nvoid main() { gl_FragColor = nope; }\n");
    CGLSLProgram program;
    program.SetName("Broken Program");
    auto* vertex = new CGLSLVertexShader;
    auto* broken = new CGLSLFragmentShader;
    ASSERT_TRUE(vertex->SetSource(kVertex));
    ASSERT_TRUE(broken->LoadFromFile(path.c_str()));
    ASSERT_TRUE(program.Attach(broken));
    ASSERT_TRUE(program.Attach(vertex));

    EXPECT_FALSE(program.Link());
    ASSERT_EQ(PromptTexts().size(), 1u);
    const std::string text = PromptTexts()[0];
    const std::string first = "The OpenGL shader \"" + ShaderFilePath("Broken.frag")
                              + "\" for \"Broken Program\" failed to compile due to the following errors.\n\n"
                                "Please verify the VGA card and driver in this system meet the minimum "
                                "specifications for this feature.\n\nRunning on a ";
    EXPECT_TRUE(StartsWith(text, first)) << text;
    EXPECT_NE(text.find(" is supported.\n\n"), std::string::npos) << text;
    EXPECT_NE(text.find("nope"), std::string::npos) << text;
    // The vertex shader after the broken one was not compiled, nothing was linked.
    GLint compiled = -1;
    ASSERT_TRUE(vertex->GetParameter(GL_COMPILE_STATUS, &compiled));
    EXPECT_EQ(compiled, GL_FALSE);
    GLint linked = -1;
    ASSERT_TRUE(program.GetParameter(GL_LINK_STATUS, &linked));
    EXPECT_EQ(linked, GL_FALSE);

    const auto lines = log.LevelLines("Shader");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, 7);
    EXPECT_NE(lines[0].second.find(ShaderFilePath("Broken.frag") + ":"), std::string::npos) << lines[0].second;
    EXPECT_NE(lines[0].second.find("nope"), std::string::npos);
}

TEST_F(GLSLContextTest, CompilerWarningsAreLoggedAtOneAndTheLinkGoesOn)
{
    orvia::test::LogCapture log;
    CGLSLProgram program;
    auto* warned = new CGLSLFragmentShader;
    // Mesa keeps compiled shaders in its disk cache and then has no log to
    // give: a source of its own for each run is compiled afresh.
    const std::string source = "#version 120\n#extension GL_ORVIA_no_such_thing : warn\n// "
                               + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())
                               + "\nvoid main() { gl_FragColor = vec4(1.0); }\n";
    ASSERT_TRUE(warned->SetSource(source.c_str()));
    ASSERT_TRUE(program.Attach(warned));
    EXPECT_TRUE(program.Link());
    EXPECT_TRUE(m_prompts.Records().empty());
    const auto lines = log.LevelLines("Shader");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, 1);
    EXPECT_NE(lines[0].second.find("GL_ORVIA_no_such_thing"), std::string::npos) << lines[0].second;
}

TEST_F(GLSLContextTest, NothingIsLoggedWhileLoggingIsOff)
{
    CGLSLProgram program;
    auto* broken = new CGLSLFragmentShader;
    ASSERT_TRUE(broken->SetSource("void main() { nope; }"));
    ASSERT_TRUE(program.Attach(broken));
    EXPECT_FALSE(program.Link());
    EXPECT_EQ(m_prompts.Count(), 1u);
    orvia::test::LogCapture log; // switches logging on only now
    EXPECT_TRUE(log.Lines("Shader").empty());
}

TEST_F(GLSLContextTest, LinkFailureShowsTheProgramsLogAndIsNotLogged)
{
    orvia::test::LogCapture log;
    CGLSLProgram program;
    program.SetName("Unlinkable");
    auto* noMain = new CGLSLFragmentShader;
    ASSERT_TRUE(noMain->SetSource("#version 120\nvoid helper() {}\n"));
    ASSERT_TRUE(program.Attach(noMain));
    EXPECT_FALSE(program.Link());
    ASSERT_EQ(PromptTexts().size(), 1u);
    EXPECT_TRUE(StartsWith(PromptTexts()[0], "The OpenGL program \"Unlinkable\" failed to link due to the "
                                             "following errors.\n\nPlease verify the VGA card"))
        << PromptTexts()[0];
    EXPECT_TRUE(log.Lines("Shader").empty());
    EXPECT_EQ(program.GetUniformCount(), 0);
}

TEST_F(GLSLContextTest, AProgramWithoutShadersOnlyLinks)
{
    CGLSLProgram program;
    const bool linked = program.Link();
    GLint status = -1;
    ASSERT_TRUE(program.GetParameter(GL_LINK_STATUS, &status));
    EXPECT_EQ(linked, status == GL_TRUE);
    EXPECT_EQ(m_prompts.Count(), linked ? 0u : 1u);
}

TEST_F(GLSLContextTest, UseNestsOneLevelAndGivesThePreviousProgramBack)
{
    auto outer = LinkedProgram();
    auto inner = LinkedProgram();
    GLint current = 0;

    ASSERT_TRUE(outer->Use(true));
    EXPECT_TRUE(outer->IsCurrent());
    EXPECT_EQ(outer->GetPreviousProgram(), 0u);
    ASSERT_TRUE(inner->Use(true));
    EXPECT_EQ(inner->GetPreviousProgram(), outer->GetHandle());
    // Bound already: true, and the saved program stays.
    EXPECT_TRUE(inner->Use(true));
    EXPECT_EQ(inner->GetPreviousProgram(), outer->GetHandle());
    ASSERT_TRUE(inner->Use(false));
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), outer->GetHandle());
    ASSERT_TRUE(outer->Use(false));
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
}

TEST_F(GLSLContextTest, FindTriesTheExactNameFirstThenAPart)
{
    auto program = LinkedProgram();
    // Four of ours and the built-in matrix the vertex shader reads.
    ASSERT_EQ(program->GetUniformCount(), 5);
    ASSERT_NE(program->GetUniform("tone"), nullptr);
    EXPECT_EQ(program->GetUniform("tone")->GetName(), "tone");
    ASSERT_NE(program->GetUniform("Scale"), nullptr);
    EXPECT_EQ(program->GetUniform("Scale")->GetName(), "toneScale");
    ASSERT_NE(program->GetUniform("weights"), nullptr);
    EXPECT_EQ(program->GetUniform("weights")->GetName(), "weights[0]");
    EXPECT_EQ(program->GetUniform("missing"), nullptr);
    EXPECT_EQ(program->GetUniform(nullptr), nullptr);

    ASSERT_EQ(program->GetAttributeCount(), 1);
    ASSERT_NE(program->GetAttribute("position"), nullptr);
    EXPECT_EQ(program->GetAttribute("position")->GetType(), static_cast<GLenum>(GL_FLOAT_VEC4));
    EXPECT_GE(program->GetAttribute("position")->GetLocation(), 0);
    EXPECT_EQ(program->GetAttributeAt(0), program->GetAttribute("position"));
    EXPECT_EQ(program->GetAttributeAt(7), nullptr);
}

TEST_F(GLSLContextTest, SettersWriteTheBoundProgramAndRefuseBadArguments)
{
    auto program = LinkedProgram();
    ASSERT_TRUE(program->Use(true));
    CGLSLUniform* tone = program->GetUniform("tone");
    CGLSLUniform* weights = program->GetUniform("weights");
    CGLSLUniform* steps = program->GetUniform("steps");
    ASSERT_TRUE(tone && weights && steps);

    const GLfloat half = 0.5f;
    EXPECT_TRUE(tone->SetFloatv(&half, 1));
    GLfloat value[4] = {0, 0, 0, 0};
    ASSERT_TRUE(tone->GetValue(value));
    EXPECT_FLOAT_EQ(value[0], 0.5f);

    const GLfloat pair[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(weights->SetFloatv(pair, 3, 2));
    ASSERT_TRUE(weights->GetValue(value));
    EXPECT_FLOAT_EQ(value[2], 3.0f);

    EXPECT_FALSE(tone->SetFloatv(nullptr, 1));
    EXPECT_FALSE(tone->SetFloatv(nullptr, 1, 1));
    const GLfloat other = 9.0f;
    EXPECT_TRUE(tone->SetFloatv(&other, 5));       // sets nothing
    EXPECT_FALSE(tone->SetFloatv(&other, 0, 1));   // refused
    ASSERT_TRUE(tone->GetValue(value));
    EXPECT_FLOAT_EQ(value[0], 0.5f);

    const GLint three = 3;
    EXPECT_TRUE(steps->SetIntv(&three, 1));
    EXPECT_FALSE(steps->SetIntv(nullptr, 1));
    GLfloat untouched[1] = {-7.0f};
    EXPECT_FALSE(steps->GetValue(untouched));
    EXPECT_FLOAT_EQ(untouched[0], -7.0f);
    GLint readBack = 0;
    const CGLFunctionTable* gl = glewGetContext();
    gl->GetUniformiv(program->GetHandle(), steps->GetLocation(), &readBack);
    EXPECT_EQ(readBack, 3);
    program->Use(false);
}

TEST_F(GLSLContextTest, RelinkRebuildsTheMapsFromTheNewShaders)
{
    auto program = LinkedProgram();
    ASSERT_NE(program->GetUniform("toneScale"), nullptr);
    // Swap the fragment shader for one with other uniforms.
    CGLObject* old = program->Attached()[1];
    ASSERT_TRUE(program->Detach(old));
    auto* other = new CGLSLFragmentShader;
    ASSERT_TRUE(other->SetSource("#version 120\nuniform vec4 tint;\nvoid main() { gl_FragColor = tint; }\n"));
    ASSERT_TRUE(program->Attach(other));
    ASSERT_TRUE(program->Link());
    EXPECT_EQ(program->GetUniformCount(), 2); // tint and the built-in matrix
    EXPECT_EQ(program->GetUniform("tone"), nullptr);
    ASSERT_NE(program->GetUniform("tint"), nullptr);
}

TEST_F(GLSLContextTest, AttachHandsTheReferenceOverAndDeleteReleasesIt)
{
    auto* shader = new CGLSLVertexShader;
    shader->AddRef(); // the test's own
    {
        CGLSLProgram program;
        ASSERT_TRUE(program.Attach(shader));
        EXPECT_EQ(shader->RefCount(), 2);
        EXPECT_FALSE(program.Detach(nullptr));
    }
    EXPECT_EQ(shader->RefCount(), 1);
    EXPECT_EQ(shader->Release(), 0);
}

TEST_F(GLSLContextTest, WithoutShaderSupportEverythingAnswersFalse)
{
    const CGLFunctionTable* real = glewGetContext();
    CGLSLVertexShader shader; // made while the driver offers shaders
    const CGLFunctionTable none;
    glewSetContext(&none);
    {
        CGLSLProgram program;
        EXPECT_FALSE(program.IsValid());
        EXPECT_FALSE(program.Attach(&shader)); // and the reference stays with the caller
        EXPECT_EQ(shader.RefCount(), 1);
        EXPECT_FALSE(program.Use(true));
        EXPECT_EQ(program.GetUniform("x"), nullptr);
        EXPECT_EQ(program.GetFragDataLocation("x"), -1);
        EXPECT_FALSE(program.Link());
        ASSERT_EQ(PromptTexts().size(), 1u);
        EXPECT_TRUE(StartsWith(PromptTexts()[0], "The OpenGL program \"\" failed to link"));
        CGLSLFragmentShader unmade;
        EXPECT_FALSE(unmade.IsValid());
        EXPECT_FALSE(unmade.SetSource("void main() {}"));
        EXPECT_FALSE(unmade.Compile());
    }
    glewSetContext(real);
}

TEST_F(GLSLContextTest, FragmentOutputsBindBeforeTheLink)
{
    CGLSLProgram program;
    auto* pixel = new CGLSLFragmentShader;
    ASSERT_TRUE(pixel->SetSource("#version 130\nout vec4 OutputFragColor;\nout vec4 second;\n"
                                 "void main() { OutputFragColor = vec4(1.0); second = vec4(0.0); }\n"));
    ASSERT_TRUE(program.Attach(pixel));
    program.BindFragDataLocation(1, "OutputFragColor");
    program.BindFragDataLocation(0, "second");
    ASSERT_TRUE(program.Link());
    EXPECT_EQ(program.GetFragDataLocation("OutputFragColor"), 1);
    EXPECT_EQ(program.GetFragDataLocation("second"), 0);
}

} // namespace

namespace {

TEST_F(GLSLContextTest, ObjectsReleasedWithoutAContextAreDeletedByTheNextHolder)
{
    auto program = LinkedProgram();
    const GLuint name = program->GetHandle();
    const size_t before = orvia::ServiceOrDefault<orvia::GLDeletionQueue>().Pending();
    std::thread([&program] { program.reset(); }).join();
    // The program and its two shaders wait for a context.
    EXPECT_EQ(orvia::ServiceOrDefault<orvia::GLDeletionQueue>().Pending(), before + 3);
    orvia::ServiceOrDefault<orvia::GLDeletionQueue>().Drain();
    EXPECT_EQ(glewGetContext()->IsProgram(name), GL_FALSE);
}

TEST_F(GLSLContextTest, AnErrorLeftByEarlierDrawingDoesNotFailTheNextCall)
{
    glEnable(0xFFFF); // GL_INVALID_ENUM, left pending
    CGLSLProgram program;
    auto* shader = new CGLSLFragmentShader;
    ASSERT_TRUE(shader->SetSource("void main() { gl_FragColor = vec4(1.0); }"));
    EXPECT_TRUE(program.Attach(shader));
    glEnable(0xFFFF);
    EXPECT_TRUE(program.Link());
    glEnable(0xFFFF);
    EXPECT_TRUE(program.Use(true));
    EXPECT_TRUE(program.Use(false));
}

} // namespace
