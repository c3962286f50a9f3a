#pragma once

// CMessageDataArray: message data blocks as the automation values that
// carry them: out as a one-dimensional array of 8-bit elements (VT_ARRAY |
// VT_I1), in from any one-dimensional array of integer elements, read as
// its elements' bytes in storage order (little-endian), as a safe array's
// memory is.

#include "platform/dispatch/Variant.h"

#include <QByteArray>

namespace orvia::automation {

class CMessageDataArray
{
public:
    static Variant ToVariant(const QByteArray& bytes);
    // The bytes of `array` in `out`; false (out empty) when it is no array
    // of integer elements.
    static bool FromVariant(const Variant& array, QByteArray* out);
};

} // namespace orvia::automation
