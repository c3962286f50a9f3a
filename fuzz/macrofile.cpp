// Fuzz target: a macro file's bytes as the script editor's documents read
// them: the header form (magic, version, charset, ONLOAD and RESET lines,
// then the text as Windows-1252 or UTF-16LE) and the plain ".omx" form.
//
// Input: the file's bytes.
//
// Promises checked:
// 1. A refused file (bad magic or version) carries no text, name or reset.
// 2. A header file that was read writes back as a file that reads as the
//    same text, and as the same ONLOAD name when Windows-1252 holds it.
// 3. The plain form gives back every byte when written again.

#include "FuzzSupport.h"

#include "macros/editor/MacroFileForm.h"
#include "platform/codepages/CodePage.h"

#include <QByteArray>
#include <QString>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const orvia::macros::MacroFileContents read = orvia::macros::ReadHeaderMacroFile(bytes);
    if (read.status != orvia::macros::MacroFileStatus::Read) {
        if (!read.text.isEmpty() || !read.onLoad.isEmpty() || read.reset)
            Fail("a refused file carried its contents");
        orvia::fuzz::Note("refused: %s", read.status == orvia::macros::MacroFileStatus::InvalidMacroFile
                                             ? orvia::macros::kInvalidMacroFileText
                                             : orvia::macros::kUnexpectedVersionText);
    } else {
        const QByteArray written = orvia::macros::WriteHeaderMacroFile(read.onLoad, read.reset.value_or(false), read.text);
        const orvia::macros::MacroFileContents again = orvia::macros::ReadHeaderMacroFile(written);
        if (again.status != orvia::macros::MacroFileStatus::Read)
            Fail("a written file was refused");
        if (again.text != read.text)
            Fail("the text changed when written and read again");
        bool lossy = false;
        (void)orvia::Utf16ToCp1252(read.onLoad, &lossy);
        if (!lossy && !read.onLoad.contains(QLatin1Char('\n')) && !read.onLoad.contains(QLatin1Char('\r'))
            && again.onLoad != read.onLoad)
            Fail("the ONLOAD name changed when written and read again");
        if (again.reset.value_or(false) != read.reset.value_or(false))
            Fail("the reset option changed when written and read again");
    }
    if (orvia::macros::WritePlainMacroFile(orvia::macros::ReadPlainMacroFile(bytes)) != bytes)
        Fail("the plain form lost bytes");
    (void)orvia::macros::HasMacroCode(read.text);
    return 0;
}
