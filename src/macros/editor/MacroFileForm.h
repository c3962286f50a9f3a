#pragma once

// The two forms of a macro file, chosen by the file name alone:
//   - a name ending in ".omx" (any case): the script text only, as
//     Windows-1252 bytes;
//   - any other name (".orv"): four header lines, then the script text:
//       "'M01  !!! DO NOT EDIT THE FIRST 4 LINES OF THIS FILE !!!" CR LF
//       "'CHARSET:ANSI" CR LF (or "'CHARSET:UNICODE": the text is UTF-16LE)
//       "'ONLOAD:" the auto-run macro CR LF
//       "'RESET:" "YES" or "NO" CR LF
//     The header lines are Windows-1252; each is read up to its LF, a CR
//     before it dropped.
// Text that Windows-1252 cannot hold is written in the UNICODE form, so
// that nothing is lost; every other text is written as ANSI.

#include <QByteArray>
#include <QString>

#include <optional>

namespace orvia::macros {

enum class MacroFileStatus
{
    Read,
    InvalidMacroFile,  // not "'M" at the start
    UnexpectedVersion, // a version other than "01"
};

struct MacroFileContents
{
    MacroFileStatus status = MacroFileStatus::Read;
    bool unicode = false;
    QString onLoad;
    // Set only when the file has a 'RESET: line.
    std::optional<bool> reset;
    QString text;
};

// The texts the operator is shown for a refused file.
inline constexpr const char* kInvalidMacroFileText = "Invalid Macro File";
inline constexpr const char* kUnexpectedVersionText = "Unexpected version";

// The header form read from a file's bytes.
MacroFileContents ReadHeaderMacroFile(const QByteArray& bytes);
// The header form of a document: ANSI when Windows-1252 holds the text and
// the auto-run name, else UNICODE.
QByteArray WriteHeaderMacroFile(const QString& onLoad, bool reset, const QString& text);

// The plain (".omx") form. Characters Windows-1252 cannot hold become '?'
// and set *lossy.
QString ReadPlainMacroFile(const QByteArray& bytes);
QByteArray WritePlainMacroFile(const QString& text, bool* lossy = nullptr);

// True for an empty path or one whose extension is ".omx" (any case).
bool IsMacroFileName(const QString& path);
// True when some character outside comment lines (from "'" to the end of
// its line) is not a blank, tab, CR or LF.
bool HasMacroCode(const QString& text);

} // namespace orvia::macros
