#pragma once

// The database link dialog's values and the link record objects store,
// each made from the other (texts cut to the record's 79 characters and its
// terminator). The values' `numericAllowed` is the owner's to set.

struct DBLinkInfo;

namespace orvia::ui {

struct DbLinkValues;

DbLinkValues DbLinkValuesOf(const ::DBLinkInfo& record);
::DBLinkInfo DbLinkRecordOf(const DbLinkValues& values);

} // namespace orvia::ui
