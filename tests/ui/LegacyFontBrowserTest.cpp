// The legacy font browser: which files are legacy fonts, the remembered
// folders (ten at most, a folder chosen again moving to the top, written
// only after a choice), the chosen path and the list's drag type.

#include "core/files/BrowserDragBlock.h"
#include "ui/dialogs/VaranoxFontBrowseDialog.h"
#include "ui/dialogs/VaranoxFontFile.h"
#include "ui/dialogs/VaranoxFontListCtrl.h"

#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPointer>

#include <gtest/gtest.h>

#include <vector>

namespace {

using orvia::ui::VaranoxFontHeader;

std::vector<uint8_t> FontBytes(const char* first, const char* second, size_t size = VaranoxFontHeader::kSize)
{
    std::vector<uint8_t> bytes(std::max(size, VaranoxFontHeader::kSize), 0);
    bytes[2] = 0x01;
    bytes[3] = 0xF4;
    std::copy(first, first + std::strlen(first), bytes.begin() + VaranoxFontHeader::kFirstNameOffset);
    std::copy(second, second + std::strlen(second), bytes.begin() + VaranoxFontHeader::kSecondNameOffset);
    bytes.resize(size);
    return bytes;
}

// A closed window deletes itself on the next turn of the loop.
void CloseBrowser(QWidget* dialog)
{
    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void WriteFontFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

TEST(LegacyFontHeader, OnlyAWholeHeaderWithTheMagicIsAFont)
{
    const auto font = FontBytes("Helvetica", "Bold", 200);
    const auto header = VaranoxFontHeader::Read(font.data(), font.size());
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->firstName, QStringLiteral("Helvetica"));
    EXPECT_EQ(header->secondName, QStringLiteral("Bold"));

    const auto shortFile = FontBytes("Helvetica", "Bold", 135);
    EXPECT_FALSE(VaranoxFontHeader::Read(shortFile.data(), shortFile.size()).has_value());
    auto otherMagic = font;
    otherMagic[3] = 0xF5;
    EXPECT_FALSE(VaranoxFontHeader::Read(otherMagic.data(), otherMagic.size()).has_value());

    // Fields without their terminator end with the field.
    auto full = font;
    std::fill(full.begin() + 8, full.begin() + 136, uint8_t{'A'});
    const auto unterminated = VaranoxFontHeader::Read(full.data(), VaranoxFontHeader::kSize);
    ASSERT_TRUE(unterminated.has_value());
    EXPECT_EQ(unterminated->firstName.size(), 60);
    EXPECT_EQ(unterminated->secondName.size(), 68);
}

class LegacyFontBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("VnxTrans"));
        WriteFontFile(m_fonts.file("HELV.FNT"), FontBytes("Helvetica", "Bold"));
        WriteFontFile(m_fonts.file("abc.fnt"), FontBytes("Arial", "Plain", 300));
        WriteFontFile(m_fonts.file("SHORT.FNT"), FontBytes("Short", "One", 135));
        WriteFontFile(m_fonts.file("notes.txt"), std::vector<uint8_t>(200, 'x'));
        QDir(QString::fromStdString(m_fonts.path())).mkdir(QStringLiteral("sub.fnt"));
    }
    void TearDown() override { orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("VnxTrans")); }

    static QString Folder(const orvia::test::TempDir& dir) { return QString::fromStdString(dir.path()); }

    orvia::test::TempDir m_fonts;
};

TEST_F(LegacyFontBrowserTest, TheListShowsTheLegacyFontsOfTheFolderOnly)
{
    ASSERT_TRUE(CVaranoxFontBrowseDialog::WriteTransSetting(0, QStringLiteral("FontDir"), Folder(m_fonts)));
    bool open = true;
    auto* dialog = new CVaranoxFontBrowseDialog(nullptr, &open, {});
    CVaranoxFontListCtrl* list = dialog->List();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Sorted by file name, whatever the case.
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("abc.fnt"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("Helvetica"));
    EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("Bold"));
    CloseBrowser(dialog);
    EXPECT_FALSE(open);
}

