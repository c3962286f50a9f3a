// User profiles: a profile stored as a registry hive or as .reg text loads
// back into the running frame, this machine's board settings survive a
// load, a damaged or missing profile changes nothing, a failed store keeps
// the old file, and saving all settings says what wrote them.

#include "mainframe/MainFrameTestSupport.h"

#include "core/preferences/Preferences.h"
#include "mainframe/ports/ProfileWindow.h"
#include "platform/registry/RegKey.h"
#include "support/AnsweringPresenter.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

const QString kBoardKey = QStringLiteral("ZarnLE Config");
const QString kSection = QStringLiteral("Preference");

class NotedProfileWindow : public IProfileWindow
{
public:
    void SaveLayoutsForSettings() override { ++layoutsSaved; }
    void SaveWindowsForProfile() override { ++windowsSaved; }
    void ReloadWindowsFromProfile() override { ++reloads; }
    int layoutsSaved = 0;
    int windowsSaved = 0;
    int reloads = 0;
};

class UserProfilesTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        orvia::ServiceOrDefault<PromptService>().SetPresenter(answers);
    }
    void TearDown() override
    {
        orvia::ServiceOrDefault<PromptService>().SetPresenter(nullptr);
        MainFrameTest::TearDown();
    }
    QString Path(const QString& name) const { return QString::fromStdString(settingsDir.file(name.toStdString())); }

    // Stores a profile of `value` for "Marker" with board settings of the profile's own.
    QString StoreProfile(const QString& name, const QString& value)
    {
        store->SetString(kSection, QStringLiteral("Marker"), value);
        store->SetString(kBoardKey, QStringLiteral("Board"), QStringLiteral("the profile's board"));
        const QString path = Path(name);
        EXPECT_TRUE(frame->OnStoreConfig(path, &profileWindow)) << name.toStdString();
        return path;
    }

    std::shared_ptr<AnsweringPresenter> answers = std::make_shared<AnsweringPresenter>(1);
    NotedProfileWindow profileWindow;
};

TEST_F(UserProfilesTest, EachKindLoadsByItsNameAndKeepsTheMachinesBoards)
{
    struct Case
    {
        const char* name;
        bool hive;
    };
    const Case cases[] = {{"x.ORP", true}, {"x.orp", true}, {"x.orp.reg", false}, {"x.reg", false}, {"x.txt", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = StoreProfile(QString::fromLatin1(c.name), QStringLiteral("stored"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.read(4) == "regf", c.hive);
        EXPECT_EQ(CMainFrame::IsHiveProfile(path), c.hive);

        store->SetString(kSection, QStringLiteral("Marker"), QStringLiteral("changed"));
        store->SetString(kBoardKey, QStringLiteral("Board"), QStringLiteral("this machine's board"));
        store->SetString(QStringLiteral("Later"), QStringLiteral("v"), QStringLiteral("made after the store"));
        events.events.clear();
        const int reloads = profileWindow.reloads;
        ASSERT_TRUE(frame->LoadUserProfile(path, &profileWindow));
        EXPECT_EQ(store->GetString(kSection, QStringLiteral("Marker")), QStringLiteral("stored"));
        EXPECT_EQ(store->GetString(kBoardKey, QStringLiteral("Board")), QStringLiteral("this machine's board"));
        EXPECT_FALSE(store->KeyExists(QStringLiteral("Later")));
        EXPECT_EQ(profileWindow.reloads, reloads + 1);
        ASSERT_FALSE(events.events.empty());
        EXPECT_EQ(events.events.back().first, 10);
        EXPECT_EQ(events.events.back().second, 1) << "the current frame buffer";
    }
    EXPECT_TRUE(answers->texts.isEmpty()) << answers->texts.join(u'|').toStdString();
}

// The preferences in memory follow the profile without a restart.
TEST_F(UserProfilesTest, ALoadedProfileIsTakenByThePreferences)
{
    const int32_t before = frame->Preferences().Get(PrefInt::DisplayAllFrameBuffers);
    const QString path = Path(QStringLiteral("prefs.orp"));
    frame->Preferences().Set(PrefInt::DisplayAllFrameBuffers, before ? 0 : 1);
    ASSERT_TRUE(frame->OnStoreConfig(path, nullptr));
    frame->Preferences().Set(PrefInt::DisplayAllFrameBuffers, before);
    frame->SavePreferences();
    ASSERT_TRUE(frame->LoadUserProfile(path, nullptr));
    EXPECT_EQ(frame->Preferences().Get(PrefInt::DisplayAllFrameBuffers), before ? 0 : 1);
}

TEST_F(UserProfilesTest, ADamagedOrMissingProfileChangesNothing)
{
    const QString good = StoreProfile(QStringLiteral("good.orp"), QStringLiteral("stored"));
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    bytes[5000] = static_cast<char>(bytes[5000] ^ 0x55);
    bytes.truncate(bytes.size() - 4096);
    const QString cut = Path(QStringLiteral("cut.orp"));
    QFile out(cut);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    const QString text = Path(QStringLiteral("bad.reg"));
    QFile reg(text);
    ASSERT_TRUE(reg.open(QIODevice::WriteOnly));
    reg.write("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\X]\r\n"
              "\"a\"=dword:nothex\r\n");
    reg.close();

    store->SetString(kSection, QStringLiteral("Marker"), QStringLiteral("kept"));
    const std::optional<RegKey> before = store->GetKey(QString());
    for (const QString& path : {cut, text}) {
        answers->texts.clear();
        EXPECT_FALSE(frame->LoadUserProfile(path, &profileWindow)) << path.toStdString();
        EXPECT_EQ(answers->texts, QStringList{QStringLiteral("Configuration could not be restored")});
    }
    LogCapture log;
    answers->texts.clear();
    EXPECT_FALSE(frame->LoadUserProfile(Path(QStringLiteral("none.orp")), &profileWindow));
    EXPECT_TRUE(answers->texts.isEmpty()) << "a missing profile is logged only";
    EXPECT_EQ(log.Count("Main", "not found"), 1u);
    EXPECT_TRUE(store->GetKey(QString()) == before);
    EXPECT_EQ(profileWindow.reloads, 0);
}

TEST_F(UserProfilesTest, StoringSavesAllSettingsAndAFailedStoreKeepsTheOldFile)
{
    const QString path = StoreProfile(QStringLiteral("keep.orp"), QStringLiteral("first"));
    EXPECT_EQ(profileWindow.layoutsSaved, 1);
    EXPECT_EQ(profileWindow.windowsSaved, 1);
    for (const char* name : {"Version", "Build", "System"}) {
        EXPECT_FALSE(store->GetString(QString(), QString::fromLatin1(name)).isEmpty()) << name;
    }
    EXPECT_TRUE(store->GetValue(QString(), QStringLiteral("VGA"))) << "the renderer's name, empty without GL";
    EXPECT_TRUE(store->GetString(QString(), QStringLiteral("System")).startsWith(QStringLiteral("Linux")));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    file.close();
    store->SetDword(kSection, QString(16384, u'n'), 1); // a value name a hive cannot hold
    LogCapture log;
    EXPECT_FALSE(frame->OnStoreConfig(path, &profileWindow));
    EXPECT_EQ(log.Count("Main", "not stored"), 1u);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    EXPECT_EQ(QDir(QString::fromStdString(settingsDir.path())).entryList({QStringLiteral("keep.orp.tmp*")}),
              QStringList()) << "no temporary file left";
}

} // namespace
} // namespace orvia::test
