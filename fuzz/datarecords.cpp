// Fuzz target: the records of a data provider's CSV and XML files.
//
// Input: one byte choosing the reader (even: CSV, odd: XML; for XML, bit 1
// also names the record element "r"), then the file's bytes.
//
// Checked besides crashes, hangs and over-allocation:
// - a file is read exactly when no reason is given, and a refused one
//   leaves the records as they were;
// - every record read has one value per field, and no more records or
//   fields than the limits.

#include "FuzzSupport.h"

#include "objects2d/data/CsvRecordReader.h"
#include "objects2d/data/XmlRecordReader.h"

#include <cstdint>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    const uint8_t choice = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    DataRecordSet records;
    records.fields = {QStringLiteral("before")};
    QString error;
    const bool xml = (choice & 1) != 0;
    const bool read = xml ? XmlRecordReader::Parse(bytes, (choice & 2) ? QStringLiteral("r") : QString(), &records, &error)
                          : CsvRecordReader::Parse(bytes, &records, &error);
    if (read != error.isEmpty()) {
        Fail("a file %s %s a reason", read ? "read" : "refused", read ? "with" : "without");
    }
    if (!read) {
        if (records.fields != QStringList({QStringLiteral("before")}) || !records.records.empty()) {
            Fail("a refused file changed the records");
        }
        return 0;
    }
    orvia::fuzz::Note(xml ? "xml files read" : "csv files read");
    if (records.records.size() > DataRecordSet::kMaxRecords || records.fields.size() > DataRecordSet::kMaxFields) {
        Fail("%zu records of %lld fields pass the limits", records.records.size(),
             static_cast<long long>(records.fields.size()));
    }
    for (const QStringList& record : records.records) {
        if (record.size() != records.fields.size()) {
            Fail("a record of %lld values for %lld fields", static_cast<long long>(record.size()),
                 static_cast<long long>(records.fields.size()));
        }
    }
    return 0;
}
