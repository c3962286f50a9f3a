#pragma once

// The blank browser database built into the program
// (docs/formats/browser-database.sql): its statements in order, and the
// statements that make one table of it (with its seed rows).

#include <QString>
#include <QStringList>

namespace orvia::assetdb {

QStringList BrowserTemplateStatements();
QStringList BrowserTemplateTableStatements(const QString& table);

} // namespace orvia::assetdb
