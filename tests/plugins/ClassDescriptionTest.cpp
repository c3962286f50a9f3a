#include "plugins/host/ClassDescription.h"

#include <gtest/gtest.h>

namespace orvia::plugins {
namespace {

constexpr const char* kA = "{AAAAAAAA-AAAA-AAAA-AAAA-AAAAAAAAAAAA}";

TEST(ClassDescriptionTest, ListsClassesOncePerQualifyingInterface)
{
    struct Case
    {
        QByteArray text;
        int listed;
    };
    const QByteArray head = QByteArray("coclass ") + kA + "\n";
    const Case cases[] = {
        {head + "interface I dispatch\nfunction OnInitialize\n", 1},
        {head + "interface I dispatch\nfunction OnInitialize\ninterface J dispatch\nfunction OnInitialize\n", 2},
        {head + "interface I dispatch\nfunction OrviaEvent\n", 0},        // no OnInitialize
        {head + "interface I other\nfunction OnInitialize\n", 0},         // not a dispatch interface
        {head + "interface I dispatch\n", 0},                             // no functions
        {head + "interface I dispatch\nfunction oninitialize\n", 0},      // names are case-sensitive
        {"# comment\n\n" + head + "  interface I dispatch\n\tfunction OnInitialize  \n", 1},
    };
    for (const Case& c : cases) {
        QStringList classes;
        QString error;
        ASSERT_TRUE(ReadClassDescription(c.text, &classes, &error)) << error.toStdString();
        EXPECT_EQ(classes.size(), c.listed) << c.text.toStdString();
    }
}

TEST(ClassDescriptionTest, MalformedTextFailsWithItsLineAndListsNothing)
{
    const QByteArray cases[] = {
        "interface I dispatch\n",
        QByteArray("coclass ") + kA + "\nfunction OnInitialize\n",
        "coclass {not-a-guid}\n",
        QByteArray("coclass ") + kA + "\ninterface I dispatch\nfunction On-Initialize\n",
        QByteArray("coclass ") + kA + "\ninterface I\n",
        "library x\n",
        QByteArray("coclass ") + kA + "\n" + QByteArray(2000, 'x'),
        QByteArray(300 * 1024, '#'),
    };
    for (const QByteArray& text : cases) {
        QStringList classes{QStringLiteral("stale")};
        QString error;
        EXPECT_FALSE(ReadClassDescription(text, &classes, &error)) << text.left(60).toStdString();
        EXPECT_TRUE(classes.isEmpty());
        EXPECT_TRUE(error.startsWith(QStringLiteral("class description line")));
    }
}

// The members an instance of a class offers: its dispatch interfaces'
// functions, each once, whatever the letter case of the CLSID asked for;
// other classes' and non-dispatch interfaces' functions are not its own.
TEST(ClassDescriptionTest, ListsTheFunctionsOfOneClass)
{
    const QByteArray text = QByteArray("coclass ") + kA + "\ninterface I dispatch\nfunction Show\nfunction Hide\n"
                            "interface J other\nfunction Secret\ninterface K dispatch\nfunction Show\nfunction Size\n"
                            "coclass {BBBBBBBB-BBBB-BBBB-BBBB-BBBBBBBBBBBB}\ninterface L dispatch\nfunction Other\n";
    QStringList functions;
    QString error;
    ASSERT_TRUE(ReadClassFunctions(text, QString::fromLatin1(kA).toLower(), &functions, &error));
    EXPECT_EQ(functions, (QStringList{QStringLiteral("Show"), QStringLiteral("Hide"), QStringLiteral("Size")}));
    ASSERT_TRUE(ReadClassFunctions(text, QStringLiteral("{CCCCCCCC-CCCC-CCCC-CCCC-CCCCCCCCCCCC}"), &functions, &error));
    EXPECT_TRUE(functions.isEmpty()) << "a class not described";
    EXPECT_FALSE(ReadClassFunctions("function Show\n", QString::fromLatin1(kA), &functions, &error));
    EXPECT_TRUE(functions.isEmpty());
}

} // namespace
} // namespace orvia::plugins
