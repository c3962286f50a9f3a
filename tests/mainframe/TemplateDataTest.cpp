// Template data: the field string cut into values, the template data message
// file as the main frame reads it, and the road of both to the fields of the
// message on the canvas: a template data message read by number fills its
// description message's text windows, and a remote read-and-play's field
// data fills the fields of the message it reads. A read that ends wrong
// warns in the message-reading window.

#include "document/ports/DocumentChoices.h"
#include "document/ports/TemplateDataRecorder.h"
#include "mainframe/MainFrameTestSupport.h"

#include "mainframe/HeadlessCanvasView.h"
#include "mainframe/OutputControlDefaults.h"
#include "mainframe/ports/BrowserFrame.h"
#include "mainframe/ports/CanvasView.h"
#include "mainframe/ports/WarningDialogs.h"
#include "mainframe/ports/OutputControl.h"
#include "mainframe/MirrorPage.h"
#include "platform/prompt/PromptCollector.h"

#include "mainframe/ReadRequest.h"
#include "mainframe/ReadUpdateRequest.h"
#include "mainframe/TemplateDataMessage.h"
#include "mainframe/TemplateFieldString.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "remote/TemplateDataFile.h"
#include "remote/VLErrors.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "templates3d/template/Template3D.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "models3d/primitive/ModelFileLoading.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <QDir>

#include <functional>

#include <stdexcept>
#include <string>
#include <vector>

namespace orvia::test {
namespace {

// ---- the field string ----

// "=" marks a value that keeps its field; the update ends after the last one.
std::vector<std::string> Values(const char* text)
{
    CFieldStringReader reader(QString::fromLatin1(text));
    std::vector<std::string> values;
    while (const auto value = reader.Next())
        values.push_back(value->keep ? "=" : value->text.toStdString());
    return values;
}

struct FieldStringCase
{
    const char* text;
    std::vector<std::string> values;
};

class FieldStringTest : public ::testing::TestWithParam<FieldStringCase>
{
};

TEST_P(FieldStringTest, CutsTheStringIntoTheFieldsValues)
{
    EXPECT_EQ(Values(GetParam().text), GetParam().values) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldStringTest,
    ::testing::Values(FieldStringCase{"", {}}, FieldStringCase{"One", {"One"}},
                      FieldStringCase{"One\\Two\\", {"One", "Two"}},
                      // The closing pair ends the update; what follows is never read.
                      FieldStringCase{"01 Hello\\02 World\\\\\r", {"01 Hello", "02 World"}},
                      FieldStringCase{"One\\\\\nTwo\\", {"One"}}, FieldStringCase{"One\\\\", {"One"}},
                      // Two backslashes in a row: an empty value keeps its field.
                      FieldStringCase{"A\\\\B\\", {"A", "=", "B"}},
                      FieldStringCase{"A\\\\\\B\\", {"A", "=", "=", "B"}},
                      // A leading backslash keeps the first field.
                      FieldStringCase{"\\B\\", {"=", "B"}}, FieldStringCase{"\\\\", {"="}},
                      FieldStringCase{"Line one\rLine two\\Next", {"Line one\rLine two", "Next"}},
                      FieldStringCase{"\\", {}}));

TEST(FieldString, AValueAfterTheEndIsNeverHandedOut)
{
    CFieldStringReader reader(QStringLiteral("A\\\\"));
    ASSERT_TRUE(reader.Next());
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.Next());
    EXPECT_FALSE(reader.Next());
}

// ---- the template data message file ----

TEST(TemplateDataMessageFile, TheFileTheWCommandWritesNamesItsDescriptionAndValues)
{
    const std::string file =
        vexlan::BuildTemplateDataFile("00001234", "00000500", "\\01 Hello\\02 World\\\\", false);
    const std::optional<TemplateDataMessage> message = ParseTemplateDataMessage(file);
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->wide);
    EXPECT_EQ(message->descriptionName, QStringLiteral("00000500"));
    EXPECT_EQ(message->values, QStringLiteral("01 Hello\\02 World\\\\\r"));
}

TEST(TemplateDataMessageFile, UTF16ValuesBeginOneByteAfterTheName)
{
    std::string file = vexlan::BuildTemplateDataFile("7", "Weather", "\\", true);
    file.resize(file.find("Weather\\") + 8);
    file += std::string(1, '\0');
    for (const char c : std::string("Sonne\xe9"))
        file += std::string{c, '\0'};
    file += std::string(2, '\0');
    const std::optional<TemplateDataMessage> message = ParseTemplateDataMessage(file);
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->wide);
    EXPECT_EQ(message->descriptionName, QStringLiteral("Weather"));
    EXPECT_EQ(message->values, QString::fromUtf8("Sonne\xc3\xa9"));
}

