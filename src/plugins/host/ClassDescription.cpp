#include "plugins/host/ClassDescription.h"

#include <QList>
#include <QRegularExpression>

namespace orvia::plugins {

namespace {

struct InterfaceEntry
{
    bool dispatch = false;
    QStringList functions;
};

struct ClassEntry
{
    QString clsid;
    QList<InterfaceEntry> interfaces;
};

bool Fail(QString* error, int line, const QString& why)
{
    *error = QStringLiteral("class description line %1: %2").arg(line).arg(why);
    return false;
}

bool IsName(const QString& text)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,254}$"));
    return name.match(text).hasMatch();
}

bool Qualifies(const InterfaceEntry& entry)
{
    return entry.dispatch && !entry.functions.isEmpty()
           && entry.functions.contains(QString::fromLatin1(kRequiredMethod));
}

} // namespace

bool IsBracedGuid(const QString& text)
{
    static const QRegularExpression guid(QStringLiteral(
        "^\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}$"));
    return guid.match(text).hasMatch();
}

namespace {

// The description's classes in order, or false with *error set.
bool ParseClasses(const QByteArray& text, QList<ClassEntry>* parsed, QString* error)
{
    QList<ClassEntry>& entries = *parsed;
    if (text.size() > ClassDescriptionLimits::kMaxBytes)
        return Fail(error, 0, QStringLiteral("the description is too long"));
    int functionCount = 0;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        if (lines[i].size() > ClassDescriptionLimits::kMaxLineBytes)
            return Fail(error, lineNumber, QStringLiteral("the line is too long"));
        const QString line = QString::fromUtf8(lines[i]).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString& keyword = words.first();
        if (keyword == QLatin1String("coclass")) {
            if (words.size() != 2 || !IsBracedGuid(words[1]))
                return Fail(error, lineNumber, QStringLiteral("a coclass needs one braced GUID"));
            if (entries.size() >= ClassDescriptionLimits::kMaxClasses)
                return Fail(error, lineNumber, QStringLiteral("too many classes"));
            entries.append(ClassEntry{words[1].toUpper(), {}});
        } else if (keyword == QLatin1String("interface")) {
            if (entries.isEmpty())
                return Fail(error, lineNumber, QStringLiteral("an interface outside a coclass"));
            if (words.size() != 3 || !IsName(words[1])
                || (words[2] != QLatin1String("dispatch") && words[2] != QLatin1String("other")))
                return Fail(error, lineNumber, QStringLiteral("an interface needs a name and its kind"));
            entries.last().interfaces.append(InterfaceEntry{words[2] == QLatin1String("dispatch"), {}});
        } else if (keyword == QLatin1String("function")) {
            if (entries.isEmpty() || entries.last().interfaces.isEmpty())
                return Fail(error, lineNumber, QStringLiteral("a function outside an interface"));
            if (words.size() != 2 || !IsName(words[1]))
                return Fail(error, lineNumber, QStringLiteral("a function needs one name"));
            if (++functionCount > ClassDescriptionLimits::kMaxFunctions)
                return Fail(error, lineNumber, QStringLiteral("too many functions"));
            entries.last().interfaces.last().functions.append(words[1]);
        } else {
            return Fail(error, lineNumber, QStringLiteral("unknown entry \"%1\"").arg(keyword.left(40)));
        }
    }
    error->clear();
    return true;
}

} // namespace

bool ReadClassDescription(const QByteArray& text, QStringList* classes, QString* error)
{
    classes->clear();
    QList<ClassEntry> entries;
    if (!ParseClasses(text, &entries, error))
        return false;
    for (const ClassEntry& entry : entries) {
        for (const InterfaceEntry& iface : entry.interfaces) {
            if (Qualifies(iface))
                classes->append(entry.clsid);
        }
    }
    error->clear();
    return true;
}

bool ReadClassFunctions(const QByteArray& text, const QString& clsid, QStringList* functions, QString* error)
{
    functions->clear();
    QList<ClassEntry> entries;
    if (!ParseClasses(text, &entries, error))
        return false;
    const QString wanted = clsid.toUpper();
    for (const ClassEntry& entry : entries) {
        if (entry.clsid != wanted)
            continue;
        for (const InterfaceEntry& iface : entry.interfaces) {
            if (!iface.dispatch)
                continue;
            for (const QString& function : iface.functions) {
                if (!functions->contains(function))
                    functions->append(function);
            }
        }
    }
    return true;
}

} // namespace orvia::plugins
