#pragma once

// The font face names the font pages, the font bar and the text edit page
// list: every scalable face the system's Fontconfig knows (outline fonts,
// the TrueType and device faces an operator can use on air), sorted, each
// once; vertical faces (names starting with "@") are left out.

#include <QStringList>

namespace orvia {

QStringList FontFaceNames();
// The listed faces of the fonts that cover a Fontconfig language ("ta",
// "hi"), and the listed face of one family name (none when it is not
// installed).
QStringList FontFaceNamesForLanguage(const char* language);
QStringList FontFaceNamesOfFamily(const QString& family);
// Whether a face of that Fontconfig family name belongs in the lists.
bool IsListedFontFace(const QString& family, bool scalable);

} // namespace orvia