TEST(TemplateDataMessageFile, ANumberOfMinusOneReadsTheNameAsSingleByteText)
{
    std::string file = vexlan::BuildTemplateDataFile("1", "Caf\xe9", "\\x\\\\", false);
    for (size_t i = 4; i < 8; ++i)
        file[i] = '\xff';
    const std::optional<TemplateDataMessage> message = ParseTemplateDataMessage(file);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->number, -1);
    EXPECT_EQ(message->descriptionName, QString::fromUtf8("Caf\xc3\xa9"));
}

TEST(TemplateDataMessageFile, FilesWithoutADescriptionNameAreRefused)
{
    const std::string whole = vexlan::BuildTemplateDataFile("1", "500", "\\x\\\\", false);
    for (const std::string& bytes : {std::string(), whole.substr(0, 156), whole.substr(0, 159),
                                     whole.substr(0, 156) + "1\\\\x", std::string(400, '\\')}) {
        SCOPED_TRACE(bytes.size());
        EXPECT_FALSE(ParseTemplateDataMessage(bytes));
    }
}

// ---- the road to the fields ----

// FB1's canvas holds a message with the text windows "Title" and "Subtitle"
// (in that order), saved as message 500.
class TemplateDataRoadTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        CWindow2D::RegisterKinds();
        CFrameBuffer& fb1 = Fb(1);
        if (!fb1.GetCanvasSceneManager()->GetCurrentItem())
            fb1.AddSceneToPlayMap(true, 0, true);
        CSceneGraph& scene = *fb1.GetScene();
        title = AddTextWindow(scene, "Title", "Old title");
        subtitle = AddTextWindow(scene, "Subtitle", "Old subtitle");
        // The subtitle is filled by the external update only.
        subtitle->SetUpdateWords(0, 1, 0);
        SaveNumberedMessage(500);
        // Reads stay on the canvas, where the fields are looked at.
        frame->Preferences().Set(PrefInt::AutoPlayOnRead, 1);
    }

    // The texts of the canvas message's text windows, in field order.
    std::vector<std::string> CanvasTexts()
    {
        CPlayItem* item = Fb(1).GetCanvasSceneManager()->GetCurrentItem();
        return TextWindowTexts(item ? item->GetScene() : nullptr);
    }

    // The canvas message's first text window now: a read replaces the
    // message, and with it the windows `title` and `subtitle` pointed to.
    CWindow2D* CanvasTitle()
    {
        CPlayItem* item = Fb(1).GetCanvasSceneManager()->GetCurrentItem();
        CSceneGraph* scene = item ? item->GetScene() : nullptr;
        for (CPrimitive* field = scene ? scene->GetNextTemplate(nullptr, false) : nullptr; field;
             field = scene->GetNextTemplate(field, false)) {
            if (auto* window = dynamic_cast<CWindow2D*>(field))
                return window;
        }
        return nullptr;
    }

    void WriteTemplateData(int32_t number, const std::string& dataPart)
    {
        const std::string target = QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0')).toStdString();
        writeFile(MessageFile(number).toStdString(), vexlan::BuildTemplateDataFile(target, "00000500", dataPart, false));
    }

    std::unique_ptr<CVLReadUpdateRequest> ReadAndPlay(const QString& name, const std::string& data)
    {
        auto request = std::make_unique<CVLReadUpdateRequest>();
        request->name = name;
        request->fieldData = data;
        request->frameBuffer = 1;
        request->readByName = true;
        return request;
    }

    CWindow2D* title = nullptr;
    CWindow2D* subtitle = nullptr;
};

TEST_F(TemplateDataRoadTest, ATemplateDataMessageReadByNumberFillsItsDescriptionsTextWindows)
{
    ASSERT_EQ(CanvasTexts(), (std::vector<std::string>{"Old title", "Old subtitle"}));
    WriteTemplateData(1234, "\\01 Hello\\02 World\\\\");
    EXPECT_EQ(Send(msg::UWM_REMOTE_READ, 0, 0, std::make_unique<CReadRequest>("1234", 1)), 1);
    EXPECT_TRUE(window.errors.empty());
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"01 Hello", "02 World"}));
    // The read names the data message; its description was read.
    EXPECT_EQ(document->GetMessageFile(), MessageFile(1234));
}

// The message-reading window as the operator sees it.
class ReadWarningWindow : public IWarningDialogs
{
public:
    int32_t RunWarningBox(const WarningBoxRequest&) override { return 1; }
    void ShowMessageReadingError(const QString& text) override { shown.push_back(text); }
    void CloseMessageReadingError() override {}
    bool ShowHelp(const QString&, uint32_t) override { return false; }
    std::vector<QString> shown;
};

