// TranslateStatement: "Top n" becomes a LIMIT at the end of its own select
// (the statement's, or the parenthesised subquery's), Val and DateValue
// become casts, and the type words of the format upgrades become the
// engine's.

#include "assetdb/SqlDialect.h"

#include <QRegularExpression>

namespace orvia::assetdb {

namespace {

// The ")" that closes the "(" opened before `from`, or -1 when the text at
// `from` is at the top level.
qsizetype EnclosingCloseOf(const QString& text, qsizetype from)
{
    int depth = 0;
    qsizetype open = -1;
    for (qsizetype i = from - 1; i >= 0; --i) {
        if (text[i] == u')')
            ++depth;
        else if (text[i] == u'(') {
            if (depth == 0) {
                open = i;
                break;
            }
            --depth;
        }
    }
    if (open < 0)
        return -1;
    depth = 0;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        if (text[i] == u'(')
            ++depth;
        else if (text[i] == u')') {
            if (depth == 0)
                return i;
            --depth;
        }
    }
    return -1;
}

// Every "Select Top n" as "Select ... LIMIT n".
QString LimitsForTop(QString text)
{
    static const QRegularExpression top(QStringLiteral("\\bSELECT\\s+TOP\\s+(\\d+)\\s+"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (;;) {
        // The last one first, so the positions of the earlier ones stay.
        QRegularExpressionMatch last;
        auto it = top.globalMatch(text);
        while (it.hasNext())
            last = it.next();
        if (!last.hasMatch())
            return text;
        const QString count = last.captured(1);
        const qsizetype start = last.capturedStart();
        text.replace(start, last.capturedLength(), text.mid(start, 6) + u' ');
        const qsizetype close = EnclosingCloseOf(text, start);
        const QString limit = QStringLiteral(" LIMIT ") + count;
        if (close < 0)
            text += limit;
        else
            text.insert(close, limit);
    }
}

QString ReplaceWord(QString text, const QString& word, const QString& by)
{
    const QRegularExpression pattern(QStringLiteral("\\b") + word + QStringLiteral("\\b"),
                                     QRegularExpression::CaseInsensitiveOption);
    return text.replace(pattern, by);
}

} // namespace

SqlDialect DialectOfDriver(const QString& driver)
{
    const QString lower = driver.toLower();
    if (lower.contains(QStringLiteral("sqlite")))
        return SqlDialect::Sqlite;
    if (lower.contains(QStringLiteral("psql")) || lower.contains(QStringLiteral("postgres")))
        return SqlDialect::PostgreSql;
    return SqlDialect::Access;
}

QString TranslateStatement(const QString& statement, SqlDialect dialect)
{
    if (dialect == SqlDialect::Access)
        return ReplaceWord(statement, QStringLiteral("Upper"), QStringLiteral("UCase"));
    const bool server = dialect == SqlDialect::PostgreSql;
    QString text = LimitsForTop(statement);
    // Val(column): the number a text column starts with.
    static const QRegularExpression val(QStringLiteral("\\bVal\\(([A-Za-z0-9_]+)\\)"),
                                        QRegularExpression::CaseInsensitiveOption);
    text.replace(val, server ? QStringLiteral("CAST(NULLIF(substring(trim(\\1) from '^[0-9]+'), '') AS INTEGER)")
                             : QStringLiteral("CAST(\\1 AS REAL)"));
    static const QRegularExpression dateValue(QStringLiteral("\\bDateValue\\(\\?\\)"),
                                              QRegularExpression::CaseInsensitiveOption);
    text.replace(dateValue, QStringLiteral("?"));
    text = ReplaceWord(text, QStringLiteral("AUTOINCREMENT PRIMARY KEY"),
                       server ? QStringLiteral("SERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"));
    if (server) {
        text = ReplaceWord(text, QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"), QStringLiteral("SERIAL PRIMARY KEY"));
        text = ReplaceWord(text, QStringLiteral("BLOB"), QStringLiteral("BYTEA"));
        text = ReplaceWord(text, QStringLiteral("LONGBINARY"), QStringLiteral("BYTEA"));
        static const QRegularExpression alterColumn(QStringLiteral("\\bALTER COLUMN (\\w+) (?!TYPE\\b)"),
                                                    QRegularExpression::CaseInsensitiveOption);
        text.replace(alterColumn, QStringLiteral("ALTER COLUMN \\1 TYPE "));
        // The server compares text with case; the browser's searches do not.
        text = ReplaceWord(text, QStringLiteral("Like"), QStringLiteral("ILIKE"));
    } else {
        text = ReplaceWord(text, QStringLiteral("LONGBINARY"), QStringLiteral("BLOB"));
    }
    text = ReplaceWord(text, QStringLiteral("Integer1"), QStringLiteral("SMALLINT"));
    text = ReplaceWord(text, QStringLiteral("Integer4"), QStringLiteral("INTEGER"));
    text = ReplaceWord(text, QStringLiteral("Memo"), QStringLiteral("TEXT"));
    return text;
}

} // namespace orvia::assetdb
