#pragma once

// The simulated renderer board behind the simulated renderer libraries
// (pelgl.so, pelglu.so, pelvideo.so): its contexts, each an off-screen Mesa
// context drawing into a frame-buffer object of the board's raster; the
// recorder that keeps one line per entry call; the settings ("knobs") with
// which a test makes an entry answer as a real board might; and the last
// frame each context swapped out.
//
// Recorder lines are "name(arg, arg, ...)": integers in decimal, floating
// values with %g, pointers as 0x followed by hexadecimal digits (0 for null),
// blocks of 32-bit words in braces with the words in hexadecimal ({4 1 0}).
//
// The OpenGL and GLU entries run on the context the calling thread last made
// current with pelMakeCurrent. The program's own OpenGL context may be current
// on the same thread at the same time (dual rendering): each entry borrows
// the thread for its board context and gives the caller's context back before
// it returns (SimBorrow). Without a board context the entries only record.

#include <EGL/egl.h>
#include <GL/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#define SIM_EXPORT extern "C" __attribute__((visibility("default")))

// Formatting of the recorder's arguments.
struct SimWords
{
    const void* data;
    int bytes;
};
std::string SimFormat(long long value);
std::string SimFormat(unsigned long long value);
std::string SimFormat(double value);
std::string SimFormat(const void* pointer);
std::string SimFormat(SimWords words);
inline std::string SimFormat(int value) { return SimFormat(static_cast<long long>(value)); }
inline std::string SimFormat(long value) { return SimFormat(static_cast<long long>(value)); }
inline std::string SimFormat(short value) { return SimFormat(static_cast<long long>(value)); }
inline std::string SimFormat(signed char value) { return SimFormat(static_cast<long long>(value)); }
inline std::string SimFormat(unsigned int value) { return SimFormat(static_cast<unsigned long long>(value)); }
inline std::string SimFormat(unsigned long value) { return SimFormat(static_cast<unsigned long long>(value)); }
inline std::string SimFormat(unsigned short value) { return SimFormat(static_cast<unsigned long long>(value)); }
inline std::string SimFormat(unsigned char value) { return SimFormat(static_cast<unsigned long long>(value)); }
inline std::string SimFormat(float value) { return SimFormat(static_cast<double>(value)); }

// Exported by pelgl.so for the other simulated libraries and for tests.
SIM_EXPORT int pelSimRecording();
SIM_EXPORT void pelSimRecordLine(const char* line);

// Whether recording is on (the knob "record", 1 by default).
inline bool SimRecording()
{
    return pelSimRecording() != 0;
}
inline void SimRecordLine(const std::string& line)
{
    pelSimRecordLine(line.c_str());
}

template <class... Args>
void SimRecord(const char* name, Args... args)
{
    if (!SimRecording())
        return;
    std::string line = name;
    line += '(';
    bool first = true;
    ((line += (first ? "" : ", ") + SimFormat(args), first = false), ...);
    line += ')';
    SimRecordLine(line);
}

SIM_EXPORT long long pelSimKnob(const char* key, long long fallback);
SIM_EXPORT void pelSimSet(const char* key, long long value);
SIM_EXPORT void* pelSimBorrowBegin();
SIM_EXPORT void pelSimBorrowEnd(void* token);

// Borrows the calling thread for its board context (see above).
class SimBorrow
{
public:
    SimBorrow() : m_token(pelSimBorrowBegin()) {}
    ~SimBorrow() { pelSimBorrowEnd(m_token); }
    SimBorrow(const SimBorrow&) = delete;
    SimBorrow& operator=(const SimBorrow&) = delete;
    // Whether a board context is current for the entry's OpenGL work.
    bool Ready() const { return m_token != nullptr; }

private:
    void* m_token;
};

// The real OpenGL entry `name` of the system's library (never one of ours).
void* SimRealGL(const char* name);
template <class Fn>
Fn RealGL(const char* name)
{
    return reinterpret_cast<Fn>(SimRealGL(name));
}
