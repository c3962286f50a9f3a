#include "gl/SimRendererSupport.h"

#include <dlfcn.h>

#include <cinttypes>
#include <cstdio>
#include <sstream>

namespace orvia::test {

std::string SimRendererFolder()
{
    return ORVIA_SIM_RENDERER_FOLDER;
}

std::string LeanSimRendererFolder()
{
    return ORVIA_SIM_RENDERER_LEAN_FOLDER;
}

SimBoard::SimBoard(const std::string& folder)
    : m_library(dlopen((folder + "/pelgl.so").c_str(), RTLD_NOW | RTLD_LOCAL))
{
}

SimBoard::~SimBoard()
{
    if (m_library)
        dlclose(m_library);
}

void SimBoard::Reset()
{
    if (auto reset = reinterpret_cast<void (*)()>(dlsym(m_library, "pelSimReset")))
        reset();
}

void SimBoard::Set(const char* knob, long long value)
{
    if (auto set = reinterpret_cast<void (*)(const char*, long long)>(dlsym(m_library, "pelSimSet")))
        set(knob, value);
}

long long SimBoard::Knob(const char* knob, long long fallback)
{
    auto get = reinterpret_cast<long long (*)(const char*, long long)>(dlsym(m_library, "pelSimKnob"));
    return get ? get(knob, fallback) : fallback;
}

std::vector<std::string> SimBoard::TakeLines()
{
    auto take = reinterpret_cast<size_t (*)(char*, size_t)>(dlsym(m_library, "pelSimTakeLog"));
    if (!take)
        return {};
    std::string text(take(nullptr, 0) + 1, '\0');
    while (true) {
        const size_t needed = take(text.data(), text.size());
        if (needed < text.size()) {
            text.resize(needed);
            break;
        }
        text.assign(needed + 1, '\0');
    }
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> SimBoard::TakeLinesOf(const std::string& entry)
{
    std::vector<std::string> lines;
    for (const std::string& line : TakeLines()) {
        if (line.compare(0, entry.size() + 1, entry + "(") == 0)
            lines.push_back(line);
    }
    return lines;
}

std::vector<uint8_t> SimBoard::Frame(void* context, int* width, int* height)
{
    using FrameFn = int (*)(void*, int*, int*, void*, size_t);
    auto frame = reinterpret_cast<FrameFn>(dlsym(m_library, "pelSimFrame"));
    int w = 0;
    int h = 0;
    if (!frame || !frame(context, &w, &h, nullptr, 0)) {
        // No frame yet, or an unknown context.
        if (width)
            *width = w;
        if (height)
            *height = h;
        return {};
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    frame(context, &w, &h, pixels.data(), pixels.size());
    if (width)
        *width = w;
    if (height)
        *height = h;
    return pixels;
}

std::string SimPointer(const void* pointer)
{
    if (!pointer)
        return "0";
    char text[32];
    std::snprintf(text, sizeof(text), "0x%" PRIxPTR, reinterpret_cast<uintptr_t>(pointer));
    return text;
}

} // namespace orvia::test
