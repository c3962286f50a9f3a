#include "ui/DbLinkRecordValues.h"

#include "objects2d/DBLinkInfo.h"
#include "ui/ports/DbLinkDialog.h"

namespace orvia::ui {

DbLinkValues DbLinkValuesOf(const ::DBLinkInfo& record)
{
    DbLinkValues values;
    values.dataSource = QString::fromStdString(::DBLinkInfo::TextOf(record.szDataSource));
    values.table = QString::fromStdString(::DBLinkInfo::TextOf(record.szTable));
    values.field = QString::fromStdString(::DBLinkInfo::TextOf(record.szField));
    values.recordNumber = record.nRecord;
    values.linkFlags = static_cast<uint32_t>(record.nOption);
    return values;
}

::DBLinkInfo DbLinkRecordOf(const DbLinkValues& values)
{
    ::DBLinkInfo record;
    ::DBLinkInfo::CopyText(record.szDataSource, values.dataSource.toStdString());
    ::DBLinkInfo::CopyText(record.szTable, values.table.toStdString());
    ::DBLinkInfo::CopyText(record.szField, values.field.toStdString());
    record.nRecord = values.recordNumber;
    record.nOption = static_cast<int32_t>(values.linkFlags);
    return record;
}

} // namespace orvia::ui
