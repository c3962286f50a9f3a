// Fuzz target: the class description a plug-in library hands the host
// (orvia::plugins::ReadClassDescription, and ReadClassFunctions for the
// members of each class it lists), text the plug-in chose.
//
// Checked besides crashes: a failed read lists nothing and says why; every
// listed class is a braced GUID; no more classes are listed than the text
// has lines; the functions of a listed class read, each name once.

#include "FuzzSupport.h"

#include "plugins/host/ClassDescription.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringList classes;
    QString error;
    const bool read = orvia::plugins::ReadClassDescription(text, &classes, &error);
    if (!read && (!classes.isEmpty() || error.isEmpty()))
        Fail("a failed read listed classes or gave no reason");
    for (const QString& clsid : classes) {
        if (!orvia::plugins::IsBracedGuid(clsid))
            Fail("a listed class is not a braced GUID");
    }
    if (classes.size() > text.count('\n') + 1)
        Fail("more classes than lines");
    for (const QString& clsid : classes) {
        QStringList functions;
        if (!orvia::plugins::ReadClassFunctions(text, clsid, &functions, &error))
            Fail("a listed class's functions did not read");
        if (functions.isEmpty() || functions.removeDuplicates() != 0)
            Fail("a listed class has no functions or one twice");
    }
    return 0;
}
