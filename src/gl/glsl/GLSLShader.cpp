#include "gl/glsl/GLSLShader.h"

#include "gl/GLFunctionTable.h"
#include "gl/glsl/ShaderMessages.h"
#include "gl/glsl/ShaderSource.h"
#include "platform/archive/File.h"
#include "platform/log/Logger.h"
#include "platform/paths/PathService.h"

#include <algorithm>
#include <exception>
#include <optional>

CGLSLShader::CGLSLShader(GLenum shaderType) : CGLObject(shaderType)
{
    Create();
}

CGLSLShader::~CGLSLShader()
{
    Delete();
}

bool CGLSLShader::Create()
{
    const CGLFunctionTable* gl = Entries();
    if (!IsValid() && gl && gl->CreateShader)
        m_handle = gl->CreateShader(GetShaderType());
    return IsValid();
}

std::string CGLSLShader::ProgramFilePath(const char* relativePath)
{
    std::string relative = relativePath ? relativePath : "";
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const std::string full = orvia::ServiceOrDefault<orvia::PathService>().ProgramFolder() + "/" + relative;
    if (std::optional<std::string> found = orvia::PathService::FindCaseInsensitive(full))
        return *found;
    return full;
}

bool CGLSLShader::LoadFromFile(const char* path, const char* defines)
{
    m_filePath = ProgramFilePath(path);
    std::string text;
    switch (orvia::ReadShaderFile(m_filePath, &text)) {
    case orvia::ShaderFileStatus::Read:
        return LoadText(text, defines);
    case orvia::ShaderFileStatus::Missing: {
        const std::string message = orvia::ShaderFileNotFoundText(m_filePath);
        CLogger::Instance().LogToChannel(message, orvia::kShaderChannel, orvia::kShaderErrorLevel);
        orvia::ShowShaderPrompt(message);
        return false;
    }
    case orvia::ShaderFileStatus::Unreadable:
        break;
    }
    CLogger::Instance().Log(orvia::kShaderErrorLevel, orvia::kShaderChannel, "Shader file %s cannot be read",
                            m_filePath.c_str());
    return false;
}

bool CGLSLShader::LoadFromCFile(CFile& file, const char* defines)
{
    try {
        const uint64_t length = file.GetLength();
        if (length > orvia::kMaxShaderFileBytes)
            return false;
        std::string text(static_cast<size_t>(length), '\0');
        if (file.Read(text.data(), text.size()) < text.size())
            return false;
        text.resize(std::min(text.size(), text.find('\0')));
        return LoadText(text, defines);
    } catch (const std::exception&) {
        return false;
    }
}

bool CGLSLShader::LoadText(const std::string& text, const char* defines)
{
    return defines ? SetSource(text.c_str(), defines) : SetSource(text.c_str());
}

bool CGLSLShader::SetSource(const char* source, const char* defines)
{
    if (!source)
        return false;
    const std::string combined = orvia::InsertShaderDefines(source, defines ? defines : "");
    return SetSource(combined.c_str());
}

bool CGLSLShader::SetSource(const char* source)
{
    const CGLFunctionTable* gl = Entries();
    if (!IsValid() || !source || !gl || !gl->ShaderSource)
        return false;
    m_source = source;
    const GLchar* text = m_source.c_str();
    gl->ShaderSource(m_handle, 1, &text, nullptr);
    glFinish();
    return true;
}

bool CGLSLShader::Compile()
{
    const CGLFunctionTable* gl = Entries();
    if (!IsValid() || !gl || !gl->CompileShader)
        return false;
    DropGLErrors();
    gl->CompileShader(m_handle);
    glFinish();
    if (!NoGLError())
        return false;
    GLint status = 0;
    return GetParameter(GL_COMPILE_STATUS, &status) && status == GL_TRUE;
}
