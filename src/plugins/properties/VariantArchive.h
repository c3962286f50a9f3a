#pragma once

// The stored form of a value in a property record: a 16-bit variant type
// followed by the value. Empty and null values write nothing after the type;
// VT_I2 and VT_BOOL 2 bytes, VT_I4, VT_R4 and VT_ERROR 4, VT_R8 8, VT_UI1 1,
// VT_BSTR a 32-bit byte length and that many bytes of UTF-16 text. Any other
// type is written after its type word with nothing behind it and reads back
// empty; the writer therefore first turns the other integer kinds into
// VT_I4 (or VT_R8 when they do not fit), so that no integer is lost.

#include "platform/dispatch/Variant.h"

#include <cstdint>

class CArchive;

namespace orvia::plugins {

// The type word of a one-dimensional array of bytes in a property record.
constexpr uint16_t kByteArrayType = 0x2010;

// The value in the form it is stored in (see above).
Variant StorableVariant(const Variant& value);
// Writes the type word and the value.
void WriteVariant(CArchive& ar, const Variant& value);
// Reads the value after a type word that has been read already.
Variant ReadVariantValue(CArchive& ar, uint16_t type);
// Reads the type word and the value.
Variant ReadVariant(CArchive& ar);

// Whether the value is a one-dimensional array of bytes (VT_I1 or VT_UI1).
bool IsByteArray(const Variant& value);
// Writes kByteArrayType, a 32-bit byte count and the bytes.
void WriteByteArray(CArchive& ar, const Variant& value);
// Reads the count and the bytes after kByteArrayType (refused when the
// count is beyond the data).
Variant ReadByteArray(CArchive& ar);

} // namespace orvia::plugins
