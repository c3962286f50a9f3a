#pragma once

// Macro recording as the subsystems below the macro host see it: whether
// lines are being recorded, and appending one. The macro host installs its
// recorder as the IMacroRecorder service; without one nothing is recorded.
//
// Text that goes into a recorded line as a string argument is written as a
// VBScript string literal (VBScriptString), so that a name holding quotes or
// line breaks can neither end the literal early nor add statements to the
// macro.
//
// Implemented by: the macro host (IMacroRecorder, src/macros/state/MacroHost.h)

#include "platform/services/ServiceSlot.h"

#include <QString>

namespace orvia {

class IMacroRecorder
{
public:
    virtual ~IMacroRecorder() = default;
    virtual bool IsRecording() const = 0;
    // Appends one line, the text as given.
    virtual void RecordLine(const QString& line) = 0;
};

inline bool IsMacroRecording()
{
    const IMacroRecorder* recorder = Service<IMacroRecorder>();
    return recorder && recorder->IsRecording();
}

// Appends the line when lines are being recorded; false otherwise.
inline bool RecordMacroLine(const QString& line)
{
    IMacroRecorder* recorder = Service<IMacroRecorder>();
    if (!recorder || !recorder->IsRecording()) {
        return false;
    }
    recorder->RecordLine(line);
    return true;
}

// The text as a VBScript string literal, quotes included: an inner quote is
// doubled, and a control character (a line break, a tab, ...) is joined in
// as Chr(n), since a literal cannot hold it.
inline QString VBScriptString(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            out += QStringLiteral("\"\"");
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            out += QStringLiteral("\" & Chr(%1) & \"").arg(c.unicode());
        } else {
            out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

} // namespace orvia
