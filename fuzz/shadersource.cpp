// Fuzz target: a shader file and its defines block: orvia::ReadShaderFile,
// then orvia::InsertShaderDefines (src/gl/glsl/ShaderSource.h), the text that
// CGLSLShader::LoadFromFile hands to the driver.
//
// Input:
//   2 bytes   length L of the defines (little-endian, at most kMaxDefines)
//   L bytes   the defines
//   the rest  the shader file, written into the private folder and read back
// Checked besides crashes: the file reads back as its bytes up to the first
// zero byte; the result holds the source and the defines and is exactly as
// long as both with the two line breaks; a "#version" of the source stays
// where it was, ahead of the defines.

#include "FuzzSupport.h"

#include "gl/glsl/ShaderSource.h"

#include <cstdint>
#include <string>

using orvia::fuzz::Fail;

namespace {

constexpr std::size_t kMaxDefines = 4096;
std::string g_path;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    g_path = orvia::fuzz::PrivatePath("shader.frag");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::ByteReader in({data, size});
    std::size_t length = in.Byte();
    length |= std::size_t{in.Byte()} << 8;
    const auto definesBytes = in.Take(std::min(length, kMaxDefines));
    std::string defines(reinterpret_cast<const char*>(definesBytes.data()), definesBytes.size());
    defines = defines.substr(0, defines.find('\0'));
    const auto file = in.Rest();
    orvia::fuzz::WriteFile(g_path, file);

    std::string source;
    if (orvia::ReadShaderFile(g_path, &source) != orvia::ShaderFileStatus::Read)
        Fail("a written file of %zu bytes does not read back", file.size());
    const std::string bytes(reinterpret_cast<const char*>(file.data()), file.size());
    if (source != bytes.substr(0, bytes.find('\0')))
        Fail("the file read back as %zu bytes, not the %zu before its first zero", source.size(), bytes.size());

    const std::string combined = orvia::InsertShaderDefines(source, defines);
    orvia::fuzz::Note("source %zu bytes, defines %zu bytes, result %zu bytes", source.size(), defines.size(),
                      combined.size());
    const std::size_t breaks = combined.size() - source.size() - defines.size();
    if (breaks != 2 && breaks != 4)
        Fail("the result is %zu bytes longer than source and defines", breaks);
    if (combined.find(defines) == std::string::npos)
        Fail("the defines are not in the result");
    const std::size_t version = source.find("#version");
    if (version != std::string::npos) {
        if (combined.compare(0, version + 8, source, 0, version + 8) != 0)
            Fail("the text up to the end of \"#version\" changed");
        if (combined.find(defines, version + 8) == std::string::npos)
            Fail("the defines do not follow \"#version\"");
    } else if (combined.compare(breaks + defines.size(), std::string::npos, source) != 0) {
        Fail("a source without \"#version\" does not follow the defines");
    }
    return 0;
}
