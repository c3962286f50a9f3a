#pragma once

// The forms a record dialog shows its fields in: keywords are stored with
// one leading blank and one trailing full stop round the typed text and
// shown without; dates read "%B %d,%Y"; the hot-key list holds "None" and
// the twenty font keys.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvia::assetbrowser {

// " red blue." shows "red blue".
QString KeywordsForDisplay(const QString& stored);
// "red blue" is stored " red blue."; "" is stored " .".
QString KeywordsForStorage(const QString& typed);
// The last-modified time (seconds since 1970) as "January 02,2027".
QString RecordDateText(int64_t seconds);
// "None", "Alt + 0" to "Alt + 9", "Alt + Shift + 0" to "Alt + Shift + 9".
const QStringList& FontHotKeyChoices();
// The folder chosen for a record's path, with the path's file name:
// "D:\" and "C:\Messages\00000012.orv" give "D:\00000012.orv".
QString JoinFolderAndFileName(const QString& folder, const QString& path);

} // namespace orvia::assetbrowser
