// The call trace of CGL: the lines of the base operations, the log file's
// opening line and prompts, and the timing lines.

#include "gl/CGL.h"
#include "support/gl/RecordingGL.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/timer/PrecisionTimer.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

using orvia::test::readFile;
using orvia::test::TempDir;
using orvia::test::writeFile;

void* FakePointer(unsigned long long value)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(value));
}

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// A CGL whose trace goes to a file of the test's own.
class GLTraceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = m_dir.file("trace.txt");
        FILE* stream = std::fopen(m_path.c_str(), "w");
        ASSERT_NE(stream, nullptr);
        m_gl.Log(stream);
    }

    // What the trace holds so far.
    std::string Trace()
    {
        if (m_gl.Log())
            std::fflush(m_gl.Log());
        return readFile(m_path);
    }

    TempDir m_dir;
    std::string m_path;
    orvia::test::RecordingGL m_gl;
};

struct TraceCase
{
    const char* name;
    std::function<void(CGL&)> call;
    std::string expected;
};

TEST_F(GLTraceTest, BaseOperationsWriteTheirLines)
{
    void* const a = FakePointer(0x12345678ABCull);
    void* const b = FakePointer(0xB0);
    int ints[4] = {};
    const int viewport[4] = {1, 2, 3, 4};
    uint32_t word = 0;
    tagRegData writes[] = {{0x1, 0xFF}, {0x2, 0xABCD}};
    float color[] = {1.0f, 0.5f, 0.0f, 1.0f};
    float vertex[] = {-1.5f, 2.0f, 3.25f};
    double plane[] = {0.0, 1.0, 0.0, -2.5};
    char16_t clip[] = u"clip\u00e9";
    const unsigned int tid = static_cast<unsigned int>(CurrentThreadId());

    const TraceCase cases[] = {
        {"pointer as %X prints 64 bits", [&](CGL& gl) { gl.SwapBuffers(a); },
         "SwapBuffers (12345678ABC)\n"},
        {"DrawBuffer names", [&](CGL& gl) { gl.DrawBuffer(GL_BACK, b); }, "DrawBuffer (GL_BACK B0)\n"},
        {"DrawBuffer other mode", [&](CGL& gl) { gl.DrawBuffer(GL_FRONT_AND_BACK, nullptr); },
         "DrawBuffer (408 0)\n"},
        {"MixerControl", [&](CGL& gl) { gl.MixerControl(b, 1, -2, 255, 4); },
         "MixerControl (B0 1 -2 FF 4)\n"},
        {"MakeCurrent with thread in hex", [&](CGL& gl) { gl.MakeCurrent(a, b); },
         Printf("MakeCurrent (12345678ABC, B0) Thread: %x\n", tid)},
        {"ScheduleKarvWrite pairs", [&](CGL& gl) { gl.ScheduleKarvWrite(0x10, 2, writes); },
         "ScheduleKarvWrite (10 (1 => FF) (2 => ABCD))\n"},
        {"ScheduleKarvWrite without entries", [&](CGL& gl) { gl.ScheduleKarvWrite(7, 0, nullptr); },
         "ScheduleKarvWrite (7)\n"},
        {"GetVGESlot", [&](CGL& gl) { gl.GetVGESlot(a); }, "GetVGESlot ()\n"},
        {"%p getter", [&](CGL& gl) { gl.VideoIOCSR(&word); },
         Printf("(Get)VideoIOCSR (%p)\n", static_cast<void*>(&word))},
        {"bit operation", [&](CGL& gl) { gl.VideoIOVDelay(5, pelBitopOr); },
         "(Set)VideoIOVDelay (5, 1)\n"},
        {"shaper getter", [&](CGL& gl) { gl.VideoIOShaperEnable(); }, "(Get)VideoIOShaperEnable ()\n"},
        {"slot delay", [&](CGL& gl) { gl.SlotDelay(3u, 40u); }, "(Set)SlotDelay(3 40)\n"},
        {"register number in four digits", [&](CGL& gl) { gl.VideoIOGetRegister(0x1F, &word); },
         "VideoIOGetRegister(001F)\n"},
        {"%ud fields", [&](CGL& gl) { gl.SetTimeCode(b, 1, 2, 3, 4); },
         "SetTimeCode (B0 1d 2d 3d 4d)\n"},
        {"packed time code in decimal", [&](CGL& gl) { gl.SetTimeCode(b, 0x01020304u); },
         "SetTimeCode (B0, 16909060)\n"},
        {"wide name", [&](CGL& gl) { gl.AnimPlay(a, b, nullptr, clip); },
         "AnimPlay (12345678ABC B0 0 clip\xc3\xa9)\n"},
        {"null wide name", [&](CGL& gl) { gl.AnimPlay(b, b, b, nullptr); },
         "AnimPlay (B0 B0 B0 (null))\n"},
        {"lower-case pointer", [&](CGL& gl) { gl.VidTexGetPixelsPEL(1, 2, a); },
         "VidTexGetPixels (1, 2, 12345678abc)\n"},
        {"trailing blank", [&](CGL& gl) { gl.VidTexStopStreamingPEL(); }, "VidTexStopStreamingPEL() \n"},
        {"capability name", [&](CGL& gl) { gl.Enable(GL_LIGHT3, nullptr); }, "Enable (GL_LIGHT3)\n"},
        {"capability in lower-case hex", [&](CGL& gl) { gl.Enable(0x0B90, nullptr); }, "Enable (b90)\n"},
        {"Disable multisample", [&](CGL& gl) { gl.Disable(GL_MULTISAMPLE_ARB, nullptr); },
         "Disable (GL_MULTISAMPLE_ARB)\n"},
        {"PushAttrib lower-case", [&](CGL& gl) { gl.PushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT); },
         "PushAttrib (2001)\n"},
        {"GetIntegerv", [&](CGL& gl) { gl.GetIntegerv(GL_VIEWPORT, ints); },
         Printf("GetIntegerv (BA2, %llX)\n", CGL::TracePointer(ints))},
        {"PopName has no parentheses", [&](CGL& gl) { gl.PopName(); }, "PopName\n"},
        {"%g floats", [&](CGL& gl) { gl.Rotatef(90.0f, 0.0f, 0.5f, -1.0f); },
         "Rotatef (90, 0, 0.5, -1)\n"},
        {"XRotatef traces as Rotatef", [&](CGL& gl) { gl.XRotatef(45.0f); },
         "Rotatef (45, 1, 0, 0)\n"},
        {"Begin GL_QUADS", [&](CGL& gl) { gl.Begin(GL_QUADS); }, "Begin (GL_QUADS)\n"},
        {"Begin other mode", [&](CGL& gl) { gl.Begin(GL_TRIANGLES); }, "Begin (4)\n"},
        {"BlendFunc names",
         [&](CGL& gl) { gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); },
         "BlendFunc (GL_SRC_ALPHA GL_ONE_MINUS_SRC_ALPHA)\n"},
        {"BlendFunc saturate", [&](CGL& gl) { gl.BlendFunc(GL_SRC_ALPHA_SATURATE, GL_ONE); },
         "BlendFunc (GL_SRC_ALPHA_SATURATE GL_ONE)\n"},
        {"BlendFunc unnamed factors", [&](CGL& gl) { gl.BlendFunc(GL_ONE, GL_ZERO); }, "BlendFunc ()\n"},
        {"BlendFuncSeparate", [&](CGL& gl) { gl.BlendFuncSeparate(0x302, 0x303, 1, 0); },
         "BlendFunc (302, 303, 1, 0)\n"},
        {"Color4fv values", [&](CGL& gl) { gl.Color4fv(color); }, "Color4fv (1, 0.5, 0, 1)\n"},
        {"Color3fv values", [&](CGL& gl) { gl.Color3fv(color); }, "Color3fv (1, 0.5, 0)\n"},
        {"Vertex2fv values", [&](CGL& gl) { gl.Vertex2fv(vertex); }, "Vertex2fv (-1.5, 2)\n"},
        {"Vertex3fv values", [&](CGL& gl) { gl.Vertex3fv(vertex); }, "Vertex3fv (-1.5, 2, 3.25)\n"},
        {"Vertex4fv values", [&](CGL& gl) { gl.Vertex4fv(color); }, "Vertex4fv (1, 0.5, 0, 1)\n"},
        {"Normal3fv values", [&](CGL& gl) { gl.Normal3fv(vertex); }, "Normal3fv (-1.5, 2, 3.25)\n"},
        {"TexCoord2fv values", [&](CGL& gl) { gl.TexCoord2fv(color); }, "TexCoord2fv (1, 0.5)\n"},
        {"null array", [&](CGL& gl) { gl.Color4fv(nullptr); }, "Color4fv ((null))\n"},
        {"ClipPlane coefficients", [&](CGL& gl) { gl.ClipPlane(GL_CLIP_PLANE0, plane); },
         "ClipPlane (3000, 0, 1, 0, -2.5)\n"},
        {"MatrixMode name", [&](CGL& gl) { gl.MatrixMode(GL_PROJECTION); },
         "MatrixMode (GL_PROJECTION)\n"},
        {"MatrixMode other", [&](CGL& gl) { gl.MatrixMode(GL_COLOR); }, "MatrixMode ()\n"},
        {"DepthMask", [&](CGL& gl) { gl.DepthMask(GL_FALSE); }, "DepthMask (GL_FALSE)\n"},
        {"TexCoord3f double blank", [&](CGL& gl) { gl.TexCoord3f(1, 2, 3); },
         "TexCoord3f (1, 2  3)\n"},
        {"TexEnvi names",
         [&](CGL& gl) { gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE); },
         "TexEnvi (GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE)\n"},
        {"TexEnvi values", [&](CGL& gl) { gl.TexEnvi(0x8780, 0x8781, GL_REPLACE); },
         "TexEnvi (8780, 8781, 1E01)\n"},
        {"TexImage2D pieces",
         [&](CGL& gl) {
             gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, b);
         },
         Printf("TexImage2D (GL_TEXTURE_2D, 0, 6408, 64, 32, 0 1908, 1401, B0) Thread: %d\n",
                static_cast<int>(tid))},
        {"TexSubImage2D other target",
         [&](CGL& gl) {
             gl.TexSubImage2D(GL_TEXTURE_RECTANGLE, 1, 2, 3, 4, 5, GL_BGRA, GL_FLOAT, nullptr);
         },
         Printf("TexSubImage2D (84F5, 1, 2, 3, 4, 5 80E1, 1406, 0) Thread: %d\n",
                static_cast<int>(tid))},
        {"TexParameteri names",
         [&](CGL& gl) {
             gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
         },
         "TexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR)\n"},
        {"TexParameteri values",
         [&](CGL& gl) { gl.TexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE); },
         "TexParameteri (806F, 8072, 812F)\n"},
        {"GenLists with thread in decimal", [&](CGL& gl) { gl.GenLists(3); },
         Printf("GenLists (3) Thread: %d\n", static_cast<int>(tid))},
        {"Map2f first nine arguments",
         [&](CGL& gl) { gl.Map2f(GL_MAP2_VERTEX_3, 0, 1, 3, 4, 0, 1, 12, 4, color); },
         "Map2f (DB7, 0, 1, 3, 4, 0, 1, 12, 4, Points follow)\n"},
        {"PickMatrix viewport", [&](CGL& gl) { gl.PickMatrix(10, 20, 5, 5, const_cast<int*>(viewport)); },
         "PickMatrix (10, 20, 5, 5, 1, 2, 3, 4)\n"},
        {"UseFontOutlines",
         [&](CGL& gl) { gl.UseFontOutlines(b, 32, 96, 1000, 0.0f, 0.25f, 1, nullptr); },
         "UseFontOutlines (B0, 32, 96, 1000, 0, 0.25, 1, 0)\n"},
        {"ScaleImage",
         [&](CGL& gl) { gl.ScaleImage(GL_RGBA, 4, 4, GL_UNSIGNED_BYTE, b, 8, 8, GL_UNSIGNED_BYTE, b); },
         Printf("ScaleImage (1908, 4, 4 1401 %p 8 8 1401 %p)\n", b, b)},
        {"LookAt",
         [&](CGL& gl) { gl.LookAt(0, 0, 5, 0, 0, 0, 0, 1, 0); },
         "LookAt (0, 0, 5, 0, 0, 0, 0, 1, 0)\n"},
        {"Project prints the object point", [&](CGL& gl) {
             double x, y, z;
             gl.Project(1, 2, 3, nullptr, nullptr, nullptr, &x, &y, &z);
         },
         "Project (1, 2, 3)\n"},
        {"BiasTimeCode writes only the line of the rate it asks for",
         [&](CGL& gl) { gl.BiasTimeCode(&word, 1); }, "GetFrameRate(void)\n"},
    };
    for (const TraceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Trace().size();
        c.call(m_gl);
        EXPECT_EQ(Trace().substr(before), c.expected);
    }
}