TEST_F(LegacyFontBrowserTest, TwelveFoldersWriteBackTenAfterAChoice)
{
    std::vector<std::unique_ptr<orvia::test::TempDir>> folders;
    for (int index = 0; index < 10; ++index) {
        folders.push_back(std::make_unique<orvia::test::TempDir>());
        CVaranoxFontBrowseDialog::WriteTransSetting(index, QStringLiteral("FontDir"), Folder(*folders.back()));
    }
    QString chosen;
    QPointer<CVaranoxFontBrowseDialog> dialog =
        new CVaranoxFontBrowseDialog(nullptr, nullptr, [&chosen](const QString& path) { chosen = path; });
    ASSERT_EQ(dialog->FolderBox()->count(), 10);
    orvia::test::TempDir extra;
    ASSERT_TRUE(dialog->SetFolder(Folder(extra)));
    ASSERT_TRUE(dialog->SetFolder(Folder(m_fonts) + QStringLiteral("/")));
    EXPECT_EQ(dialog->FolderBox()->count(), 12);
    ASSERT_EQ(dialog->List()->topLevelItemCount(), 2);
    dialog->ChooseFont(1);
    EXPECT_EQ(chosen, QDir(Folder(m_fonts)).filePath(QStringLiteral("HELV.FNT")));
    CloseBrowser(dialog);
    EXPECT_TRUE(dialog.isNull());

    QString value;
    ASSERT_TRUE(CVaranoxFontBrowseDialog::ReadTransSetting(0, QStringLiteral("FontDir"), &value));
    EXPECT_EQ(value.toStdString(), Folder(m_fonts).toStdString());
    ASSERT_TRUE(CVaranoxFontBrowseDialog::ReadTransSetting(1, QStringLiteral("FontDir"), &value));
    EXPECT_EQ(value.toStdString(), Folder(extra).toStdString());
    ASSERT_TRUE(CVaranoxFontBrowseDialog::ReadTransSetting(9, QStringLiteral("FontDir"), &value));
    EXPECT_EQ(value.toStdString(), Folder(*folders[7]).toStdString());
    EXPECT_FALSE(CVaranoxFontBrowseDialog::ReadTransSetting(10, QStringLiteral("FontDir"), &value));
}

TEST_F(LegacyFontBrowserTest, TheSameFolderAgainMovesToTheTopOnce)
{
    orvia::test::TempDir other;
    CVaranoxFontBrowseDialog::WriteTransSetting(0, QStringLiteral("FontDir"), Folder(other));
    CVaranoxFontBrowseDialog::WriteTransSetting(1, QStringLiteral("FontDir"), Folder(m_fonts));
    auto* dialog = new CVaranoxFontBrowseDialog(nullptr, nullptr, {});
    ASSERT_TRUE(dialog->SetFolder(Folder(m_fonts)));
    ASSERT_EQ(dialog->FolderBox()->count(), 2);
    EXPECT_EQ(dialog->FolderBox()->itemText(0), Folder(m_fonts));
    EXPECT_EQ(dialog->FolderBox()->itemText(1), Folder(other));
    // No directory: reported, nothing changes.
    EXPECT_FALSE(dialog->SetFolder(QDir(Folder(m_fonts)).filePath(QStringLiteral("HELV.FNT"))));
    EXPECT_EQ(dialog->FolderBox()->count(), 2);
    CloseBrowser(dialog);
}

TEST_F(LegacyFontBrowserTest, ClosingWithoutAChoiceWritesNothing)
{
    auto* dialog = new CVaranoxFontBrowseDialog(nullptr, nullptr, {});
    ASSERT_TRUE(dialog->SetFolder(Folder(m_fonts)));
    CloseBrowser(dialog);
    EXPECT_FALSE(orvia::ServiceOrDefault<CRegistryStore>().KeyExists(QStringLiteral("VnxTrans\\FontDir")));
}

TEST_F(LegacyFontBrowserTest, ADraggedRowCarriesItsPathAsALegacyAsset)
{
    auto* dialog = new CVaranoxFontBrowseDialog(nullptr, nullptr, {});
    ASSERT_TRUE(dialog->SetFolder(Folder(m_fonts)));
    CVaranoxFontListCtrl* list = dialog->List();
    QModelIndexList rows = {list->model()->index(0, 0)};
    std::unique_ptr<QMimeData> data(list->model()->mimeData(rows));
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat(QStringLiteral("OrviaVaranox")));
    const QByteArray block = data->data(QStringLiteral("OrviaVaranox"));
    const std::vector<std::string> entries = orvia::ReadBrowserListBlock(std::vector<uint8_t>(block.begin(), block.end()));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(QString::fromStdString(entries.front()), QDir(Folder(m_fonts)).filePath(QStringLiteral("abc.fnt")));
    CloseBrowser(dialog);
}

} // namespace
