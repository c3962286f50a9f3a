// The face names the font lists show: scalable faces only, each once,
// sorted, and never a vertical ("@") face.

#include "text/fonts/FontFaceList.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(FontFaceList, OnlyScalableFacesWithoutAnAtSignAreListed)
{
    struct Case
    {
        const char* family;
        bool scalable;
        bool listed;
    };
    const Case cases[] = {
        {"DejaVu Sans", true, true},
        {"@MS Gothic", true, false},
        {"Fixed", false, false},
        {"", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orvia::IsListedFontFace(QString::fromLatin1(c.family), c.scalable), c.listed) << c.family;
}

TEST(FontFaceList, TheInstalledFacesComeSortedAndOnce)
{
    const QStringList names = orvia::FontFaceNames();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_TRUE(names.contains(QStringLiteral("DejaVu Sans"))) << "fonts-dejavu-core is installed";
    QStringList sorted = names;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size());
    for (const QString& name : names)
        EXPECT_FALSE(name.startsWith(QLatin1Char('@'))) << name.toStdString();
}

} // namespace
