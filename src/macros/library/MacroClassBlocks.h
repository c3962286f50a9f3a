#pragma once

// The lines of a script class ("Class Name" to "End Class") in a macro
// text: its fields and methods belong to the class, so the catalogue lists
// none of them as a macro or a global declaration, and writing the globals
// back leaves the block as it stands.

#include <QString>

namespace orvia::macros {

// Whether `line` opens a class block ("Class Name").
bool OpensClassBlock(const QString& line);
// Whether `line` closes one ("End Class").
bool ClosesClassBlock(const QString& line);

} // namespace orvia::macros
