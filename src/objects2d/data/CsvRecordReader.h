#pragma once

// CsvRecordReader: records from comma-separated text (UTF-8, an optional
// byte-order mark, LF or CRLF line ends). The first row names the fields
// (each name non-empty and unique); every further row is one record.
// Quoted values ("...", with "" for a quote) may hold commas and line
// ends. A row with fewer values than fields is filled with empty values; a
// row with more is refused, as is an unterminated quote. Blank lines are
// skipped.

#include "objects2d/data/DataRecordSet.h"

#include <QByteArray>
#include <QString>

class CsvRecordReader
{
public:
    // False with `error` set (naming the line) for text that is not of
    // this form; `records` is then unchanged.
    static bool Parse(const QByteArray& text, DataRecordSet* records, QString* error);
};
