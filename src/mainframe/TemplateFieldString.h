#pragma once

// The field string of a template update: one string that carries the values
// of a message's fields in order, separated by single backslashes. Two
// backslashes in a row make an empty value, which leaves its field as it was
// (and so does a string that begins with a backslash); a backslash followed
// by the end of the string, a carriage return or a line feed ends the update
// after the value before it.
//
// CFieldStringReader hands out the values one field at a time, as the field
// update walks its fields: a field that takes no value (passed over by a
// mode filter) simply does not ask. A text window's value ends only at a
// backslash (a line feed in it is text); with embedded commands on, a
// backslash inside a background command (a TAB, "[b" ... "]") is part of
// its file name. Any other field's value also ends at a line feed.
// The reader works on UTF-16 text; single-byte field strings are widened
// first (WidenFieldString), keeping the command bytes 160 to 175 and 207.

#include <QByteArray>
#include <QString>

#include <optional>

namespace orvia {

// A single-byte (Windows-1252) field string as UTF-16 text: 0x80 to 0x9F
// become their Windows-1252 characters; every other byte keeps its value, so
// that the command bytes of embedded commands stay what they are.
QString WidenFieldString(const QByteArray& bytes);

// The R command's text: its leading message number (at most 20 digits;
// none without digits or when they overflow 64 bits), the count of fields
// (the backslashes after the digits less 2) and where the field values
// begin (after one backslash right after the digits).
struct ExternalUpdateText
{
    std::optional<qint64> number;
    int32_t fieldCount = 0;
    qsizetype valuesStart = 0;
};
ExternalUpdateText ReadExternalUpdateText(const QString& text);

class CFieldStringReader
{
public:
    struct Value
    {
        QString text;
        // An empty value: the field stays as it was.
        bool keep = false;
    };

    enum class Kind {
        Text,             // a text window's value
        TextWithCommands, // a text window's value while embedded commands are on
        Object,           // any other field's value
        Template,         // a 3D template's text: a carriage return before the end of the
                          // string, another carriage return or a line feed ends the value
                          // and the update
    };

    explicit CFieldStringReader(QString text);

    // The next field's value; none when the update has ended (the string is
    // used up, or a value ended it).
    std::optional<Value> Next(Kind kind = Kind::Text);
    bool AtEnd() const { return m_ended; }

private:
    bool IsEndAt(qsizetype at) const;
    // Where the value that starts at the read position ends (the string's
    // size when no separator follows).
    qsizetype ValueEnd(Kind kind) const;
    std::optional<Value> NextKept();

    QString m_text;
    qsizetype m_at = 0;
    bool m_pendingEmpty = false;
    bool m_ended = false;
};

} // namespace orvia
