#pragma once

// An effects-board output opened on a simulated board (bin/effectsboard/LtvDdr.so),
// with the simulated driver's knobs and a clock that only counts its sleeps.

#include "output/effectsboard/EffectsBoardClock.h"
#include "output/effectsboard/LtvDdrLibrary.h"
#include "output/effectsboard/framebuffer/FrameBufferLeitch.h"
#include "support/TempDir.h"

#include <dlfcn.h>

#include <memory>
#include <vector>

namespace orvia::test {

inline void* LtvSimEntry(const char* name)
{
    void* handle = dlopen((buildDir() + "/bin/effectsboard/LtvDdr.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    return handle ? dlsym(handle, name) : nullptr;
}

inline void LtvSimSetKnob(const char* key, long long value)
{
    if (auto set = reinterpret_cast<void (*)(const char*, long long)>(LtvSimEntry("ltvSimSet")))
        set(key, value);
}

// The frames board `board` has shown, in order (their frame tags).
inline std::vector<int32_t> LtvSimShownFrames(int32_t board)
{
    auto count = reinterpret_cast<int32_t (*)(int32_t)>(LtvSimEntry("ltvSimShownCount"));
    auto frame = reinterpret_cast<int32_t (*)(int32_t, int32_t)>(LtvSimEntry("ltvSimShownFrame"));
    std::vector<int32_t> shown;
    for (int32_t i = 0; count && frame && i < count(board); ++i)
        shown.push_back(frame(board, i));
    return shown;
}

// The byte sums of the pictures board `board` has shown, in order (with the
// knob "picture_sums" set while they were written and shown).
inline std::vector<long long> LtvSimShownSums(int32_t board)
{
    auto count = reinterpret_cast<int32_t (*)(int32_t)>(LtvSimEntry("ltvSimShownCount"));
    auto sum = reinterpret_cast<long long (*)(int32_t, int32_t)>(LtvSimEntry("ltvSimShownSum"));
    std::vector<long long> sums;
    for (int32_t i = 0; count && sum && i < count(board); ++i)
        sums.push_back(sum(board, i));
    return sums;
}

// The lit pixels of the same pictures (with the knob "picture_sums" set), in order.
inline std::vector<long long> LtvSimShownLits(int32_t board)
{
    auto count = reinterpret_cast<int32_t (*)(int32_t)>(LtvSimEntry("ltvSimShownCount"));
    auto lit = reinterpret_cast<long long (*)(int32_t, int32_t)>(LtvSimEntry("ltvSimShownLit"));
    std::vector<long long> lits;
    for (int32_t i = 0; count && lit && i < count(board); ++i)
        lits.push_back(lit(board, i));
    return lits;
}

inline void LtvSimClearShownFrames(int32_t board)
{
    if (auto clear = reinterpret_cast<void (*)(int32_t)>(LtvSimEntry("ltvSimClearShown")))
        clear(board);
}

class CountedSleeps : public IEffectsBoardClock
{
public:
    void Sleep(int32_t milliseconds) override { sleeps.push_back(milliseconds); }
    std::vector<int32_t> sleeps;
};

// One opened effects-board output on simulated board 0 (a Vexo2 when asked).
struct OpenEffectsBoard
{
    explicit OpenEffectsBoard(bool vexo2 = false)
    {
        LtvDdrSettings settings;
        settings.programFolder = buildDir() + "/bin";
        settings.simulatedBoards = 1;
        settings.simulatedVexo2 = vexo2 ? 1 : 0;
        CLtvDdrLibrary::Process().CountVexoBoards(settings);
        LtvSimSetKnob("boards", 1);
        LtvSimSetKnob("vexo2_boards", vexo2 ? 1 : 0);
        LtvSimSetKnob("field_us", 4000);
        buffer = std::make_unique<CFrameBufferLeitch>(nullptr, 0);
        clock = std::make_shared<CountedSleeps>();
        buffer->SetClock(clock);
        opened = buffer->Open(CFrameBufferLeitch::kOpenOne, 0, 0);
    }
    ~OpenEffectsBoard()
    {
        buffer.reset();
        CLtvDdrLibrary::Process().UnloadLeitchLibraries();
    }
    std::unique_ptr<CFrameBufferLeitch> buffer;
    std::shared_ptr<CountedSleeps> clock;
    bool opened = false;
};

} // namespace orvia::test
