#include "platform/egl/ColourWrites.h"

#include "platform/egl/WatchedEntry.h"

#include <type_traits>
#include <vector>

namespace orvia {

namespace {

thread_local uint64_t t_epoch = 0;

// What the calling thread cleared last.
struct ClearedBox
{
    bool known = false;
    GLuint framebuffer = 0;
    ColourWrites::Box box{};
    ColourWrites::Target target;
    uint64_t epoch = 0;
};
thread_local ClearedBox t_cleared;

bool Contains(const ColourWrites::Box& outer, const ColourWrites::Box& inner)
{
    return inner[2] > 0 && inner[3] > 0 && inner[0] >= outer[0] && inner[1] >= outer[1]
           && inner[0] + inner[2] <= outer[0] + outer[2] && inner[1] + inner[3] <= outer[1] + outer[3];
}

// A later entry that counts and calls the driver's: one per name, the
// name given by the tag.
template <typename Name, typename F>
struct Counted;

template <typename Name, typename R, typename... A>
struct Counted<Name, R(GLAPIENTRY*)(A...)>
{
    static R GLAPIENTRY Entry(A... arguments)
    {
        static const auto driver = reinterpret_cast<R(GLAPIENTRY*)(A...)>(GetDriverGLProc(Name::kName));
        ColourWrites::Note();
        if constexpr (std::is_void_v<R>) {
            if (driver)
                driver(arguments...);
        } else {
            return driver ? driver(arguments...) : R{};
        }
    }
};

#define ORVIA_COUNTED(name, type)                                                                                     \
    struct name##Name                                                                                                 \
    {                                                                                                                 \
        static constexpr const char* kName = "gl" #name;                                                              \
    };
#define ORVIA_COUNTED_ENTRY(name, type) {"gl" #name, AsProc(&Counted<name##Name, type>::Entry)},

// The later names: every draw, copy and dispatch that can write colour.
#define ORVIA_COUNTED_NAMES(X)                                                                                        \
    X(DrawRangeElements, PFNGLDRAWRANGEELEMENTSPROC)                                                                  \
    X(DrawRangeElementsEXT, PFNGLDRAWRANGEELEMENTSEXTPROC)                                                            \
    X(DrawArraysEXT, PFNGLDRAWARRAYSEXTPROC)                                                                          \
    X(MultiDrawArrays, PFNGLMULTIDRAWARRAYSPROC)                                                                      \
    X(MultiDrawArraysEXT, PFNGLMULTIDRAWARRAYSEXTPROC)                                                                \
    X(MultiDrawElements, PFNGLMULTIDRAWELEMENTSPROC)                                                                  \
    X(MultiDrawElementsEXT, PFNGLMULTIDRAWELEMENTSEXTPROC)                                                            \
    X(DrawArraysInstanced, PFNGLDRAWARRAYSINSTANCEDPROC)                                                              \
    X(DrawArraysInstancedARB, PFNGLDRAWARRAYSINSTANCEDARBPROC)                                                        \
    X(DrawArraysInstancedEXT, PFNGLDRAWARRAYSINSTANCEDEXTPROC)                                                        \
    X(DrawElementsInstanced, PFNGLDRAWELEMENTSINSTANCEDPROC)                                                          \
    X(DrawElementsInstancedARB, PFNGLDRAWELEMENTSINSTANCEDARBPROC)                                                    \
    X(DrawElementsInstancedEXT, PFNGLDRAWELEMENTSINSTANCEDEXTPROC)                                                    \
    X(DrawElementsBaseVertex, PFNGLDRAWELEMENTSBASEVERTEXPROC)                                                        \
    X(DrawRangeElementsBaseVertex, PFNGLDRAWRANGEELEMENTSBASEVERTEXPROC)                                              \
    X(DrawElementsInstancedBaseVertex, PFNGLDRAWELEMENTSINSTANCEDBASEVERTEXPROC)                                      \
    X(MultiDrawElementsBaseVertex, PFNGLMULTIDRAWELEMENTSBASEVERTEXPROC)                                              \
    X(DrawArraysIndirect, PFNGLDRAWARRAYSINDIRECTPROC)                                                                \
    X(DrawElementsIndirect, PFNGLDRAWELEMENTSINDIRECTPROC)                                                            \
    X(MultiDrawArraysIndirect, PFNGLMULTIDRAWARRAYSINDIRECTPROC)                                                      \
    X(MultiDrawElementsIndirect, PFNGLMULTIDRAWELEMENTSINDIRECTPROC)                                                  \
    X(MultiDrawArraysIndirectCount, PFNGLMULTIDRAWARRAYSINDIRECTCOUNTPROC)                                            \
    X(MultiDrawElementsIndirectCount, PFNGLMULTIDRAWELEMENTSINDIRECTCOUNTPROC)                                        \
    X(DrawArraysInstancedBaseInstance, PFNGLDRAWARRAYSINSTANCEDBASEINSTANCEPROC)                                      \
    X(DrawElementsInstancedBaseInstance, PFNGLDRAWELEMENTSINSTANCEDBASEINSTANCEPROC)                                  \
    X(DrawElementsInstancedBaseVertexBaseInstance, PFNGLDRAWELEMENTSINSTANCEDBASEVERTEXBASEINSTANCEPROC)              \
    X(DrawTransformFeedback, PFNGLDRAWTRANSFORMFEEDBACKPROC)                                                          \
    X(DrawTransformFeedbackStream, PFNGLDRAWTRANSFORMFEEDBACKSTREAMPROC)                                              \
    X(DrawTransformFeedbackInstanced, PFNGLDRAWTRANSFORMFEEDBACKINSTANCEDPROC)                                        \
    X(DrawTransformFeedbackStreamInstanced, PFNGLDRAWTRANSFORMFEEDBACKSTREAMINSTANCEDPROC)                            \
    X(DispatchCompute, PFNGLDISPATCHCOMPUTEPROC)                                                                      \
    X(DispatchComputeIndirect, PFNGLDISPATCHCOMPUTEINDIRECTPROC)                                                      \
    X(CopyImageSubData, PFNGLCOPYIMAGESUBDATAPROC)                                                                    \
    X(ClearBufferuiv, PFNGLCLEARBUFFERUIVPROC)                                                                        \
    X(ClearNamedFramebufferuiv, PFNGLCLEARNAMEDFRAMEBUFFERUIVPROC)

ORVIA_COUNTED_NAMES(ORVIA_COUNTED)

const std::vector<WatchedEntry>& ColourEntries()
{
    static const std::vector<WatchedEntry> entries{
        {"glBegin", AsProc(&::glBegin)},
        {"glDrawArrays", AsProc(&::glDrawArrays)},
        {"glDrawElements", AsProc(&::glDrawElements)},
        {"glBitmap", AsProc(&::glBitmap)},
        {"glRectd", AsProc(&::glRectd)},
        {"glRectf", AsProc(&::glRectf)},
        {"glRecti", AsProc(&::glRecti)},
        {"glRects", AsProc(&::glRects)},
        {"glRectdv", AsProc(&::glRectdv)},
        {"glRectfv", AsProc(&::glRectfv)},
        {"glRectiv", AsProc(&::glRectiv)},
        {"glRectsv", AsProc(&::glRectsv)},
        {"glEvalMesh1", AsProc(&::glEvalMesh1)},
        {"glEvalMesh2", AsProc(&::glEvalMesh2)},
        {"glAccum", AsProc(&::glAccum)},
        ORVIA_COUNTED_NAMES(ORVIA_COUNTED_ENTRY)
    };
    return entries;
}

#undef ORVIA_COUNTED_NAMES
#undef ORVIA_COUNTED_ENTRY
#undef ORVIA_COUNTED

} // namespace

uint64_t ColourWrites::Epoch()
{
    return t_epoch;
}

void ColourWrites::Note()
{
    ++t_epoch;
}

void ColourWrites::NoteCleared(GLuint framebuffer, const Box& box, const Target& target)
{
    t_cleared = {true, framebuffer, box, target, t_epoch};
}

bool ColourWrites::IsClear(GLuint framebuffer, const Box& box, Target* target)
{
    const bool clear = t_cleared.known && t_cleared.framebuffer == framebuffer && t_cleared.epoch == t_epoch
                       && Contains(t_cleared.box, box);
    if (clear && target)
        *target = t_cleared.target;
    return clear;
}

const ColourWrites::Target* ColourWrites::ClearedTarget(GLuint framebuffer)
{
    const bool current = t_cleared.known && t_cleared.framebuffer == framebuffer && t_cleared.epoch == t_epoch;
    return current ? &t_cleared.target : nullptr;
}

GLProc ColourWrites::EntryFor(const char* name)
{
    return FindWatchedEntry(ColourEntries(), name);
}

} // namespace orvia

