// Messages rows: columns by position, every value bound.

#include "assetdb/MessageRows.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QTimeZone>
#include <QUuid>

namespace orvia::assetdb {

namespace {

// Column positions of the Messages table.
enum MessageColumn : int
{
    kMsgId = 0,
    kMsgNumber = 1,
    kMsgLargeThumbnail = 2,
    kMsgAuthor = 4,
    kMsgTitle = 5,
    kMsgComments = 6,
    kMsgKeywords = 7,
    kMsgSubject = 8,
    kMsgLastModified = 9,
    kMsgPathAndFile = 10,
    kMsgAssetGuid = 13,
};

constexpr int kShortestGuidText = 10;

void PrepareForWrite(MessageRecord* record)
{
    record->author = CutText(record->author);
    record->title = CutText(record->title);
    record->comments = CutText(record->comments);
    record->keywords = CutText(record->keywords);
    record->subject = CutText(record->subject);
    record->pathAndFile = CutText(record->pathAndFile);
    if (record->assetGuid.size() < kShortestGuidText)
        record->assetGuid = NewAssetGuid();
}

QVariantList RowValues(const MessageRecord& record, MessageAssetType type)
{
    QVariantList values{StoredBytes(record.thumbnail), record.author, record.title, record.keywords,
                        record.comments, StoredTime(record.lastModified), record.subject, record.pathAndFile};
    if (type == MessageAssetType::Message)
        values.append(record.messageNumber);
    values.append(static_cast<int>(type));
    values.append(record.assetGuid);
    return values;
}

QStringList RowColumns(MessageAssetType type)
{
    QStringList columns{QStringLiteral("LargeThumbnailBitmap"), QStringLiteral("Author"), QStringLiteral("Title"),
                        QStringLiteral("Keywords"), QStringLiteral("Comments"), QStringLiteral("LastModified"),
                        QStringLiteral("Subject"), QStringLiteral("PathAndFile")};
    if (type == MessageAssetType::Message)
        columns.append(QStringLiteral("MessageNumber"));
    columns.append(QStringLiteral("AssetType"));
    columns.append(QStringLiteral("AssetGUID"));
    return columns;
}

} // namespace

QString NewAssetGuid()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QByteArray StoredBytes(const QByteArray& bytes)
{
    return bytes.isEmpty() ? QByteArray(1, '\0') : bytes;
}

QByteArray ReadBytes(const QVariant& value)
{
    const QByteArray bytes = value.toByteArray();
    return bytes.size() <= 1 ? QByteArray() : bytes;
}

QVariant StoredTime(int64_t seconds)
{
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
    // The driver takes the date and time as they stand: UTC's.
    return QDateTime(utc.date(), utc.time());
}

int64_t ReadTime(const QVariant& value)
{
    const QDateTime stored = value.toDateTime();
    if (!stored.isValid())
        return 0;
    return QDateTime(stored.date(), stored.time(), QTimeZone::utc()).toSecsSinceEpoch();
}

QString CutText(const QString& text)
{
    return text.left(kBrowserTextLimit);
}

void ReadMessageRow(const QSqlQuery& query, MessageRecord* record, MessageAssetType type)
{
    record->id = query.value(kMsgId).toInt();
    if (type == MessageAssetType::Message)
        record->messageNumber = query.value(kMsgNumber).toInt();
    record->thumbnail = ReadBytes(query.value(kMsgLargeThumbnail));
    record->comments = query.value(kMsgComments).toString();
    record->keywords = query.value(kMsgKeywords).toString();
    record->author = query.value(kMsgAuthor).toString();
    record->title = query.value(kMsgTitle).toString();
    record->subject = query.value(kMsgSubject).toString();
    record->pathAndFile = query.value(kMsgPathAndFile).toString();
    record->lastModified = ReadTime(query.value(kMsgLastModified));
    record->assetGuid = query.value(kMsgAssetGuid).toString();
}

BoundStatement InsertMessageRow(MessageRecord* record, MessageAssetType type)
{
    PrepareForWrite(record);
    const QStringList columns = RowColumns(type);
    QStringList places;
    for (qsizetype i = 0; i < columns.size(); ++i)
        places.append(QStringLiteral("?"));
    return {QStringLiteral("INSERT INTO Messages (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                places.join(QStringLiteral(", ")) + u')',
            RowValues(*record, type)};
}

BoundStatement UpdateMessageRow(MessageRecord* record, MessageAssetType type)
{
    PrepareForWrite(record);
    QStringList sets;
    for (const QString& column : RowColumns(type))
        sets.append(column + QStringLiteral(" = ?"));
    BoundStatement statement{QStringLiteral("Update Messages Set ") + sets.join(QStringLiteral(", ")) +
                                 QStringLiteral(" Where ID = ?"),
                             RowValues(*record, type)};
    statement.values.append(record->id);
    return statement;
}

} // namespace orvia::assetdb
