#pragma once

// What the renderer tests need of the simulated renderer board
// (sim/renderer): the folders its libraries are built in, and the board's
// controls (recorder, knobs, swapped frames), reached through the loaded
// library itself.

#include <cstdint>
#include <string>
#include <vector>

namespace orvia::test {

// The folder of the full simulated libraries, and of the lean OpenGL library
// that lacks some entries (pelGetVersion, pelMakeCurrent, pelGetVideoType,
// pelSetTimeCode, pelDeleteAnimation, pelAnimAddField, pelGetVGESlot,
// pelVgeFeature, glGetError, glClipPlane) and has no GLU or video library.
std::string SimRendererFolder();
std::string LeanSimRendererFolder();

// The controls of the simulated board whose pelgl.so is loaded from
// `folder`. Loading the controls holds a reference on the library, released
// with the object.
class SimBoard
{
public:
    explicit SimBoard(const std::string& folder);
    ~SimBoard();
    SimBoard(const SimBoard&) = delete;
    SimBoard& operator=(const SimBoard&) = delete;

    bool Ready() const { return m_library != nullptr; }
    // Forgets the recorded lines and every knob.
    void Reset();
    void Set(const char* knob, long long value);
    long long Knob(const char* knob, long long fallback = 0);
    // The lines recorded since the last call, and forgets them.
    std::vector<std::string> TakeLines();
    // The lines of `entry` among TakeLines().
    std::vector<std::string> TakeLinesOf(const std::string& entry);
    // The last frame `context` swapped out (RGBA rows bottom first); empty
    // when none.
    std::vector<uint8_t> Frame(void* context, int* width, int* height);

private:
    void* m_library = nullptr;
};

// A pointer as the recorder writes it.
std::string SimPointer(const void* pointer);

} // namespace orvia::test
