#pragma once

// The icon colours of macros: index 0 none (the empty name), 1 "YELLOW",
// 2 "GREEN", 3 "RED", 4 "AQUA", 5 "BLACK", 6 "WHITE", 7 "BLUE", 8 "GRAY";
// names match without case. The shot box shows each as a 16-pixel swatch.

#include <QIcon>
#include <QString>

#include <cstdint>

namespace orvia::macros {

inline constexpr int32_t kMacroIconCount = 9;

// -1 for a name not in the table.
int32_t MacroIconIndex(const QString& name);
// Empty for 0 and for an index without a name.
QString MacroIconName(int32_t index);
// The swatch of an index; a null icon for none (-1 and 0).
QIcon MacroIconImage(int32_t index);

} // namespace orvia::macros
