// The browser window's watch of its message and image files: a file of the
// page removed on disk strikes its record out in the shown view, a file
// made again brings it back, only the kind shown is watched, and the
// window takes its stored settings again when the main frame restores it
// (windows beyond the saved number are closed, missing ones opened).

#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/browserviews/BrowserListBox.h"
#include "assetbrowser/browserviews/BrowserPageModel.h"
#include "assetbrowser/browserviews/BrowserReportModel.h"
#include "assetbrowser/frame/BrowserFrameWnd.h"
#include "assetbrowser/frame/BrowserWindowList.h"
#include "assetbrowser/frame/MessageKeywords.h"
#include "assetbrowser/messageviews/MessageIconView.h"
#include "assetbrowser/messageviews/MessageTextView.h"
#include "assetbrowser/search/BrowserFrameCommands.h"
#include "assetdb/ImageDatabase.h"
#include "core/preferences/Preferences.h"
#include "platform/messaging/Messaging.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "support/TempDir.h"
#include "BrowserDocFixture.h"

#include <QFile>
#include <QImage>
#include <QMdiArea>

#include <algorithm>

#include <filesystem>

namespace browser_file_watch_test {

namespace ab = orvia::assetbrowser;
using orvia::assetbrowser::CBrowserFrame;
using orvia::assetdb::BrowserFileState;

constexpr uint32_t kWatchWaitMs = 5000;

class BrowserFileWatch : public orvia::test::CBrowserDocFixture
{
protected:
    void TearDown() override
    {
        if (!m_key.isEmpty())
            orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(m_key);
    }

    // Three messages: 1 and 3 have their files, 2 has none.
    void StoreMessageFiles()
    {
        orvia::assetdb::CBrowserMessageDatabase messages;
        ASSERT_TRUE(messages.Reconnect(m_source));
        for (int number = 1; number <= 3; ++number) {
            orvia::assetdb::MessageRecord record;
            record.messageNumber = number;
            record.title = QStringLiteral("Message %1").arg(number);
            record.pathAndFile = MessagePath(number);
            if (number != 2)
                orvia::test::writeFile(record.pathAndFile.toStdString(), "message");
            ASSERT_TRUE(messages.AddMessage(&record));
        }
    }

    QString MessagePath(int number) const
    {
        return QString::fromStdString(m_files.file(QStringLiteral("%1.orv").arg(number, 8, 10, QLatin1Char('0')).toStdString()));
    }

    std::unique_ptr<CBrowserFrame> OpenFrame(const QString& key = QString())
    {
        auto document = OpenDocument(key);
        if (!document)
            return nullptr;
        auto frame = std::make_unique<CBrowserFrame>(std::move(document), key);
        frame->setAttribute(Qt::WA_DeleteOnClose, false);
        return frame;
    }

    static BrowserFileState StateOf(const CBrowserFrame& frame, int number)
    {
        for (const orvia::assetdb::MessageRecord& record : frame.Document()->Messages()) {
            if (record.messageNumber == number)
                return record.fileState;
        }
        return BrowserFileState::Unknown;
    }

    static bool WaitForState(const CBrowserFrame& frame, int number, BrowserFileState state)
    {
        return orvia::WaitPumping([&] { return StateOf(frame, number) == state; }, kWatchWaitMs);
    }

    // The browser's Messages table is moved aside (every add and page
    // read fails) while the object lives.
    class CMessagesTableAside
    {
    public:
        explicit CMessagesTableAside(const QString& source)
        {
            m_moved = m_raw.Reconnect(source) &&
                      m_raw.Execute({QStringLiteral("ALTER TABLE Messages RENAME TO MessagesAside"), {}});
        }
        ~CMessagesTableAside()
        {
            if (m_moved)
                m_raw.Execute({QStringLiteral("ALTER TABLE MessagesAside RENAME TO Messages"), {}});
        }
        bool Moved() const { return m_moved; }

    private:
        orvia::assetdb::CBrowserDatabase m_raw;
        bool m_moved = false;
    };

