// Fuzz target: back-picture files as a controlling client hands them to
// RunAdvancedMode, read from a file (ReadBackPicture) and from memory
// (ParseBackPicture). A picture is taken only when the file is exactly its
// header's size, so the pixels never outgrow the file, and both readers
// agree.

#include "FuzzSupport.h"

#include "automation/root/BackPicture.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    orvia::automation::BackPicture parsed;
    const bool fromMemory = orvia::automation::ParseBackPicture(bytes, &parsed);
    if (fromMemory && parsed.pixels.size() + 8 != size)
        orvia::fuzz::Fail("%zu pixel bytes from %zu bytes", parsed.pixels.size(), size);

    static const QString path = QStringLiteral("/tmp/orvia-fuzz-backpicture-%1.raw").arg(::getpid());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(bytes);
    file.close();
    orvia::automation::BackPicture read;
    const bool fromFile = orvia::automation::ReadBackPicture(path, &read);
    QFile::remove(path);
    if (fromFile != fromMemory || read.pixels != parsed.pixels)
        orvia::fuzz::Fail("the file and memory readers disagree");
    return 0;
}
