// Fuzz target: files that carry serialised data records, as GetSerialized
// and HasSerialized read them: the bytes after the steering byte are the
// file, searched for one GUID (bit 0 of the steering byte: with its data
// read, bit 1: deciphered with a key). The walk back through the trailers
// must end whatever their start offsets say, the data found must lie inside
// the file, and the file is left at its beginning.

#include "FuzzSupport.h"

#include "automation/root/SerializedRecord.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t steering = data[0];
    QByteArray file(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QByteArray found;
    const bool read = (steering & 1) != 0;
    const QByteArray key = (steering & 2) != 0 ? QByteArray("key") : QByteArray();
    const bool ok = orvia::automation::FindSerializedRecord(
        buffer, QStringLiteral("{01234567-89AB-CDEF-0123-456789ABCDEF}"), &found, read, key);
    if (ok && found.size() > file.size())
        orvia::fuzz::Fail("%lld bytes of data from a file of %lld", static_cast<long long>(found.size()),
                          static_cast<long long>(file.size()));
    if (buffer.pos() != 0)
        orvia::fuzz::Fail("the file was left at %lld", static_cast<long long>(buffer.pos()));
    return 0;
}