    orvia::test::TempDir m_files;
    QString m_key;
};

TEST_F(BrowserFileWatch, ARemovedMessageFileStrikesOutItsCellAndAFileMadeAgainBringsItBack)
{
    StoreMessageFiles();
    auto frame = OpenFrame();
    ASSERT_NE(frame, nullptr);
    frame->ShowKind(ab::kAssetMessages);
    frame->ShowViewKind(ab::kViewIcons);
    auto* icons = dynamic_cast<ab::CBrowserMessageIconView*>(frame->ActiveView());
    ASSERT_NE(icons, nullptr);
    ASSERT_TRUE(frame->Document()->IsWatchingMessages());
    EXPECT_FALSE(frame->Document()->IsWatchingBitmaps()) << "only the kind shown is watched";

    const auto cellOf = [&](int number) -> const ab::BrowserCell* {
        for (const orvia::assetdb::MessageRecord& record : frame->Document()->Messages()) {
            if (record.messageNumber == number)
                return icons->List()->PageModel()->Cell(icons->List()->PageModel()->RowOfKey(record.id));
        }
        return nullptr;
    };
    ASSERT_TRUE(WaitForState(*frame, 2, BrowserFileState::Missing)) << "a file missing when the page is watched";
    ASSERT_NE(cellOf(2), nullptr);
    EXPECT_FALSE(cellOf(2)->available);
    EXPECT_TRUE(cellOf(1)->available);

    std::filesystem::remove(MessagePath(1).toStdString());
    ASSERT_TRUE(WaitForState(*frame, 1, BrowserFileState::Missing));
    EXPECT_FALSE(cellOf(1)->available);
    EXPECT_EQ(StateOf(*frame, 3), BrowserFileState::Present);

    orvia::test::writeFile(MessagePath(2).toStdString(), "made");
    ASSERT_TRUE(WaitForState(*frame, 2, BrowserFileState::Present));
    EXPECT_TRUE(cellOf(2)->available);

    // A name moved away is missing, the name it took is not one of ours.
    std::filesystem::rename(MessagePath(3).toStdString(), m_files.file("elsewhere.orv"));
    ASSERT_TRUE(WaitForState(*frame, 3, BrowserFileState::Missing));
}

TEST_F(BrowserFileWatch, TheReportDrawsTheLineAcrossARowWhoseFileWasRemoved)
{
    StoreMessageFiles();
    auto frame = OpenFrame();
    ASSERT_NE(frame, nullptr);
    frame->ShowKind(ab::kAssetMessages);
    frame->ShowViewKind(ab::kViewText);
    auto* report = dynamic_cast<ab::CBrowserMessageTextView*>(frame->ActiveView());
    ASSERT_NE(report, nullptr);
    const auto rowAvailable = [&](int number) {
        for (const orvia::assetdb::MessageRecord& record : frame->Document()->Messages()) {
            for (int row = 0; row < report->Model()->Count(); ++row) {
                if (record.messageNumber == number && report->Model()->Row(row)->key == record.id)
                    return report->Model()->Row(row)->available;
            }
        }
        return true;
    };
    ASSERT_TRUE(WaitForState(*frame, 2, BrowserFileState::Missing));
    EXPECT_FALSE(rowAvailable(2));
    std::filesystem::remove(MessagePath(3).toStdString());
    ASSERT_TRUE(WaitForState(*frame, 3, BrowserFileState::Missing));
    EXPECT_FALSE(rowAvailable(3));
    EXPECT_TRUE(rowAvailable(1));
}

TEST_F(BrowserFileWatch, TheWatchFollowsTheKindShownAndStopsWhileFilesAreAdded)
{
    StoreMessageFiles();
    auto frame = OpenFrame();
    ASSERT_NE(frame, nullptr);
    ab::CBrowserDoc& document = *frame->Document();
    EXPECT_FALSE(document.IsWatchingMessages()) << "the fonts are shown";
    EXPECT_FALSE(document.IsWatchingBitmaps());
    frame->ShowKind(ab::kAssetImages);
    EXPECT_TRUE(document.IsWatchingBitmaps());
    EXPECT_FALSE(document.IsWatchingMessages());
    document.SetListWatching(ab::kAssetImages, false);
    EXPECT_FALSE(document.IsWatchingBitmaps());
    document.SetListWatching(ab::kAssetImages, true);
    EXPECT_TRUE(document.IsWatchingBitmaps());
    frame->ShowKind(ab::kAssetMessages);
    EXPECT_TRUE(document.IsWatchingMessages());
    EXPECT_FALSE(document.IsWatchingBitmaps());
    ASSERT_TRUE(WaitForState(*frame, 2, BrowserFileState::Missing));
}

TEST_F(BrowserFileWatch, OnlyTheActiveWindowWatchesAndAWindowActiveAgainReportsWhatChangedMeanwhile)
{
    StoreMessageFiles();
    QMdiArea area;
    auto first = OpenFrame();
    auto second = OpenFrame();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    area.addSubWindow(first.get());
    area.addSubWindow(second.get());
    area.show();
    first->ShowKind(ab::kAssetMessages);
    second->ShowKind(ab::kAssetMessages);

    area.setActiveSubWindow(first.get());
    EXPECT_TRUE(first->Document()->IsWatchingMessages());
    EXPECT_FALSE(second->Document()->IsWatchingMessages()) << "a window another one took the focus from";
    area.setActiveSubWindow(second.get());
    EXPECT_FALSE(first->Document()->IsWatchingMessages());
    EXPECT_TRUE(second->Document()->IsWatchingMessages());

    // Message 3's file goes while the first window watches nothing.
    ASSERT_TRUE(std::filesystem::remove(MessagePath(3).toStdString()));
    ASSERT_TRUE(WaitForState(*second, 3, BrowserFileState::Missing));
    EXPECT_NE(StateOf(*first, 3), BrowserFileState::Missing) << "the inactive window has not seen it";
    area.setActiveSubWindow(first.get());
    EXPECT_TRUE(WaitForState(*first, 3, BrowserFileState::Missing)) << "active again, it finds the file gone";
    // The area goes first: the frames are its sub-windows.
    area.removeSubWindow(first.get());
    area.removeSubWindow(second.get());
}

TEST_F(BrowserFileWatch, APasteStopsTheWatchOfThePageUntilThePageIsReadAgain)
{
    const QString picture = QString::fromStdString(m_files.file("Pasted.png"));
    QImage pixels(8, 8, QImage::Format_RGB32);
    pixels.fill(Qt::red);
    ASSERT_TRUE(pixels.save(picture, "PNG"));
    auto frame = OpenFrame();
    ASSERT_NE(frame, nullptr);
    frame->ShowKind(ab::kAssetImages);
    ab::CBrowserDoc& document = *frame->Document();
    ASSERT_TRUE(document.IsWatchingBitmaps());

    // The database refuses the add, so the paste asks while it runs.
    std::vector<bool> watchingWhileAsked;
    orvia::PromptService& prompts = orvia::ServiceOrDefault<orvia::PromptService>();
    prompts.SetStatusHook(
        [&](const orvia::PromptRecord&) { watchingWhileAsked.push_back(document.IsWatchingBitmaps()); });
    {
        CMessagesTableAside aside(m_source);
        ASSERT_TRUE(aside.Moved());
        ab::PasteBrowserFiles(document, {picture});
    }
    prompts.SetStatusHook({});
    ASSERT_FALSE(watchingWhileAsked.empty());
    EXPECT_FALSE(watchingWhileAsked.front()) << "nothing is watched while the paste adds";
    EXPECT_TRUE(document.IsWatchingBitmaps()) << "the page read after the paste is watched";
}

TEST_F(BrowserFileWatch, ASavedMessageTheDatabaseRefusesSaysTheFileWasSavedButNotAdded)
{
    StoreMessageFiles();
    auto frame = OpenFrame();
    ASSERT_NE(frame, nullptr);
    frame->ShowKind(ab::kAssetMessages);
    orvia::assetdb::MessageRecord record;
    record.messageNumber = 9;
    record.title = QStringLiteral("9");
    record.pathAndFile = MessagePath(9);
    orvia::PromptCollector prompts;
    {
        CMessagesTableAside aside(m_source);
        ASSERT_TRUE(aside.Moved());
        EXPECT_FALSE(frame->Document()->AddSavedMessageRecord(record));
    }
    const auto asked = prompts.Records();
    const auto notAdded = std::find_if(asked.begin(), asked.end(), [](const orvia::PromptRecord& prompt) {
        return prompt.text.startsWith(QStringLiteral("File was saved but was not added to browser:\n"));
    });
    ASSERT_NE(notAdded, asked.end());
    EXPECT_GT(notAdded->text.size(), QStringLiteral("File was saved but was not added to browser:\n").size())
        << "with the database's reason";
    EXPECT_EQ(std::count_if(asked.begin(), asked.end(),
                            [](const orvia::PromptRecord& prompt) {
                                return prompt.text.startsWith(QStringLiteral("Exception adding"));
                            }),
              0)
        << "the reason is said once";
    // Back in place, the page is the stored one again.
    frame->Document()->RefreshMessages(true);
    EXPECT_EQ(frame->Document()->Messages().size(), 3u);
}

TEST_F(BrowserFileWatch, ARemovedImageFileIsMissingOnlyWhileImagesAreShown)
{
    const QString picture = QString::fromStdString(m_files.file("Badge.png"));
    orvia::test::writeFile(picture.toStdString(), "png");
    {
        orvia::assetdb::CBrowserBitmapDatabase images;
        ASSERT_TRUE(images.Reconnect(m_source));
        orvia::assetdb::BitmapRecord record;
        record.title = QStringLiteral("Badge");
        record.pathAndFile = picture;
        ASSERT_TRUE(images.AddImage(&record));
    }
    auto frame = OpenFrame();
    ASSERT_NE(frame, nullptr);
    frame->ShowKind(ab::kAssetImages);
    ASSERT_EQ(frame->Document()->Bitmaps().size(), 1u);
    std::filesystem::remove(picture.toStdString());
    ASSERT_TRUE(orvia::WaitPumping(
        [&] { return frame->Document()->Bitmaps().front().fileState == BrowserFileState::Missing; }, kWatchWaitMs));
}

TEST_F(BrowserFileWatch, AnOpenWindowTakesTheSettingsOfItsKeyWhenTheLayoutIsRestored)
{
    auto frame = OpenFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->AssetType(), ab::kAssetFonts);
    m_key = QStringLiteral("Browser  7");
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.CreateKey(m_key);
    store.SetValue(m_key, QStringLiteral("AssetType"), CRegistryStore::Value::FromDword(1));
    store.SetValue(m_key, QStringLiteral("ViewType"), CRegistryStore::Value::FromDword(0));
    store.SetValue(m_key, QStringLiteral("AssetSize"), CRegistryStore::Value::FromDword(2028));
    frame->RestoreSettings(m_key, true);
    EXPECT_EQ(frame->AssetType(), ab::kAssetMessages);
    EXPECT_EQ(frame->ViewType(), ab::kViewText);
    EXPECT_EQ(frame->IconSize(), ab::kHintSmallIcons);
    EXPECT_EQ(frame->ActiveView(), frame->View(ab::kAssetMessages, ab::kViewText));
    EXPECT_EQ(frame->KeyName(), m_key);
    EXPECT_TRUE(frame->Document()->IsWatchingMessages());
}

