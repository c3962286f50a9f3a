#pragma once

// Text handling of GLSL shader sources: the block of #define lines that a
// caller hands with a source, and the reading of a shader file. Shader files
// and defines come from outside the program (the "Shaders" folder can be
// edited), so both functions take any bytes.

#include <cstddef>
#include <string>
#include <string_view>

namespace orvia {

// Puts the defines block into a source. The block is a line break, the
// defines and a line break, and goes in before the line break that ends the
// "#version" line, so that "#version" stays the first statement; a source
// without "#version" gets the block at its very start. The line breaks of
// the block are "\r\n" when the "#version" line ends with "\r\n" (and when
// there is no "#version"), "\n" when it ends with a bare "\n"; a "#version"
// on the last line without a break gets the block appended after it.
std::string InsertShaderDefines(std::string_view source, std::string_view defines);

// The largest shader file read (a shader is a few kilobytes; this only stops
// a wrong file from filling memory).
inline constexpr size_t kMaxShaderFileBytes = 4u << 20;

enum class ShaderFileStatus
{
    Read,
    Missing,    // cannot be opened
    Unreadable, // opened, but reading failed, or it is larger than the limit
};

// Reads a whole shader file. A zero byte in the file ends the text there, as
// it ends the text that OpenGL is handed.
ShaderFileStatus ReadShaderFile(const std::string& path, std::string* text);

} // namespace orvia
