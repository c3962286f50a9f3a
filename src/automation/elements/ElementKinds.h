#pragma once

// The two name tables scripts see as constants: the element kinds an
// element proxy's Type answers ("ImageElement" 0 to "Template3D" 12; 13 is
// a proxy of no particular kind) and the primitive type ids ("Unknown" 0 to
// "PictureObject" 42). The script host walks each from 0 upward until a
// name is null and writes one "Public Const" line per name.

#include <cstdint>

namespace orvia::automation {

namespace elementkind {
inline constexpr int32_t kImage = 0;
inline constexpr int32_t kTemplate = 1;
inline constexpr int32_t kWindow = 2;
inline constexpr int32_t kBrowserBitmap = 3;
inline constexpr int32_t kBrowserMessage = 4;
inline constexpr int32_t kStatic = 5;
inline constexpr int32_t kFlipbook = 6;
inline constexpr int32_t kRow = 7;
inline constexpr int32_t kClip = 8;
inline constexpr int32_t kCharacter2D = 9;
inline constexpr int32_t kMovie = 10;
inline constexpr int32_t kThreeDObject = 11;
inline constexpr int32_t kTemplate3D = 12;
// The kind of the base proxy and of proxies that are no element of their own.
inline constexpr int32_t kNone = 13;
} // namespace elementkind

// The name of a primitive type id; null outside 0 to 42.
const char* GetPrimitiveTypeName(int32_t typeId);
// The name of an element kind; null outside 0 to 12.
const char* GetElementKindName(int32_t kind);

} // namespace orvia::automation
