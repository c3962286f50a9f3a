#include "gl/glsl/ShaderMessages.h"

#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"

#include <cstdio>

namespace orvia {

namespace {

std::string GLText(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

std::string Printed(const char* format, const std::string& a, const std::string& b = {},
                    const std::string& c = {})
{
    const int size = std::snprintf(nullptr, 0, format, a.c_str(), b.c_str(), c.c_str());
    std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, a.c_str(), b.c_str(), c.c_str());
    return text;
}

// The two sentences about the graphics hardware that follow the first line of
// a compile or link failure, with the current context's driver strings.
std::string DriverSentences()
{
    return "Please verify the VGA card and driver in this system meet the minimum specifications for this "
           "feature.\n\n"
           + Printed("Running on a %s from %s.  OpenGL v%s is supported.\n\n", GLText(GL_RENDERER),
                     GLText(GL_VENDOR), GLText(GL_VERSION));
}

} // namespace

std::string ShaderFileNotFoundText(const std::string& fullPath)
{
    return Printed("Shader file %s not found!", fullPath);
}

std::string CompileFailureText(const std::string& filePath, const std::string& programName,
                               const std::string& infoLog)
{
    return Printed("The OpenGL shader \"%s\" for \"%s\" failed to compile due to the following errors.\n\n",
                   filePath, programName)
           + DriverSentences() + infoLog;
}

std::string LinkFailureText(const std::string& programName, const std::string& infoLog)
{
    return Printed("The OpenGL program \"%s\" failed to link due to the following errors.\n\n", programName)
           + DriverSentences() + infoLog;
}

void ShowShaderPrompt(const std::string& text)
{
    PromptRequest request;
    request.text = QString::fromStdString(text);
    request.buttons = PromptButtons::OK;
    orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

bool LogShaderInfo(const std::string& filePath, const std::string& infoLog, int32_t level)
{
    if (infoLog.empty() || !CLogger::Instance().IsEnabled())
        return false;
    std::string log;
    log.reserve(infoLog.size() + 16);
    for (const char c : infoLog) {
        if (c == '\n')
            log.append("\r\n\t");
        else
            log.push_back(c);
    }
    CLogger::Instance().LogToChannel(filePath + ":\r\n\t" + log, kShaderChannel, level);
    return true;
}

} // namespace orvia
