#include "gl/glsl/ShaderSource.h"

#include <cstdio>
#include <memory>

namespace orvia {

std::string InsertShaderDefines(std::string_view source, std::string_view defines)
{
    constexpr std::string_view kVersion = "#version";
    const size_t version = source.find(kVersion);
    std::string_view lineBreak = "\r\n";
    size_t at = 0;
    if (version != std::string_view::npos) {
        const size_t newline = source.find('\n', version + kVersion.size());
        if (newline == std::string_view::npos) {
            at = source.size();
        } else if (newline > 0 && source[newline - 1] == '\r') {
            at = newline - 1;
        } else {
            at = newline;
            lineBreak = "\n";
        }
    }
    std::string combined;
    combined.reserve(source.size() + defines.size() + 2 * lineBreak.size());
    combined.append(source.substr(0, at));
    combined.append(lineBreak);
    combined.append(defines);
    combined.append(lineBreak);
    combined.append(source.substr(at));
    return combined;
}

ShaderFileStatus ReadShaderFile(const std::string& path, std::string* text)
{
    struct Closer
    {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return ShaderFileStatus::Missing;
    std::string bytes;
    char chunk[16384];
    while (true) {
        const size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        bytes.append(chunk, got);
        if (bytes.size() > kMaxShaderFileBytes)
            return ShaderFileStatus::Unreadable;
        if (got < sizeof chunk)
            break;
    }
    if (std::ferror(file.get()))
        return ShaderFileStatus::Unreadable;
    const size_t zero = bytes.find('\0');
    if (zero != std::string::npos)
        bytes.resize(zero);
    *text = std::move(bytes);
    return ShaderFileStatus::Read;
}

} // namespace orvia