// An open browser whose style sync runs while the read ends; it lets the
// test change the data message under the read.
class SyncingBrowser : public IBrowserFrame
{
public:
    void SyncStylesToCanvas(bool) override
    {
        if (onSync)
            onSync();
    }
    intptr_t ShowMessageFont(const QString&) override { return 0; }
    std::function<void()> onSync;
};

// A template data message that no longer reads when its values are taken
// (changed on disk under the read) warns in the message-reading window,
// from the browser's open as from any read.
TEST_F(TemplateDataRoadTest, ADataMessageThatNoLongerReadsAtTheEndOfItsReadIsWarnedOf)
{
    WriteTemplateData(1234, "\\01 Hello\\02 World\\\\");
    ReadWarningWindow warnings;
    ScopedService<IWarningDialogs> warningService(&warnings);
    SyncingBrowser browser;
    browser.onSync = [&] { writeFile(MessageFile(1234).toStdString(), "no longer a data message"); };
    ScopedService<IBrowserFrame> browserService(&browser);
    frame->Preferences().Set(PrefInt::FontBrowserSync, 1);
    EXPECT_EQ(frame->OnReadMessagePath(1234, MessageFile(1234)), 1) << "the description was read";
    ASSERT_EQ(warnings.shown.size(), 1u);
    // It names the description the read put on the canvas.
    EXPECT_EQ(warnings.shown.front(), QStringLiteral("Message %1 Does Not Read Correctly.").arg(MessageFile(500)));
}

// A read the program cannot finish (a failure thrown on the way) is
// warned of with its reason and answers that nothing was read.
TEST_F(TemplateDataRoadTest, AReadThatFailsOnTheWayIsWarnedOfWithItsReason)
{
    WriteTemplateData(1234, "\\01 Hello\\02 World\\\\");
    ReadWarningWindow warnings;
    ScopedService<IWarningDialogs> warningService(&warnings);
    SyncingBrowser browser;
    browser.onSync = [] { throw std::runtime_error("the style database went away"); };
    ScopedService<IBrowserFrame> browserService(&browser);
    frame->Preferences().Set(PrefInt::FontBrowserSync, 1);
    EXPECT_EQ(frame->OnReadMessagePath(1234, MessageFile(1234)), 0);
    ASSERT_EQ(warnings.shown.size(), 1u);
    EXPECT_EQ(warnings.shown.front(), QStringLiteral("Message %1 could not be read: the style database went away")
                                          .arg(MessageFile(1234)));
}

// A system whose buffers have no output beside their canvas.
class NoOverlayOutputs : public COutputControlDefaults
{
public:
    bool HasOverlay(CFrameBuffer&) override { return false; }
};

// On a canvas-only buffer with a play pending (its play thread idle), a
// canvas message is refused without a word, and a template data message is
// read: it only fills the fields of its description.
TEST_F(TemplateDataRoadTest, APendingPlayRefusesACanvasMessageButNotTemplateData)
{
    NoOverlayOutputs outputs;
    ScopedService<IOutputControl> outputService(&outputs);
    WriteTemplateData(1237, "\\01 Pending\\Field\\\\");
    Fb(1).SetPlayPending(true);
    ASSERT_TRUE(Fb(1).IsPlaying());
    ASSERT_FALSE(Fb(1).IsOutputPlayThreadBusy());
    EXPECT_EQ(frame->OnReadMessageNumber(500), 0);
    EXPECT_TRUE(window.errors.empty());
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"Old title", "Old subtitle"}));
    EXPECT_EQ(frame->OnReadMessageNumber(1237), 1);
    EXPECT_TRUE(window.errors.empty());
    EXPECT_EQ(document->GetMessageFile(), MessageFile(1237));
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"01 Pending", "Field"}));
    Fb(1).SetPlayPending(false);
}

TEST_F(TemplateDataRoadTest, AnEmptyValueKeepsItsFieldAndMissingValuesLeaveTheRest)
{
    WriteTemplateData(1235, "\\\\New subtitle\\\\");
    EXPECT_EQ(Send(msg::UWM_REMOTE_READ, 0, 0, std::make_unique<CReadRequest>("1235", 1)), 1);
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"Old title", "New subtitle"}));
    WriteTemplateData(1236, "\\Only the title\\\\");
    EXPECT_EQ(Send(msg::UWM_REMOTE_READ, 0, 0, std::make_unique<CReadRequest>("1236", 1)), 1);
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"Only the title", "Old subtitle"}));
}

