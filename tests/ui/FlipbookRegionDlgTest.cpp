// The "Flipbook Region" dialog: the last file found from the first in its
// folder with its number selected, a last file of the same base kept, and
// OK refusing a pair that makes no series with the rule's message.

#include "ui/dialogs/FlipbookRegionDlg.h"

#include "platform/prompt/PromptCollector.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

class FlipbookRegionDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        for (int i = 1; i <= 120; ++i)
            orvia::test::writeFile(File(QStringLiteral("a%1.tga").arg(i, 4, 10, QLatin1Char('0'))).toStdString(), "x");
    }

    QString File(const QString& name) const { return QString::fromStdString(folder.file(name.toStdString())); }

    // The operator types the first file and leaves the field.
    static void TypeFirstFile(CFlipbookRegionDlg& dialog, const QString& path)
    {
        dialog.FirstFileEdit()->setText(path);
        dialog.FirstFileEdit()->setModified(true);
        Q_EMIT dialog.FirstFileEdit()->editingFinished();
    }

    orvia::test::TempDir folder;
};

TEST_F(FlipbookRegionDlgTest, FirstFileFindsTheLastAndSelectsItsNumber)
{
    CFlipbookRegionDlg dialog({}, nullptr);
    TypeFirstFile(dialog, File(QStringLiteral("a0001.tga")));
    EXPECT_EQ(dialog.LastFileEdit()->text(), File(QStringLiteral("a0120.tga")));
    EXPECT_EQ(dialog.LastFileEdit()->selectedText(), QStringLiteral("0120"));
}

TEST_F(FlipbookRegionDlgTest, LastFileOfTheSameBaseIsKept)
{
    orvia::views::FlipbookRegion region;
    region.lastFile = File(QStringLiteral("a0050.tga"));
    CFlipbookRegionDlg dialog(region, nullptr);
    TypeFirstFile(dialog, File(QStringLiteral("a0002.tga")));
    EXPECT_EQ(dialog.LastFileEdit()->text(), File(QStringLiteral("a0050.tga")));
    // A last file of another base gives way to the one found.
    dialog.LastFileEdit()->setText(File(QStringLiteral("b0050.tga")));
    TypeFirstFile(dialog, File(QStringLiteral("a0001.tga")));
    EXPECT_EQ(dialog.LastFileEdit()->text(), File(QStringLiteral("a0120.tga")));
}

TEST_F(FlipbookRegionDlgTest, OkRefusesPairsWithTheRulesMessage)
{
    const struct
    {
        const char* first;
        const char* last;
        const char* message;
    } rows[] = {
        {"a001.tga", "a0120.tga", "File names must have the same length."},
        {"a0120.tga", "a0001.tga", "Ending file name must end with a larger number."},
        {"a0001.tga", "b0120.tga", "Selected files must contain the same non-numerical substring."},
        {"a0001.tga", "a0120.png", "Selected files must have same extension."},
    };
    for (const auto& row : rows) {
        orvia::PromptCollector prompts;
        orvia::views::FlipbookRegion region;
        region.firstFile = File(QString::fromLatin1(row.first));
        region.lastFile = File(QString::fromLatin1(row.last));
        CFlipbookRegionDlg dialog(region, nullptr);
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << row.first;
        ASSERT_EQ(prompts.Count(), 1u) << row.first;
        EXPECT_EQ(prompts.Records().front().text, QString::fromLatin1(row.message));
    }
    orvia::PromptCollector prompts;
    orvia::views::FlipbookRegion region;
    region.firstFile = File(QStringLiteral("a0001.tga"));
    region.lastFile = File(QStringLiteral("a0120.tga"));
    CFlipbookRegionDlg dialog(region, nullptr);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(prompts.Count(), 0u);
}

} // namespace
