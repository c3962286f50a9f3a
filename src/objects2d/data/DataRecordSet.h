#pragma once

// DataRecordSet: the records a data source gave, in source order: the
// field names once, then one text value per field for every record.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <vector>

struct DataRecordSet
{
    // Most records and fields a source may give: beyond them it is refused.
    static constexpr std::size_t kMaxRecords = 1u << 20;
    static constexpr qsizetype kMaxFields = 4096;

    // A column as an ODBC source describes it: its SQL type, size and
    // decimal digits.
    struct ColumnType
    {
        int32_t sqlType = 0;
        int32_t size = 0;
        int32_t digits = 0;
    };

    QStringList fields;
    std::vector<QStringList> records;
    // The fields' column types in field order; empty for a file source.
    std::vector<ColumnType> columnTypes;

    // The field's index, -1 when the source has none of that name.
    qsizetype FieldIndex(const QString& name) const { return fields.indexOf(name); }
};