TEST_F(TemplateDataRoadTest, ATemplateDataMessageWhoseDescriptionIsMissingOrNoMessageIsRefused)
{
    writeFile(MessageFile(1300).toStdString(),
              vexlan::BuildTemplateDataFile("00001300", "00000777", "\\x\\\\", false));
    writeFile(MessageFile(1301).toStdString(),
              vexlan::BuildTemplateDataFile("00001301", "00001300", "\\x\\\\", false));
    struct Case
    {
        const char* number;
        QString error;
    };
    for (const Case& c : {Case{"1300", QStringLiteral("00000777.orv does not exist\n(Template Description Message for ")},
                          Case{"1301", QStringLiteral("is not a template description message")}}) {
        SCOPED_TRACE(c.number);
        window.errors.clear();
        EXPECT_EQ(Send(msg::UWM_REMOTE_READ, 0, 0, std::make_unique<CReadRequest>(c.number, 1)), 0);
        ASSERT_EQ(window.errors.size(), 1u);
        EXPECT_TRUE(window.errors.front().contains(c.error)) << window.errors.front().toStdString();
        EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"Old title", "Old subtitle"}));
    }
}

// The canvas view notes each enabling of the templates with the texts the
// fields hold then, and the main frame's reply target at the read's redraw.
class TemplateNotingCanvasView : public CHeadlessCanvasView
{
public:
    TemplateNotingCanvasView(const CMainFrame& frame, std::function<std::vector<std::string>()> texts)
        : m_frame(frame), m_texts(std::move(texts))
    {
    }
    void EnableCurrentTemplate() override { enabled.push_back(m_texts()); }
    void DrawNow() override { targets.push_back(m_frame.GetRemoteReplyTarget()); }
    std::vector<std::vector<std::string>> enabled;
    std::vector<int32_t> targets;

private:
    const CMainFrame& m_frame;
    std::function<std::vector<std::string>()> m_texts;
};

TEST_F(TemplateDataRoadTest, AReadAndPlaysFieldDataFillsTheFieldsOfTheMessageItReads)
{
    TemplateNotingCanvasView view(*frame, [this] { return CanvasTexts(); });
    ScopedService<ICanvasView> viewService(&view);
    // The field parse of a read collects fields while the remote interface is enabled.
    NotedRemote remote(messageFolder);
    remote.enabled = true;
    ScopedService<IRemoteControl> remoteService(&remote);
    frame->Preferences().Set(PrefInt::AutoPlayOnRead, 0);
    // Without a transfer the message stays on the canvas (read into the current buffer).
    auto request = ReadAndPlay(MessageFile(500), "Breaking\\Live\\\\");
    request->frameBuffer = 0;
    request->replyPort = 3;
    EXPECT_EQ(Send(msg::UWM_REMOTE_READ_UPDATE, 0, 0, std::move(request)), 1);
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"Breaking", "Live"}));
    // The templates are enabled once, after the fields took their values.
    EXPECT_EQ(view.enabled, (std::vector<std::vector<std::string>>{{"Breaking", "Live"}}));
    // A lone backslash is no field data: the fields stay as read, and no template is enabled again.
    request = ReadAndPlay(MessageFile(500), "\\");
    request->frameBuffer = 0;
    request->replyPort = 5;
    EXPECT_EQ(Send(msg::UWM_REMOTE_READ_UPDATE, 0, 0, std::move(request)), 1);
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"Old title", "Old subtitle"}));
    EXPECT_EQ(view.enabled.size(), 1u);
    // Each command's port is the reply target while it runs, and none after.
    ASSERT_FALSE(view.targets.empty());
    EXPECT_EQ(view.targets.front(), 3);
    EXPECT_EQ(view.targets.back(), 5);
    EXPECT_EQ(frame->GetRemoteReplyTarget(), CMainFrame::kNoReplyTarget);
}

