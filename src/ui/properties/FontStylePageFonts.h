#pragma once

// The fonts the "2D Font" page lists: the families Fontconfig knows (all of
// them, those covering a character set's script, or those of one face), the
// styles of a face, and the face a keyboard layout's language takes when its
// language has no ANSI code page. The page reads them through a
// CFontStyleCatalogue, whose default answers from the system's Fontconfig;
// tests give their own fonts.
//
// Keyboard layouts are named by their Windows language identifier (the
// primary language in the low ten bits).

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace orvia::ui {

// One style of a face: its style name ("Regular", "Bold Italic", ...), its
// weight (400 normal, 700 bold) and whether it is italic.
struct FontStyleFace
{
    QString style;
    int32_t weight = 400;
    bool italic = false;
};

struct CFontStyleCatalogue
{
    // Every listed family (no vertical "@" faces), sorted.
    std::function<QStringList()> allFamilies;
    // The families covering a character set (ANSI 0, Greek 161, ...).
    std::function<QStringList(int32_t charset)> charsetFamilies;
    // The families of one face name (the face itself when installed).
    std::function<QStringList(const QString& face)> faceFamilies;
    // The styles of a face (none when it is not installed).
    std::function<std::vector<FontStyleFace>(const QString& face)> faceStyles;
    // The advance of the space character of a face at a height (pixels).
    std::function<int32_t(const QString& face, int32_t height)> spaceWidth;
};

// The catalogue of the system's fonts (Fontconfig).
CFontStyleCatalogue SystemFontStyleCatalogue();

// The character set of a layout's language through its ANSI code page; -1
// when the language has none (the Indic scripts, Syriac, Divehi, ...).
int32_t FontStyleCharsetOfLanguage(uint16_t languageId);
// The face of a language without an ANSI code page ("Latha" for Tamil);
// empty for any other.
QString FontStyleLanguageFace(uint16_t languageId);
// The Windows language identifier of the keyboard's input language now.
uint16_t FontStyleInputLanguage();

} // namespace orvia::ui