TEST_F(GLTraceTest, PolygonStipplePrintsTheMaskAsEightLinesOfFourWords)
{
    unsigned char mask[128];
    for (int i = 0; i < 128; ++i)
        mask[i] = static_cast<unsigned char>(i);
    m_gl.PolygonStipple(mask);
    std::string expected = Printf("PolygonStipple (%llX Mask follows)", CGL::TracePointer(mask));
    for (int line = 0; line < 8; ++line) {
        uint32_t w[4];
        std::memcpy(w, mask + 16 * line, sizeof w);
        expected += Printf("\n%X %X %X %X", w[0], w[1], w[2], w[3]);
    }
    expected += "\n";
    EXPECT_EQ(Trace(), expected);

    const size_t before = Trace().size();
    m_gl.PolygonStipple(nullptr);
    EXPECT_EQ(Trace().substr(before), "PolygonStipple (0 Mask follows)\n");
}

TEST_F(GLTraceTest, ClearErrorStackTracesEachErrorItReads)
{
    m_gl.QueueError(GL_INVALID_ENUM);
    m_gl.QueueError(GL_OUT_OF_MEMORY);
    EXPECT_EQ(m_gl.ClearErrorStack(10), 2);
    EXPECT_EQ(Trace(), "GetError ()\n"
                       "CGL::ClearErrorStack() clearing error 500\n"
                       "GetError ()\n"
                       "CGL::ClearErrorStack() clearing error 505\n"
                       "GetError ()\n");
}

