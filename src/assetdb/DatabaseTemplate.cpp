// The template is a Qt resource of the library; its statements end with a
// ";" at a line's end and its comments are whole lines starting "--".

#include "assetdb/DatabaseTemplate.h"

#include <QFile>
#include <QRegularExpression>

namespace orvia::assetdb {

namespace {

const QString kTemplateResource = QStringLiteral(":/orvia/assetdb/browser-database.sql");

QString TemplateText()
{
    QFile file(kTemplateResource);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

QStringList BrowserTemplateStatements()
{
    QStringList statements;
    QString current;
    const QStringList lines = TemplateText().split(u'\n');
    for (const QString& line : lines) {
        if (line.trimmed().startsWith(QStringLiteral("--")))
            continue;
        current += line + u'\n';
        if (line.trimmed().endsWith(u';')) {
            QString statement = current.trimmed();
            statement.chop(1);
            statements.append(statement);
            current.clear();
        }
    }
    return statements;
}

QStringList BrowserTemplateTableStatements(const QString& table)
{
    const QRegularExpression ofTable(QStringLiteral("^(CREATE TABLE|INSERT INTO)\\s+") +
                                     QRegularExpression::escape(table) + QStringLiteral("\\b"),
                                     QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    for (const QString& statement : BrowserTemplateStatements()) {
        if (ofTable.match(statement).hasMatch())
            statements.append(statement);
    }
    return statements;
}

} // namespace orvia::assetdb