// A description named without a folder is looked for in the custom
// "TEMPLATES" folder first, then beside the data message.
TEST_F(TemplateDataRoadTest, TheDescriptionIsLookedForInTheTemplatesFolderFirst)
{
    TempDir templates;
    CPlayItem* item = Fb(1).GetCanvasSceneManager()->GetCurrentItem();
    ASSERT_NE(item, nullptr);
    title->LegacyWindow().DLObject().SetWideText(QStringLiteral("From the templates folder"));
    ASSERT_TRUE(document->SaveMessage(QString::fromStdString(templates.file("Weather.orv"))));
    title->LegacyWindow().DLObject().SetWideText(QStringLiteral("Beside the data"));
    ASSERT_TRUE(document->SaveMessage(messageFolder + QStringLiteral("/Weather.orv")));
    writeFile(MessageFile(1400).toStdString(),
              vexlan::BuildTemplateDataFile("00001400", "Weather", "\\\\Sunny\\\\", false));

    EXPECT_EQ(Send(msg::UWM_REMOTE_READ, 0, 0, std::make_unique<CReadRequest>("1400", 1)), 1);
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"Beside the data", "Sunny"}));
    CPreferences& preferences = frame->Preferences();
    preferences.SetStoredAssetPath(AssetKind::Templates, QString::fromStdString(templates.path()));
    preferences.SetPathUsage(preferences.PathUsage() | (1u << static_cast<int>(AssetKind::Templates)));
    ASSERT_TRUE(preferences.IsCustomAssetPath(AssetKind::Templates));
    EXPECT_EQ(Send(msg::UWM_REMOTE_READ, 0, 0, std::make_unique<CReadRequest>("1400", 1)), 1);
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"From the templates folder", "Sunny"}));
}

// The remote interface with templates not flexible.
class FixedTemplatesRemote : public NotedRemote
{
public:
    using NotedRemote::NotedRemote;
    bool FlexibleTemplates() const override { return false; }
};

// Templates not flexible: the description is the message of its number in
// the data message's own folder (opened by path), in the custom "TEMPLATES"
// folder, else the numbered message of the message folder; a missing one
// names the data message, a description that is no canvas message notes a
// custom "TEMPLATES" folder.
TEST_F(TemplateDataRoadTest, WithoutFlexibleTemplatesTheDescriptionIsFoundByItsNumber)
{
    FixedTemplatesRemote remote(messageFolder);
    ScopedService<IRemoteControl> remoteService(&remote);
    LogCapture log;
    WriteTemplateData(1500, "\\\\By number\\\\");
    EXPECT_EQ(frame->OnReadMessageNumber(1500), 1);
    EXPECT_TRUE(window.errors.empty());
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"Old title", "By number"}));
    EXPECT_EQ(log.Count("Automation", "(FlexibleTemplates=0)"), 1u);

    // Opened by path: the description beside the data message.
    TempDir elsewhere;
    CWindow2D* readTitle = CanvasTitle();
    ASSERT_NE(readTitle, nullptr);
    readTitle->LegacyWindow().DLObject().SetWideText(QStringLiteral("Beside the data"));
    ASSERT_TRUE(document->SaveMessage(QString::fromStdString(elsewhere.file("00000500.orv"))));
    const QString data = QString::fromStdString(elsewhere.file("news.orv"));
    writeFile(data.toStdString(), vexlan::BuildTemplateDataFile("news", "00000500", "\\\\Beside\\\\", false));
    QString path = data;
    int32_t number = -1;
    EXPECT_EQ(frame->OpenMessageFile(path, number, CMainFrame::kPlainRead), 1);
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"Beside the data", "Beside"}));

    // A missing description, then one that is no canvas message.
    writeFile(MessageFile(1300).toStdString(), vexlan::BuildTemplateDataFile("00001300", "00000777", "\\x\\\\", false));
    window.errors.clear();
    EXPECT_EQ(frame->OnReadMessageNumber(1300), 0);
    ASSERT_EQ(window.errors.size(), 1u);
    EXPECT_TRUE(window.errors.front().endsWith(
        QStringLiteral("00000777.orv does not exist\n(Template Description Message for %1)").arg(MessageFile(1300))))
        << window.errors.front().toStdString();
    TempDir templates;
    writeFile(templates.file("00001300.orv"),
              vexlan::BuildTemplateDataFile("00001300", "00000777", "\\x\\\\", false));
    CPreferences& preferences = frame->Preferences();
    preferences.SetStoredAssetPath(AssetKind::Templates, QString::fromStdString(templates.path()));
    preferences.SetPathUsage(preferences.PathUsage() | (1u << static_cast<int>(AssetKind::Templates)));
    writeFile(MessageFile(1301).toStdString(), vexlan::BuildTemplateDataFile("00001301", "00001300", "\\x\\\\", false));
    window.errors.clear();
    EXPECT_EQ(frame->OnReadMessageNumber(1301), 0);
    ASSERT_EQ(window.errors.size(), 1u);
    EXPECT_EQ(window.errors.front(),
              QStringLiteral("%1 is not a template description message\n(Note: Custom path for \"Templates\" is "
                             "enabled in Preferences)")
                  .arg(QDir(QString::fromStdString(templates.path())).filePath(QStringLiteral("00001300.orv"))));
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"Beside the data", "Beside"})) << "the canvas stays";
}