TEST_F(GLTraceTest, NothingIsWrittenWithoutAStreamOrWithLoggingOff)
{
    CGL gl;
    EXPECT_FALSE(gl.Tracing());
    gl.EnableLogging(true);
    EXPECT_FALSE(gl.WriteLog(true, "x\n"));

    m_gl.EnableLogging(false);
    EXPECT_FALSE(m_gl.WriteLog(true, "x\n"));
    m_gl.Vertex2f(1, 2);
    EXPECT_EQ(Trace(), "");
    m_gl.EnableLogging(true);
    m_gl.Vertex2f(1, 2);
    EXPECT_EQ(Trace(), "Vertex2f (1, 2)\n");
}

TEST_F(GLTraceTest, LogClosesTheStreamItReplacesButNeverStandardError)
{
    m_gl.Log(stderr);
    EXPECT_TRUE(m_gl.Tracing());
    m_gl.Log(nullptr);
    EXPECT_FALSE(m_gl.Tracing());
    EXPECT_EQ(m_gl.Log(), nullptr);
    EXPECT_NE(fcntl(fileno(stderr), F_GETFD), -1);

    // Setting the same stream again keeps it open.
    FILE* stream = std::fopen(m_dir.file("second.txt").c_str(), "w");
    ASSERT_NE(stream, nullptr);
    const int fd = fileno(stream);
    m_gl.Log(stream);
    m_gl.Log(stream);
    EXPECT_NE(fcntl(fd, F_GETFD), -1);
    m_gl.Log(nullptr);
    EXPECT_EQ(fcntl(fd, F_GETFD), -1);
}

