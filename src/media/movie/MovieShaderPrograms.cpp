#include "media/movie/MovieShaderPrograms.h"

#include "gl/glsl/GLSLFragmentShader.h"
#include "gl/glsl/GLSLProgram.h"
#include "gl/glsl/GLSLVertexShader.h"
#include "platform/log/Logger.h"

namespace orvia {

namespace {

constexpr const char* kMovieShaderLog = "Movies";
constexpr const char* kMovieVertexFile = "Shaders\\TintShift.vert";
constexpr const char* kMovieMatteFragmentFile = "Shaders\\AlphaMap.frag";

// The swizzle programs' fragment part: ARGB bytes uploaded as RGBA read as
// (A, R, G, B); .gbar gives (R, G, B, A) back.
constexpr const char* kMovieSwizzleSource = "#version 120\n"
                                            "uniform sampler2D RGBAMap;\n"
                                            "void main()\n"
                                            "{\n"
                                            "    vec4 Sample = texture2D(RGBAMap, gl_TexCoord[0].xy);\n"
                                            "    gl_FragColor.rgba = Sample.gbar;\n"
                                            "    gl_FragColor *= gl_Color;\n"
                                            "}\n";
constexpr const char* kMovieInvertedSwizzleSource = "#version 120\n"
                                                    "uniform sampler2D RGBAMap;\n"
                                                    "void main()\n"
                                                    "{\n"
                                                    "    vec4 Sample = texture2D(RGBAMap, gl_TexCoord[0].xy);\n"
                                                    "    gl_FragColor.rgba = Sample.gbar;\n"
                                                    "    gl_FragColor.a = 1.0 - gl_FragColor.a;\n"
                                                    "    gl_FragColor *= gl_Color;\n"
                                                    "}\n";

size_t MovieProgramIndex(MovieProgram program)
{
    return static_cast<size_t>(program);
}

// Attaches `shader` to `program` (which takes its reference); false, with
// the shader released, when it has no source or does not attach.
bool AttachMovieShader(CGLSLProgram& program, CGLSLShader* shader, bool loaded)
{
    if (!loaded || !program.Attach(shader)) {
        shader->Release();
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<CMovieShaderPrograms> CMovieShaderPrograms::MakeProcessDefault()
{
    return std::unique_ptr<CMovieShaderPrograms>(new CMovieShaderPrograms());
}

const char* CMovieShaderPrograms::Name(MovieProgram program)
{
    switch (program) {
    case MovieProgram::AlphaMap:
        return "AlphaMapProg";
    case MovieProgram::SwizzleAlpha:
        return "ABGRMapProg";
    case MovieProgram::SwizzleInvertedAlpha:
        return "AinvBGRMapProg";
    }
    return "?";
}

CGLSLProgram* CMovieShaderPrograms::Build(MovieProgram program)
{
    auto* built = new CGLSLProgram;
    if (!built->IsValid()) {
        built->Release();
        return nullptr;
    }
    built->SetName(Name(program));
    auto* vertex = new CGLSLVertexShader;
    auto* fragment = new CGLSLFragmentShader;
    const bool vertexLoaded = vertex->LoadFromFile(kMovieVertexFile);
    bool fragmentLoaded = false;
    switch (program) {
    case MovieProgram::AlphaMap:
        fragmentLoaded = fragment->LoadFromFile(kMovieMatteFragmentFile);
        break;
    case MovieProgram::SwizzleAlpha:
        fragmentLoaded = fragment->SetSource(kMovieSwizzleSource);
        break;
    case MovieProgram::SwizzleInvertedAlpha:
        fragmentLoaded = fragment->SetSource(kMovieInvertedSwizzleSource);
        break;
    }
    const bool attached = AttachMovieShader(*built, vertex, vertexLoaded);
    if (!AttachMovieShader(*built, fragment, fragmentLoaded) || !attached || !built->Link()) {
        built->Release();
        return nullptr;
    }
    return built;
}

CMovieShaderPrograms::Reference CMovieShaderPrograms::Acquire(MovieProgram program, const QString& path)
{
    std::scoped_lock lock(m_programsLock);
    Shared& shared = m_shared[MovieProgramIndex(program)];
    if (!shared.program) {
        shared.program = Build(program);
        if (!shared.program) {
            CLogger::Instance().Log(7, kMovieShaderLog, "Cannot build the %s shader for %s", Name(program),
                                    path.toUtf8().constData());
            return Reference{};
        }
    }
    ++shared.count;
    CLogger::Instance().Log(1, kMovieShaderLog, "Attaching %s shader %p for %s", Name(program),
                            static_cast<void*>(shared.program), path.toUtf8().constData());
    Reference reference;
    reference.program = program;
    reference.generation = m_generation;
    return reference;
}

void CMovieShaderPrograms::Release(Reference& reference, const QString& path)
{
    std::scoped_lock lock(m_programsLock);
    const Reference held = reference;
    reference = Reference{};
    if (!held.IsHeld() || held.generation != m_generation)
        return;
    Shared& shared = m_shared[MovieProgramIndex(held.program)];
    if (shared.count <= 0 || !shared.program)
        return;
    --shared.count;
    if (shared.count == 0) {
        CLogger::Instance().Log(3, kMovieShaderLog, "Deleting %s shader %p; not needed for %s", Name(held.program),
                                static_cast<void*>(shared.program), path.toUtf8().constData());
        shared.program->Release();
        shared.program = nullptr;
    } else {
        CLogger::Instance().Log(3, kMovieShaderLog, "Detaching %s shader %p (cnt=%d); not needed for %s",
                                Name(held.program), static_cast<void*>(shared.program), shared.count,
                                path.toUtf8().constData());
    }
}

void CMovieShaderPrograms::ReleaseAll()
{
    std::scoped_lock lock(m_programsLock);
    for (Shared& shared : m_shared) {
        if (shared.program)
            shared.program->Release();
        shared = Shared{};
    }
    ++m_generation;
}

CGLSLProgram* CMovieShaderPrograms::Get(MovieProgram program) const
{
    std::scoped_lock lock(m_programsLock);
    return m_shared[MovieProgramIndex(program)].program;
}

int32_t CMovieShaderPrograms::GetCount(MovieProgram program) const
{
    std::scoped_lock lock(m_programsLock);
    return m_shared[MovieProgramIndex(program)].count;
}

} // namespace orvia
