#include "assetbrowser/frame/MessageKeywords.h"

#include "text/window/TextLineCollector.h"

namespace orvia::assetbrowser {

namespace {

const QString& AutoKeywordsMark()
{
    static const QString mark = QStringLiteral("\\\\");
    return mark;
}

} // namespace

QString MessageKeywordsOfScene(CSceneGraph* scene)
{
    QString keywords = AutoKeywordsMark();
    CTextLineCollector collector(scene);
    if (const QStringList* lines = collector.CollectSceneLines()) {
        for (const QString& line : *lines) {
            if (keywords.size() > kMessageKeywordsMax)
                break;
            keywords += QLatin1Char(' ') + line;
        }
    }
    return keywords.left(kMessageKeywordsMax);
}

bool IsAutoKeywords(const QString& keywords)
{
    return keywords.isEmpty() || keywords.startsWith(AutoKeywordsMark());
}

} // namespace orvia::assetbrowser