TEST_F(BrowserFileWatch, ARestoredLayoutRereadsTheOpenWindowsOpensTheMissingOnesAndClosesTheRest)
{
    QMdiArea area;
    orvia::CPreferences preferences;
    preferences.SetFontDataSource(m_source);
    preferences.SetMessageDataSource(m_source);
    ab::CBrowserWindowList::Host host;
    host.mdiArea = [&area] { return &area; };
    host.preferences = [&preferences] { return &preferences; };
    host.programFolder = m_env.Folder();
    ab::CBrowserWindowList windows(m_lock, host);
    CBrowserFrame* first = windows.OpenBrowser();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->AssetType(), ab::kAssetFonts);

    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QStringList keys = {QStringLiteral("Browser  1"), QStringLiteral("Browser  2"), QStringLiteral("Total Browser")};
    for (int number = 1; number <= 2; ++number) {
        store.CreateKey(keys[number - 1]);
        store.SetValue(keys[number - 1], QStringLiteral("AssetType"),
                       CRegistryStore::Value::FromDword(number == 1 ? 1 : 3));
    }
    store.CreateKey(keys[2]);
    store.SetValue(keys[2], QStringLiteral("Total"), CRegistryStore::Value::FromDword(2));
    EXPECT_EQ(windows.RestoreBrowsers(), 2);
    ASSERT_EQ(windows.Count(), 2);
    EXPECT_EQ(windows.FirstFrame(), first) << "the open window is kept";
    EXPECT_EQ(first->AssetType(), ab::kAssetMessages) << "and takes the settings of its number";
    EXPECT_EQ(windows.Frames().back()->AssetType(), ab::kAssetImages);

    store.SetValue(keys[2], QStringLiteral("Total"), CRegistryStore::Value::FromDword(1));
    windows.RestoreBrowsers();
    EXPECT_EQ(windows.Count(), 1) << "the window beyond the saved number is closed";
    for (const QString& key : keys)
        store.DeleteKey(key);
}

TEST(BrowserMessageKeywords, WithoutTextsTheyAreTheMarkAloneAndOnlyMarkedOrEmptyOnesAreAutomatic)
{
    EXPECT_EQ(ab::MessageKeywordsOfScene(nullptr), QStringLiteral("\\\\"));
    EXPECT_TRUE(ab::IsAutoKeywords(QString()));
    EXPECT_TRUE(ab::IsAutoKeywords(QStringLiteral("\\\\ Hello")));
    EXPECT_FALSE(ab::IsAutoKeywords(QStringLiteral("red blue")));
    EXPECT_FALSE(ab::IsAutoKeywords(QStringLiteral("\\red")));
}

} // namespace browser_file_watch_test