// ---- timing ----

TEST_F(GLTraceTest, TimeModeWritesADurationLineAfterTheTraceLine)
{
    EXPECT_FALSE(m_gl.Time());
    m_gl.Time(true);
    EXPECT_TRUE(m_gl.Time());
    m_gl.Enable(GL_BLEND, nullptr);
    EXPECT_TRUE(m_gl.TimeLog("Enable"));
    const std::regex lines("Enable \\(GL_BLEND\\)\nEnable took ,[0-9]+\\.[0-9]{6}, seconds\n");
    EXPECT_TRUE(std::regex_match(Trace(), lines)) << Trace();
}

TEST_F(GLTraceTest, RegisteredAverageNamesWriteTheAverageLine)
{
    // Averages are process-wide: a fresh name per run keeps the counts at 1
    // and 2 when the test is repeated.
    static int run = 0;
    const std::string name = "GLTraceAverageTest" + std::to_string(++run);
    CPrecisionTimer::RegisterAverage(name.c_str());
    m_gl.Time(true);
    m_gl.Flush();
    m_gl.TimeLog(name.c_str());
    m_gl.Flush();
    m_gl.TimeLog(name.c_str());
    const std::regex lines("Flush \\(\\)\n" + name
                           + " [0-9.]+ \\\\ 1 = [0-9.]+ seconds average\\.\n"
                             "Flush \\(\\)\n"
                           + name + " [0-9.]+ \\\\ 2 = [0-9.]+ seconds average\\.\n");
    EXPECT_TRUE(std::regex_match(Trace(), lines)) << Trace();
}

