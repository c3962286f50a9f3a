#include "assetbrowser/records/RecordFields.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace orvia::assetbrowser {

QString KeywordsForDisplay(const QString& stored)
{
    return stored.left(stored.size() - 1).trimmed();
}

QString KeywordsForStorage(const QString& typed)
{
    return QStringLiteral(" ") + typed + QStringLiteral(".");
}

QString RecordDateText(int64_t seconds)
{
    const QDateTime time = QDateTime::fromSecsSinceEpoch(seconds);
    return QLocale(QLocale::English).toString(time.date(), QStringLiteral("MMMM dd,yyyy"));
}

const QStringList& FontHotKeyChoices()
{
    static const QStringList choices = [] {
        QStringList list{QStringLiteral("None")};
        for (int digit = 0; digit <= 9; ++digit)
            list.append(QStringLiteral("Alt + %1").arg(digit));
        for (int digit = 0; digit <= 9; ++digit)
            list.append(QStringLiteral("Alt + Shift + %1").arg(digit));
        return list;
    }();
    return choices;
}

QString JoinFolderAndFileName(const QString& folder, const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    QString name = cut >= 0 ? path.mid(cut) : QStringLiteral("/") + path;
    if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        name.remove(0, 1);
    else if (cut < 0 && folder.contains(QLatin1Char('\\')))
        name[0] = QLatin1Char('\\');
    return folder + name;
}

} // namespace orvia::assetbrowser
