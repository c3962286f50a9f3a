// Fuzz target: a text file dropped on the multi-line combo box
// (orvia::ui::CMultiCombo::FileLines, src/ui/controls/MultiCombo.h) and a
// paste into it (CMultiCombo::PastedLines): any file or clipboard text.
//
// Input: the file's bytes (also read as the pasted text).
//
// Checked besides crashes: no entry holds a line feed; no file entry is
// empty or ends with a carriage return.

#include "FuzzSupport.h"

#include "ui/controls/MultiCombo.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray contents(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& line : orvia::ui::CMultiCombo::FileLines(contents)) {
        if (line.isEmpty() || line.contains(u'\n') || line.endsWith(u'\r'))
            Fail("a file of %zu bytes gave an entry of %lld characters that is empty or holds a line end", size,
                 static_cast<long long>(line.size()));
    }
    for (const QString& line : orvia::ui::CMultiCombo::PastedLines(QString::fromUtf8(contents))) {
        if (line.contains(u'\n'))
            Fail("a paste of %zu bytes gave an entry holding a line feed", size);
    }
    return 0;
}
