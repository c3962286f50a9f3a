#pragma once

// The operator-facing texts of the GLSL objects: the prompts for a missing
// shader file, a compile failure and a link failure, and the lines they write
// on the "Shader" log channel.

#include <cstdint>
#include <string>

namespace orvia {

inline constexpr const char* kShaderChannel = "Shader";
inline constexpr int32_t kShaderErrorLevel = 7;
inline constexpr int32_t kShaderWarningLevel = 1;

// "Shader file %s not found!" with the full path.
std::string ShaderFileNotFoundText(const std::string& fullPath);
// The compile-failure prompt: the shader's file path (empty when its source
// was set directly), the program's name, the driver sentence and the log.
std::string CompileFailureText(const std::string& filePath, const std::string& programName,
                               const std::string& infoLog);
// The link-failure prompt: the program's name, the driver sentence and the log.
std::string LinkFailureText(const std::string& programName, const std::string& infoLog);

// Shows a shader prompt (an OK button) through the prompt service.
void ShowShaderPrompt(const std::string& text);

// "%s:\r\n\t%s" with every "\n" of the log turned into "\r\n\t", written on
// the "Shader" channel at `level` while logging is on and the log is not
// empty; whether a line was written.
bool LogShaderInfo(const std::string& filePath, const std::string& infoLog, int32_t level);

} // namespace orvia
