#pragma once

// The font face names the font pages, the font bar and the text edit page
// list: every scalable face the system's Fontconfig knows (outline fonts,
// the TrueType and device faces an operator can use on air), sorted, each
// once; vertical faces (names starting with "@") are left out.

#include <QStringList>

namespace orvia {

QStringList FontFaceNames();
// Whether a face of that Fontconfig family name belongs in the lists.
bool IsListedFontFace(const QString& family, bool scalable);

} // namespace orvia