// The R command through the main frame's remote port: it fills only the
// fields marked for the external update, once, and only the update the
// remote interface awaits.
TEST_F(TemplateDataRoadTest, TheExternalUpdateFillsTheMarkedFieldsOfTheMessageRead)
{
    NotedRemote remote(messageFolder);
    remote.enabled = true;
    ScopedService<IRemoteControl> remoteService(&remote);
    ASSERT_EQ(Send(msg::UWM_REMOTE_READ, 0, 0, std::make_unique<CReadRequest>("500", 1)), 1);
    const auto update = [&](const char16_t* text, int32_t fields) {
        intptr_t result = -1;
        EXPECT_TRUE(frame->ExternalUpdate(text, std::vector<int32_t>(static_cast<size_t>(fields), 1), 5000, &result));
        return result;
    };
    // Nothing awaited.
    EXPECT_EQ(update(u"42\\Live\\\\", 1), vexlan::kInvalidOperation);
    remote.awaiting = true;
    remote.pendingNumber = 42;
    struct Refusal
    {
        const char16_t* text;
        int32_t fields;
        int32_t code;
    };
    for (const Refusal& r : {Refusal{u"41\\Live\\\\", 1, vexlan::kBadUserId},
                             Refusal{u"\\Live\\\\", 1, vexlan::kBadUserId},
                             Refusal{u"42\\Live\\Extra\\\\", 1, vexlan::kWrongFieldCount},
                             Refusal{u"42\\Live\\\\", 2, vexlan::kWrongFieldCount},
                             // 2^64 + 42 does not fit 64 bits: it names no number, never 42.
                             Refusal{u"18446744073709551658\\Live\\\\", 1, vexlan::kBadUserId}}) {
        EXPECT_EQ(update(r.text, r.fields), r.code);
        EXPECT_EQ(remote.pendingNumber, 42) << "a corrected update can still complete";
    }
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"Old title", "Old subtitle"}));
    // Leading zeros name the same number; only the marked subtitle changes.
    EXPECT_EQ(update(u"00000042\\Live from the scene\\\\", 1), 0);
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"Old title", "Live from the scene"}));
    EXPECT_EQ(remote.pendingNumber, -1);
    EXPECT_EQ(update(u"42\\Again\\\\", 1), vexlan::kBadUserId);
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"Old title", "Live from the scene"}));
}

// The marked fields are filled in any update mode; only a read that waits
// for the update (mode 0) hears that it completed.
TEST_F(TemplateDataRoadTest, OnlyAReadThatWaitsHearsTheExternalUpdateCompleted)
{
    NotedRemote remote(messageFolder);
    remote.enabled = true;
    ScopedService<IRemoteControl> remoteService(&remote);
    ASSERT_EQ(Send(msg::UWM_REMOTE_READ, 0, 0, std::make_unique<CReadRequest>("500", 1)), 1);
    remote.awaiting = true;
    for (const int32_t mode : {1, 0}) {
        SCOPED_TRACE(mode);
        remote.updateMode = mode;
        remote.pendingNumber = 42;
        window.status.clear();
        const QString value = QStringLiteral("Live %1").arg(mode);
        intptr_t result = -1;
        EXPECT_TRUE(frame->ExternalUpdate((QStringLiteral("42\\") + value + QStringLiteral("\\\\")).toStdU16String(),
                                         std::vector<int32_t>{1}, 5000, &result));
        EXPECT_EQ(result, 0);
        EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"Old title", value.toStdString()}));
        const bool told = std::find(window.status.begin(), window.status.end(),
                                    QStringLiteral("External update completed.")) != window.status.end();
        EXPECT_EQ(told, mode == 0);
    }
}

} // namespace
} // namespace orvia::test

// ---- the template data message recorded again ----

namespace orvia::test {
namespace {

class TemplateDataRecordTest : public TemplateDataRoadTest
{
protected:
    // The main frame records template data messages, as the program installs it.
    void SetUp() override
    {
        TemplateDataRoadTest::SetUp();
        recorderService = std::make_unique<ScopedService<ITemplateDataRecorder>>(frame.get());
    }
    void TearDown() override
    {
        recorderService.reset();
        TemplateDataRoadTest::TearDown();
    }
    // Reads the numbered template data message into the canvas.
    void Read(int32_t number)
    {
        ASSERT_EQ(
            Send(msg::UWM_REMOTE_READ, 0, 0, std::make_unique<CReadRequest>(QString::number(number).toStdString(), 1)),
            1);
    }
    // The canvas's first text window (the title field).
    CWindow2D* CanvasTitle()
    {
        CPlayItem* item = Fb(1).GetCanvasSceneManager()->GetCurrentItem();
        CSceneGraph* scene = item ? item->GetScene() : nullptr;
        return scene ? dynamic_cast<CWindow2D*>(scene->GetNextTemplate(nullptr, false)) : nullptr;
    }