// The 1.x drawing entries the program calls by name: each counts and calls
// the driver's entry.

extern "C" {

GLAPI void GLAPIENTRY glBegin(GLenum mode)
{
    static const auto driver = orvia::DriverOfDefined("glBegin", &::glBegin);
    orvia::ColourWrites::Note();
    if (driver)
        driver(mode);
}

GLAPI void GLAPIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    static const auto driver = orvia::DriverOfDefined("glDrawArrays", &::glDrawArrays);
    orvia::ColourWrites::Note();
    if (driver)
        driver(mode, first, count);
}

GLAPI void GLAPIENTRY glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices)
{
    static const auto driver = orvia::DriverOfDefined("glDrawElements", &::glDrawElements);
    orvia::ColourWrites::Note();
    if (driver)
        driver(mode, count, type, indices);
}

GLAPI void GLAPIENTRY glBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
                               GLfloat ymove, const GLubyte* bitmap)
{
    static const auto driver = orvia::DriverOfDefined("glBitmap", &::glBitmap);
    orvia::ColourWrites::Note();
    if (driver)
        driver(width, height, xorig, yorig, xmove, ymove, bitmap);
}

#define ORVIA_RECT(suffix, type)                                                                                      \
    GLAPI void GLAPIENTRY glRect##suffix(type x1, type y1, type x2, type y2)                                          \
    {                                                                                                                 \
        static const auto driver = orvia::DriverOfDefined("glRect" #suffix, &::glRect##suffix);                      \
        orvia::ColourWrites::Note();                                                                                  \
        if (driver)                                                                                                   \
            driver(x1, y1, x2, y2);                                                                                   \
    }                                                                                                                 \
    GLAPI void GLAPIENTRY glRect##suffix##v(const type* v1, const type* v2)                                           \
    {                                                                                                                 \
        static const auto driver = orvia::DriverOfDefined("glRect" #suffix "v", &::glRect##suffix##v);               \
        orvia::ColourWrites::Note();                                                                                  \
        if (driver)                                                                                                   \
            driver(v1, v2);                                                                                           \
    }

ORVIA_RECT(d, GLdouble)
ORVIA_RECT(f, GLfloat)
ORVIA_RECT(i, GLint)
ORVIA_RECT(s, GLshort)
#undef ORVIA_RECT

GLAPI void GLAPIENTRY glEvalMesh1(GLenum mode, GLint i1, GLint i2)
{
    static const auto driver = orvia::DriverOfDefined("glEvalMesh1", &::glEvalMesh1);
    orvia::ColourWrites::Note();
    if (driver)
        driver(mode, i1, i2);
}

GLAPI void GLAPIENTRY glEvalMesh2(GLenum mode, GLint i1, GLint i2, GLint j1, GLint j2)
{
    static const auto driver = orvia::DriverOfDefined("glEvalMesh2", &::glEvalMesh2);
    orvia::ColourWrites::Note();
    if (driver)
        driver(mode, i1, i2, j1, j2);
}

GLAPI void GLAPIENTRY glAccum(GLenum op, GLfloat value)
{
    static const auto driver = orvia::DriverOfDefined("glAccum", &::glAccum);
    orvia::ColourWrites::Note();
    if (driver)
        driver(op, value);
}

} // extern "C"
