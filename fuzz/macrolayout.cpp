// Fuzz target: the shot box's saved layout values as the settings give
// them back ("Position" and "Columns" texts, which any editor of the
// settings file may have changed) and a line of script text as the
// colouring editor scans it.
//
// Input: UTF-8 text; the first line is read as a "Position" text and as a
// "Columns" text, every line as a script line.
//
// Promises checked:
// 1. A position read has a positive size; brought onto a work area it
//    keeps within the work area's size.
// 2. At most ten column widths are read.
// 3. The script tokens of a line lie inside it, in order, without overlap.

#include "FuzzSupport.h"

#include "macros/editor/ScriptColouring.h"
#include "macros/shotbox/ShotBoxPlacement.h"

#include <QString>
#include <QStringList>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QString first = lines.value(0);
    if (const std::optional<QRect> rect = orvia::macros::ParseShotBoxPosition(first)) {
        if (rect->width() <= 0 || rect->height() <= 0)
            Fail("a position without a size was read");
        const QRect work(0, 0, 1920, 1040);
        if (const std::optional<QRect> fitted = orvia::macros::FitShotBoxRect(*rect, work, 24)) {
            if (fitted->width() > work.width() || fitted->height() > work.height())
                Fail("a fitted rectangle is larger than the work area");
        }
    }
    if (orvia::macros::ParseShotBoxColumns(first).size() > orvia::macros::kShotBoxColumnTextLimit)
        Fail("more column widths than the limit were read");
    const orvia::macros::ScriptSyntax syntax = orvia::macros::VBScriptSyntax();
    for (const QString& line : lines) {
        int end = 0;
        for (const orvia::macros::ScriptToken& token : orvia::macros::ScanScriptLine(line, syntax)) {
            if (token.start < end || token.length <= 0 || token.start + token.length > line.size())
                Fail("a script token lies outside its line or over another");
            end = token.start + token.length;
        }
    }
    return 0;
}