    std::unique_ptr<ScopedService<ITemplateDataRecorder>> recorderService;
};

TEST_F(TemplateDataRecordTest, TheAlternateRecordWritesTheTemplateDataMessageWithTheFieldsAsTheyStand)
{
    EXPECT_TRUE(document->GetTemplateName().isEmpty()) << "an ordinary message";
    WriteTemplateData(1234, "\\01 Hello\\02 World\\\\");
    Read(1234);
    EXPECT_EQ(document->GetTemplateName(), QStringLiteral("00000500"));
    ASSERT_NE(CanvasTitle(), nullptr);
    CanvasTitle()->LegacyWindow().DLObject().AddWideText(QStringLiteral(" again"));

    // The read named the document after the data message: the alternate record goes there.
    EXPECT_EQ(document->GetDisplayName(), MessageFile(1234));
    ASSERT_TRUE(document->Record(CTimelineDoc::kRecordAlternate));
    const std::string bytes = readFile(MessageFile(1234).toStdString());
    const std::optional<TemplateDataMessage> stored = ParseTemplateDataMessage(bytes);
    ASSERT_TRUE(stored.has_value()) << "still a template data message, not a whole message";
    EXPECT_EQ(stored->descriptionName, QStringLiteral("00000500"));

    // Read back: the fields hold what they held at the record.
    Read(500);
    EXPECT_TRUE(document->GetTemplateName().isEmpty()) << "the description itself is an ordinary message";
    EXPECT_EQ(document->GetDisplayName(), MessageFile(500)) << "Save goes to the message read";
    Read(1234);
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"01 Hello again", "02 World"}));
}

TEST_F(TemplateDataRecordTest, TheRecordKeepsTheTextOfA3DTemplateThatTakesRemoteUpdatesBesideTheTextWindows)
{
    WriteTemplateData(1236, "\\01 Hello\\02 World\\\\");
    Read(1236);
    CPlayItem* item = Fb(1).GetCanvasSceneManager()->GetCurrentItem();
    CSceneGraph* scene = item ? item->GetScene() : nullptr;
    ASSERT_NE(scene, nullptr);
    // A 3D template the remote interface fills, and one it does not.
    const auto addTemplate = [scene](const char* name, const char* text, int32_t remote) {
        auto* textTemplate = new C3DTemplate;
        auto* node = new CNode(textTemplate, scene, true);
        node->SetName(QString::fromLatin1(name));
        EXPECT_GE(scene->AddLink(node, nullptr, -1, true), 0);
        textTemplate->ReplaceText(QString::fromLatin1(text));
        textTemplate->SetUpdateWords(remote, 0, 0);
        return textTemplate;
    };
    C3DTemplate* headline = addTemplate("Headline", "Tonight\rat ten", 1);
    addTemplate("Sting", "Not sent", 0);
    headline->SetTemplateCollected(true);

    ASSERT_TRUE(document->Record(CTimelineDoc::kRecordAlternate));
    const std::optional<TemplateDataMessage> stored = ParseTemplateDataMessage(readFile(MessageFile(1236).toStdString()));
    ASSERT_TRUE(stored.has_value());
    // The windows' texts first, in node order, then the template's first line; the other template's field is empty.
    EXPECT_TRUE(stored->byteValues.startsWith("01 Hello\\02 World\\Tonight\\")) << stored->byteValues.constData();
    EXPECT_FALSE(stored->byteValues.contains("Not sent"));
    EXPECT_TRUE(headline->IsTemplateCollected()) << "the save leaves the collected marks as they were";
}

// A 3D model whose surface layer takes remote updates is a field of the
// template data message: the record carries the layer's picture file.
TEST_F(TemplateDataRecordTest, TheRecordCarriesTheFileOfAModelsLayerThatTakesRemoteUpdates)
{
    WriteTemplateData(1238, "\\01 Hello\\02 World\\\\");
    Read(1238);
    CPlayItem* item = Fb(1).GetCanvasSceneManager()->GetCurrentItem();
    CSceneGraph* scene = item ? item->GetScene() : nullptr;
    ASSERT_NE(scene, nullptr);
    TempDir folder;
    writeFile(folder.file("cube.mtl"), "newmtl red\nKd 0.9 0.1 0.1\n");
    writeFile(folder.file("cube.obj"), "mtllib cube.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\ng front\nusemtl red\nf 1 2 3\n");
    const std::string logo = folder.file("logo.png");
    writeFile(logo, "png");
    std::unique_ptr<C3DObjectPrimitive> loaded = LoadModelFile(QString::fromStdString(folder.file("cube.obj")), false, false);
    ASSERT_TRUE(loaded);
    C3DObjectPrimitive* model = loaded.get();
    auto* node = new CNode(loaded.release(), scene, true);
    node->SetName(QStringLiteral("Logo"));
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    MaterialLayer* layer = model->GetModel()->materials.front().get();
    layer->textureFile = QString::fromStdString(logo);
    ASSERT_TRUE(model->SetElementFlag(layer, 2));

    ASSERT_TRUE(document->Record(CTimelineDoc::kRecordAlternate));
    const std::optional<TemplateDataMessage> stored = ParseTemplateDataMessage(readFile(MessageFile(1238).toStdString()));
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(stored->byteValues.startsWith(QByteArray("01 Hello\\02 World\\") + QByteArray::fromStdString(logo)))
        << stored->byteValues.constData();
}

