#pragma once

// CDataLinkConnection: the data sources the data-link update reads, kept
// between its queries (one for the application, used under the main frame's
// data-link lock): the source open now with the records read from it (read
// once per table and field), the sources that failed to open during this
// update (not tried again until Reset), and the wide-character mode.
//
// Where a link's data source leads:
//   - a name ending in ".csv" or ".xml" is a file, read with the record
//     readers of the data objects (CsvRecordReader, XmlRecordReader); a CSV
//     file's table is not used, an XML file's names its record element
//     (empty: the root's children);
//   - any other name is an ODBC data source name of odbc.ini, read through
//     SqlRecordReader: the table and field must be in the source's
//     catalogue and are quoted as identifiers, so that what a link names
//     can never change the statement.
//
// Every problem is a question to the operator through the prompt service
// (topmost, warning icon): OK or Ignore leaves the object as it is (0), Cancel
// or Abort stops the whole update (-1). Unattended the update goes on.

#include "objects2d/data/DataRecordSet.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvia {

class CDataLinkConnection
{
public:
    // Query results.
    static constexpr int32_t kRead = 1;
    static constexpr int32_t kNotRead = 0;
    static constexpr int32_t kStopUpdate = -1;

    // The four bytes of a link's options word.
    struct Options
    {
        bool enabled = false;
        int32_t decimals = 0;
        bool formatByType = false;

        static Options Unpack(uint32_t word);
    };

    struct Link
    {
        QString source;
        QString table;
        QString field;
        int32_t record = 0;
        uint32_t options = 0;
    };

    // 1 with `text` set when the field's value of the record was read; 0
    // when the link is disabled, the value could not be read or the source
    // failed before; -1 when the operator stopped the update. An empty
    // source closes the connection and forgets the failed sources.
    int32_t Query(const Link& link, QString* text);
    // Closes the source and forgets the failed ones.
    void Reset();

    // Wide-character mode ("UNICODE DBLINK"): set for an update; a Retry on
    // its question switches it off for the rest of the update.
    void SetWideMode(bool on) { m_wideMode = on; }

    // A text formatted by column type: a number with `decimals` places in 9
    // characters, also with one sign character before or after it; any
    // other text as it is.
    static QString FormatByType(const QString& text, int32_t decimals);
    // A value of an ODBC column formatted by its type: booleans and bytes
    // as whole numbers; integers as whole numbers, or with `decimals` places
    // in 9 characters when that is not 0; floating-point numbers with the
    // places; dates, times and time stamps in the locale's forms (a date of
    // 1899-12-30 is a time of day, a time of 00:00:00 a date); texts as
    // FormatByType; other types empty. A NUMERIC or DECIMAL column of
    // precision 19 or 10 and scale 4 is money: the locale's currency sign
    // ("$" without one) before the number, without leading blanks.
    static QString FormatColumnValue(const QString& text, const DataRecordSet::ColumnType& type, int32_t decimals);

private:
    enum class Load { Read, ConnectFailed, QueryFailed };

    static bool IsFileSource(const QString& source);
    Load LoadRecords(const Link& link, QString* error, QString* file);
    int32_t ReadValue(const Link& link, const Options& options, bool wide, QString* text);
    int32_t AskConnectFailed(const Link& link, const QString& failure, const QString& file);
    static int32_t AskWide(const Link& link, const QString& error);
    static int32_t AskOkCancel(const QString& text);
    void Close();

    QString m_source;       // the source open now (empty: none)
    QString m_recordsKey;   // which table and field m_records holds
    DataRecordSet m_records;
    QStringList m_failed;   // sources that failed to open in this update
    bool m_wideMode = false;
};

} // namespace orvia
