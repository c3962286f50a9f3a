#include "platform/egl/ColourWrites.h"

#include "platform/egl/DeferredColour.h"
#include "platform/egl/WatchedEntry.h"

#include <string_view>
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
        if constexpr (Name::kDraw)
            ColourWrites::NoteDraw();
        else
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
        static constexpr bool kDraw = std::string_view(#name).substr(0, 4) == "Draw"                                  \
                                      || std::string_view(#name).substr(0, 9) == "MultiDraw";                         \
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

// The driver's entries behind the 1.x names this module defines itself, one
// table resolved on the first counted call.
#define ORVIA_COLOUR_DEFINED(X) \
    X(Begin) \
    X(DrawArrays) \
    X(DrawElements) \
    X(Bitmap) \
    X(Rectd) \
    X(Rectdv) \
    X(Rectf) \
    X(Rectfv) \
    X(Recti) \
    X(Rectiv) \
    X(Rects) \
    X(Rectsv) \
    X(EvalMesh1) \
    X(EvalMesh2) \
    X(Accum)

struct ColourDriverEntries
{
#define ORVIA_COLOUR_DEFINED_MEMBER(name) decltype(&::gl##name) name = nullptr;
    ORVIA_COLOUR_DEFINED(ORVIA_COLOUR_DEFINED_MEMBER)
#undef ORVIA_COLOUR_DEFINED_MEMBER
};

ColourDriverEntries ResolveColourDriver()
{
    ColourDriverEntries entries;
#define ORVIA_COLOUR_DEFINED_RESOLVE(name) entries.name = DriverOfDefined("gl" #name, &::gl##name);
    ORVIA_COLOUR_DEFINED(ORVIA_COLOUR_DEFINED_RESOLVE)
#undef ORVIA_COLOUR_DEFINED_RESOLVE
    return entries;
}

#undef ORVIA_COLOUR_DEFINED

const ColourDriverEntries& ColourDriver()
{
    static const ColourDriverEntries entries = ResolveColourDriver();
    return entries;
}

} // namespace

uint64_t ColourWrites::Epoch()
{
    return t_epoch;
}

void ColourWrites::Note()
{
    // A clear or copy left waiting is done before anything else writes.
    DeferredColour::Flush();
    ++t_epoch;
}

void ColourWrites::NoteDraw()
{
    DeferredColour::FlushBeforeDraw();
    ++t_epoch;
}

void ColourWrites::NoteWaiting()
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
    const auto driver = orvia::ColourDriver().Begin;
    orvia::ColourWrites::NoteDraw();
    if (driver)
        driver(mode);
}

GLAPI void GLAPIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    const auto driver = orvia::ColourDriver().DrawArrays;
    orvia::ColourWrites::NoteDraw();
    if (driver)
        driver(mode, first, count);
}

GLAPI void GLAPIENTRY glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices)
{
    const auto driver = orvia::ColourDriver().DrawElements;
    orvia::ColourWrites::NoteDraw();
    if (driver)
        driver(mode, count, type, indices);
}

GLAPI void GLAPIENTRY glBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
                               GLfloat ymove, const GLubyte* bitmap)
{
    const auto driver = orvia::ColourDriver().Bitmap;
    orvia::ColourWrites::NoteDraw();
    if (driver)
        driver(width, height, xorig, yorig, xmove, ymove, bitmap);
}

#define ORVIA_RECT(suffix, type)                                                                                      \
    GLAPI void GLAPIENTRY glRect##suffix(type x1, type y1, type x2, type y2)                                          \
    {                                                                                                                 \
        const auto driver = orvia::ColourDriver().Rect##suffix;                                                       \
        orvia::ColourWrites::NoteDraw();                                                                                  \
        if (driver)                                                                                                   \
            driver(x1, y1, x2, y2);                                                                                   \
    }                                                                                                                 \
    GLAPI void GLAPIENTRY glRect##suffix##v(const type* v1, const type* v2)                                           \
    {                                                                                                                 \
        const auto driver = orvia::ColourDriver().Rect##suffix##v;                                                    \
        orvia::ColourWrites::NoteDraw();                                                                                  \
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
    const auto driver = orvia::ColourDriver().EvalMesh1;
    orvia::ColourWrites::NoteDraw();
    if (driver)
        driver(mode, i1, i2);
}

GLAPI void GLAPIENTRY glEvalMesh2(GLenum mode, GLint i1, GLint i2, GLint j1, GLint j2)
{
    const auto driver = orvia::ColourDriver().EvalMesh2;
    orvia::ColourWrites::NoteDraw();
    if (driver)
        driver(mode, i1, i2, j1, j2);
}

GLAPI void GLAPIENTRY glAccum(GLenum op, GLfloat value)
{
    const auto driver = orvia::ColourDriver().Accum;
    orvia::DeferredColour::BeforeRead();
    orvia::ColourWrites::Note();
    if (driver)
        driver(op, value);
}

} // extern "C"
