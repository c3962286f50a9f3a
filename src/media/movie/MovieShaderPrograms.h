#pragma once

// CMovieShaderPrograms: the three GLSL programs that every movie of the
// process shares, each with the number of movie managers that use it:
//
//   "AlphaMapProg"    a movie with a matte movie beside it: colour from the
//                     movie (sampler "RGBMap"), alpha from the matte's
//                     brightness (sampler "AlphaMap", the next texture unit);
//   "ABGRMapProg"     a 32-bit QuickTime movie, whose frames are ARGB bytes
//                     uploaded as RGBA: the program puts the channels back
//                     in order (sampler "RGBAMap");
//   "AinvBGRMapProg"  the same with the alpha inverted.
//
// A program is built on its first reference (on the thread whose context is
// current; the vertex part is "Shaders\TintShift.vert", the matte's fragment
// part "Shaders\AlphaMap.frag") and deleted when its last reference goes.
// ReleaseAll deletes all three whatever their counts (the canvas document
// closes); references taken before it are stale afterwards and their
// releases change nothing, so a manager that outlives the close cannot count
// a program of the next document down.

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <array>
#include <cstdint>
#include <mutex>

class CGLSLProgram;

namespace orvia {

enum class MovieProgram
{
    AlphaMap = 0,
    SwizzleAlpha = 1,
    SwizzleInvertedAlpha = 2,
};

class CMovieShaderPrograms
{
public:
    // One manager's hold on a program.
    struct Reference
    {
        MovieProgram program = MovieProgram::AlphaMap;
        uint64_t generation = 0; // 0: holds nothing
        bool IsHeld() const { return generation != 0; }
    };

    // The process's programs when none are installed (ServiceOrDefault<CMovieShaderPrograms>()).
    static std::unique_ptr<CMovieShaderPrograms> MakeProcessDefault();

    static const char* Name(MovieProgram program);

    // Counts a reference for the movie at `path` (for the log), building the
    // program when it is the first; a build that fails holds nothing (the
    // answer's IsHeld is false). Needs a current context.
    Reference Acquire(MovieProgram program, const QString& path);
    // Gives a reference back; the program goes with its last one.
    void Release(Reference& reference, const QString& path);
    // Deletes all three programs and zeroes their counts.
    void ReleaseAll();

    // The program, or null while nobody holds it.
    CGLSLProgram* Get(MovieProgram program) const;
    int32_t GetCount(MovieProgram program) const;

private:
    CMovieShaderPrograms() = default;
    static CGLSLProgram* Build(MovieProgram program);

    struct Shared
    {
        CGLSLProgram* program = nullptr;
        int32_t count = 0;
    };

    // Guards the programs, their counts and the generation.
    mutable std::mutex m_programsLock;
    std::array<Shared, 3> m_shared{};
    uint64_t m_generation = 1;
};

} // namespace orvia