TEST(GLTraceTimeTest, WithoutALogTimeIsOffAndNothingIsTimed)
{
    CGL gl;
    gl.Time(true);
    EXPECT_FALSE(gl.Time());
    EXPECT_FALSE(gl.TimeLog("Enable"));
}

// ---- OpenLog ----

struct PromptAnswer
{
    static inline int32_t answer = 0;
    static inline std::vector<orvia::PromptRequest> asked;
    static int32_t Answer(const orvia::PromptRequest& request)
    {
        asked.push_back(request);
        return answer;
    }
};

class GLTraceOpenLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PromptAnswer::asked.clear();
        CGL::SetPromptHook(&PromptAnswer::Answer);
    }
    void TearDown() override { CGL::SetPromptHook(nullptr); }

    TempDir m_dir;
};

const std::regex kOpenedLine("LOG OPENED on [0-9]{2}/[0-9]{2}/[0-9]{2} at [0-9]{2}:[0-9]{2}:[0-9]{2}\n");

TEST_F(GLTraceOpenLogTest, YesTruncatesNoAppendsAndBothStartWithTheOpenedLine)
{
    struct Case
    {
        int32_t answer;
        const char* kept;
    };
    const Case cases[] = {{orvia::IDYES, ""}, {orvia::IDNO, "old line\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const std::string path = m_dir.file("gl.log");
        writeFile(path, "old line\n");
        PromptAnswer::answer = c.answer;
        CGL gl;
        ASSERT_TRUE(gl.OpenLog(path.c_str()));
        EXPECT_TRUE(gl.Tracing());
        gl.Finish();
        const std::string contents = readFile(path);
        ASSERT_EQ(contents.compare(0, std::strlen(c.kept), c.kept), 0) << contents;
        const std::string rest = contents.substr(std::strlen(c.kept));
        const size_t lineEnd = rest.find('\n');
        ASSERT_NE(lineEnd, std::string::npos);
        EXPECT_TRUE(std::regex_match(rest.substr(0, lineEnd + 1), kOpenedLine)) << rest;
        EXPECT_EQ(rest.substr(lineEnd + 1), "Finish ()\n");

        ASSERT_EQ(PromptAnswer::asked.size(), 1u);
        const orvia::PromptRequest& question = PromptAnswer::asked[0];
        EXPECT_EQ(question.text.toStdString(), path);
        EXPECT_EQ(question.caption.toStdString(), "GL Logging - Truncate?");
        EXPECT_EQ(question.buttons, orvia::PromptButtons::YesNo);
        EXPECT_EQ(question.icon, orvia::PromptIcon::Warning);
        PromptAnswer::asked.clear();

        EXPECT_TRUE(gl.OpenLog(nullptr));
        EXPECT_FALSE(gl.Tracing());
    }
}

TEST_F(GLTraceOpenLogTest, AFileThatCannotBeOpenedShowsTheErrorAndLeavesTheTraceClosed)
{
    const std::string path = m_dir.file("missing/folder/gl.log");
    PromptAnswer::answer = orvia::IDYES;
    CGL gl;
    EXPECT_FALSE(gl.OpenLog(path.c_str()));
    EXPECT_FALSE(gl.Tracing());
    ASSERT_EQ(PromptAnswer::asked.size(), 2u);
    const orvia::PromptRequest& error = PromptAnswer::asked[1];
    EXPECT_EQ(error.text.toStdString(), path);
    EXPECT_EQ(error.caption.toStdString(), "Error(0x2) opening log file:\n" + path);
    EXPECT_EQ(error.buttons, orvia::PromptButtons::OK);
    EXPECT_EQ(error.icon, orvia::PromptIcon::Warning);
}

TEST(GLTraceOpenLogUnattendedTest, AnUnattendedQuestionAppends)
{
    TempDir dir;
    const std::string path = dir.file("gl.log");
    writeFile(path, "kept\n");
    orvia::PromptCollector collector;
    CGL gl;
    ASSERT_TRUE(gl.OpenLog(path.c_str()));
    gl.Log(nullptr);
    ASSERT_EQ(collector.Count(), 1u);
    EXPECT_EQ(collector.Records()[0].caption.toStdString(), "GL Logging - Truncate?");
    const std::string contents = readFile(path);
    ASSERT_EQ(contents.compare(0, 5, "kept\n"), 0) << contents;
    EXPECT_TRUE(std::regex_match(contents.substr(5), kOpenedLine)) << contents;
}

} // namespace