TEST_F(TemplateDataRecordTest, AFieldThatWouldForgeFieldsIsRefusedAndTheOperatorTold)
{
    WriteTemplateData(1240, "\\Plain\\Text\\\\");
    Read(1240);
    const std::string before = readFile(MessageFile(1240).toStdString());
    ASSERT_NE(CanvasTitle(), nullptr);
    CanvasTitle()->LegacyWindow().DLObject().AddWideText(QStringLiteral("\\9999\\X"));
    PromptCollector prompts;
    EXPECT_FALSE(document->SaveTemplateDataMessage());
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Template Data Message did not save properly"));
    EXPECT_EQ(readFile(MessageFile(1240).toStdString()), before) << "the stored message is untouched";
}

TEST_F(TemplateDataRecordTest, TheRecordDialogOffersTheTemplateDataTargetOnlyForATemplateDataMessage)
{
    struct Dialogs : IDocumentDialogs
    {
        RecordChoice ChooseRecordTarget(const RecordDialogSetup& setup) override
        {
            offered.push_back(setup);
            RecordChoice choice;
            choice.accepted = setup.IsEnabled(CTimelineDoc::kRecordTemplateData);
            choice.kind = CTimelineDoc::kRecordTemplateData;
            return choice;
        }
        std::vector<RecordDialogSetup> offered;
    } dialogs;
    ScopedService<IDocumentDialogs> dialogService(&dialogs);
    EXPECT_FALSE(document->Record(CTimelineDoc::kRecordDialog | CTimelineDoc::kRecordAlternate));
    ASSERT_EQ(dialogs.offered.size(), 1u);
    EXPECT_EQ(dialogs.offered[0].startKind, CTimelineDoc::kRecordMessageWithOptions);

    WriteTemplateData(1250, "\\Dialog\\Target\\\\");
    Read(1250);
    EXPECT_TRUE(document->Record(CTimelineDoc::kRecordDialog | CTimelineDoc::kRecordAlternate));
    ASSERT_EQ(dialogs.offered.size(), 2u);
    EXPECT_EQ(dialogs.offered[1].startKind, CTimelineDoc::kRecordTemplateData);
    EXPECT_TRUE(ParseTemplateDataMessage(readFile(MessageFile(1250).toStdString())).has_value());
}

} // namespace
} // namespace orvia::test

// ---- pages that mirror a message ----

namespace orvia::test {
namespace {

TEST(MirrorPage, TheMarkWithinTheFirst1024BytesNamesTheMessage)
{
    const std::string mark = "<!--//OrviaMirrorFile /m/00000042.orv//-->";
    const struct
    {
        const char* label;
        std::string page;
        std::optional<QString> path;
    } cases[] = {
        {"mark", "<html>" + mark + "</html>", QStringLiteral("/m/00000042.orv")},
        {"mark ending at byte 1024", std::string(1024 - mark.size(), ' ') + mark, QStringLiteral("/m/00000042.orv")},
        {"mark past byte 1024", std::string(1025 - mark.size(), ' ') + mark, std::nullopt},
        {"no end", "<!--//OrviaMirrorFile /m/00000042.orv", std::nullopt},
        {"empty path", "<!--//OrviaMirrorFile //-->", std::nullopt},
        {"no mark", "<html><body>News</body></html>", std::nullopt},
        {"UTF-8 path", "<!--//OrviaMirrorFile /m/Caf\xc3\xa9.orv//-->", QStringLiteral("/m/Caf\u00e9.orv")},
        // Bytes that are not UTF-8 name no file that could be opened.
        {"not UTF-8", "<!--//OrviaMirrorFile /m/Caf\xe9\x9a.orv//-->", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(MirroredMessagePath(c.page), c.path);
    }
}

} // namespace
} // namespace orvia::test
