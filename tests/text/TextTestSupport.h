#pragma once

// Shared helpers of the text tests: formats, a font cache for layout tests,
// and checks for the fonts a test needs.

#include "text/fonts/GlyphFontCache.h"
#include "text/richtext/CharFormat.h"
#include "text/richtext/RichTextPara.h"

#include <QString>

#include <string>

namespace orvia::test {

// A format of the face at a size in points (24 pt = 32 pixels).
CharFormat2A FormatOf(const char* face, int points);

// One cache shared by the layout tests (fonts and glyphs are the same for all).
CGlyphFontCache& LayoutCache();

// Whether an installed font has a glyph for the code point; when not, the
// reason names the Debian package that brings one.
bool HaveFontFor(char32_t codepoint);

// The characters of a laid-out line in the order they are shown, left to
// right (each run's characters, reversed for right-to-left runs).
QString VisualText(const CRichTextPara& para, int32_t line);

// The text of each line.
std::vector<QString> LineTexts(const CRichTextPara& para);

} // namespace orvia::test
