// Fuzz target: the class description a plug-in library hands the host
// (orvia::plugins::ReadClassDescription), text the plug-in chose.
//
// Checked besides crashes: a failed read lists nothing and says why; every
// listed class is a braced GUID; no more classes are listed than the text
// has lines.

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
    return 0;
}
