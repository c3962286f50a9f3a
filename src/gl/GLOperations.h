#pragma once

// Helpers for the files that generate code from the table of CGL operations
// (gl/GLOperations.def), and the table's listing of slots.
//
// A generator usually needs one column of a row. ORVIA_GLOP_SELECT picks the
// macro for the kind of value the column holds:
//
//   ORVIA_GLOP_SELECT(prefix, column, common...)
//
// expands to prefix##KIND(payload, common...): KIND is the kind of the
// column's value (GL, TRACE, NOTE_AS, ...) and payload the value's own
// arguments in parentheses, () for a kind that has none. So the generator of
// the CHostGL bodies (gl/HostGL.cpp) defines ORVIA_HOSTGL_BODY_GL,
// ORVIA_HOSTGL_BODY_GLU and so on, one macro for each kind the host column
// can hold (ORVIA_GLOP_NOTHING for the kinds it makes nothing of), defines
// ORVIA_GL_OP(slot, result, name, parameters, arguments, host, ...) as
// ORVIA_GLOP_SELECT(ORVIA_HOSTGL_BODY_, host, result, name, parameters,
// arguments) and includes gl/GLOperations.def.
//
// A kind without a macro of the generator leaves an unknown name behind and
// the file does not compile, so a new kind cannot be skipped by accident.

#define ORVIA_GLOP_SELECT(prefix, column, ...)                                                           \
    ORVIA_GLOP_SELECT_I(prefix, ORVIA_GLOP_KIND_##column, __VA_ARGS__)
#define ORVIA_GLOP_SELECT_I(prefix, ...) ORVIA_GLOP_SELECT_II(prefix, __VA_ARGS__)
#define ORVIA_GLOP_SELECT_II(prefix, kind, payload, ...) prefix##kind(payload, __VA_ARGS__)

// Every kind of value the columns hold, as "KIND, (payload)".
#define ORVIA_GLOP_KIND_NONE NONE, ()
#define ORVIA_GLOP_KIND_OWN OWN, ()
#define ORVIA_GLOP_KIND_GL GL, ()
#define ORVIA_GLOP_KIND_GLU GLU, ()
#define ORVIA_GLOP_KIND_GL_OWN GL_OWN, ()
#define ORVIA_GLOP_KIND_WIN WIN, ()
#define ORVIA_GLOP_KIND_WIN_AS(...) WIN_AS, (__VA_ARGS__)
#define ORVIA_GLOP_KIND_BOTH BOTH, ()
#define ORVIA_GLOP_KIND_NOTE NOTE, ()
#define ORVIA_GLOP_KIND_NOTE_AS(...) NOTE_AS, (__VA_ARGS__)
#define ORVIA_GLOP_KIND_TRACE(...) TRACE, (__VA_ARGS__)
#define ORVIA_GLOP_KIND_TRACE_COMMAND(...) TRACE_COMMAND, (__VA_ARGS__)
#define ORVIA_GLOP_KIND_FLOATS_COMMAND(...) FLOATS_COMMAND, (__VA_ARGS__)

// For the kinds a generator makes nothing of.
#define ORVIA_GLOP_NOTHING(...)
// (a, b) -> a, b
#define ORVIA_GLOP_UNPAREN(...) __VA_ARGS__
// (a, b, c) -> a      and      (a, b, c) -> b, c
#define ORVIA_GLOP_FIRST(first, ...) first
#define ORVIA_GLOP_REST(first, ...) __VA_ARGS__
// (a, b) -> , a, b    and      () -> nothing: arguments after a first one.
#define ORVIA_GLOP_COMMA_THEN(...) __VA_OPT__(, ) __VA_ARGS__

namespace orvia {

// One row of the table: the slot, the operation's name and its parameters as
// written in the row ("(unsigned int cap, void* context)").
struct GLOperationSlot
{
    int slot;
    const char* name;
    const char* parameters;
};

// The rows of gl/GLOperations.def in table order.
inline constexpr GLOperationSlot kGLOperations[] = {
#define ORVIA_GL_OP(slot, result, name, parameters, ...) {slot, #name, #parameters},
#include "gl/GLOperations.def"
};

// The last numbered slot; the two extension calls of CGL follow it.
inline constexpr int kLastGLOperationSlot = 257;

// The rows must run 1, 2, 3, ... without a gap: the generated declarations
// of CGL take their slots from the order of the rows, so a row out of place
// would move an operation to another slot.
constexpr bool GLOperationRowsRunInSlotOrder()
{
    int expected = 1;
    for (const GLOperationSlot& row : kGLOperations) {
        if (row.slot != expected)
            return false;
        ++expected;
    }
    return expected == kLastGLOperationSlot + 1;
}
static_assert(GLOperationRowsRunInSlotOrder(),
              "gl/GLOperations.def: the rows must list slots 1 to 257 in order, one row each");

} // namespace orvia
