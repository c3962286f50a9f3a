#pragma once

// The character functions HarfBuzz shapes with, with the mirrored characters
// (the glyph of ')' for '(' in a right-to-left run) taken from the same
// bidirectional library that resolves the levels, so that the mirroring
// agrees with the algorithm's data. HarfBuzz mirrors only in right-to-left
// buffers, which is where rule L4 asks for it. The functions are made once,
// immutable, and shared by every buffer of every thread.

struct hb_unicode_funcs_t;

namespace orvia {

hb_unicode_funcs_t* BidiMirroringUnicodeFuncs();

} // namespace orvia
