// The root object through its dispatch interface: ids by name, the named
// properties, the text switches, the remote-control switches, reads of
// messages and the members that wait for later work.

#include "automation/AutomationWaits.h"
#include "automation/appproxies/ActiveCanvasProxyList.h"
#include "automation/ports/LegacyMessageTranslator.h"
#include "automation/ports/PlaylistTheme.h"
#include "automation/ports/RootObjectHost.h"
#include "automation/root/OrviaObject.h"
#include "core/preferences/Preferences.h"
#include "document/ports/MessageNumberBar.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/messaging/MessageReceiver.h"
#include "platform/messaging/Messaging.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/WordManager.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

using namespace orvia;
using namespace orvia::automation;

class FakeRootHost : public IRootObjectHost
{
public:
    CPreferences* MainWindowPreferences() override { return mainWindow ? &preferences : nullptr; }
    void SetStatusText(const QString& text) override { status = text; }
    void ToggleLogging() override { ++loggingToggles; }
    bool IsModalSuppressorOn() const override { return suppressor; }
    void EnableModalSuppressor(bool on) override { suppressor = on; }
    bool FlexibleTemplates() const override { return flexible; }
    void SetFlexibleTemplates(bool on) override { flexible = on; }
    bool EmbeddedCommands() const override { return embedded; }
    void SetEmbeddedCommands(bool on) override { embedded = on; }
    void SetTouchLiftoff(bool liftOff) override { this->liftOff = liftOff; }
    bool HasCanvasDocument() const override { return true; }
    bool IsAlphanumericMessaging() const override { return alphanumeric; }
    void SetMessageNumber(int32_t number) override { messageNumber = number; }
    void SetMessageDescription(const QString& text) override { description = text; }
    bool ReadCurrentMessage(bool openAs) override
    {
        ++reads;
        readOpenAs = openAs;
        return true;
    }
    void ReadNextMessage(bool previous) override { nextReads.push_back(previous); }
    void NameCanvas(const QString& name) override { canvasName = name; }
    bool ActiveCanvasFrameRate(float* rate) const override
    {
        if (!canvasView)
            return false;
        *rate = frameRate;
        return true;
    }
    bool OpenFile(const QString& path, bool openAs) override
    {
        opened.push_back({path, openAs});
        return path != QLatin1String("/missing.orv");
    }
    void PromptAndOpenFile() override { ++prompts; }
    bool CloseChildWindow(const QString& caption) override
    {
        closed.push_back(caption);
        return true;
    }
    QString ChooseFile(const FileChoice& choice) override
    {
        choices.push_back(choice);
        return QStringLiteral("/chosen.png");
    }
    bool RecordMessage(uint32_t options) override
    {
        records.push_back(options);
        return true;
    }
    bool SetRecordPathToMessage() override
    {
        ++recordPathsSet;
        return document;
    }
    bool RecordTemplateData() override
    {
        recorded.push_back(QStringLiteral("template data"));
        return templateData;
    }
    bool RecordTextSelection(int32_t mode) override
    {
        recorded.push_back(QStringLiteral("text %1").arg(mode));
        return textWindow;
    }
    bool ShowRecordDialog() override
    {
        recorded.push_back(QStringLiteral("dialog"));
        return true;
    }
    bool CurrentSceneEndFrame(int32_t* end) const override
    {
        if (sceneEnd < 0)
            return false;
        *end = sceneEnd;
        return true;
    }
    bool SaveCanvas(const QString& path, int32_t first, int32_t end) override
    {
        saves.push_back({path, first, end});
        return true;
    }
    bool ClearActiveCanvas(int32_t code) override
    {
        clears.push_back(code);
        return true;
    }
    // Open for the next `modalLooks` looks.
    bool IsModalDialogOpen() const override { return modalLooks > 0 && modalLooks-- > 0; }

    bool mainWindow = true;
    CPreferences preferences;
    QString status;
    int loggingToggles = 0;
    bool suppressor = false;
    bool flexible = true;
    bool embedded = false;
    std::optional<bool> liftOff;
    bool alphanumeric = false;
    std::optional<int32_t> messageNumber;
    QString description;
    int reads = 0;
    bool readOpenAs = false;
    std::vector<bool> nextReads;
    QString canvasName;
    bool canvasView = false;
    std::vector<std::pair<QString, bool>> opened;
    int prompts = 0;
    std::vector<QString> closed;
    std::vector<FileChoice> choices;
    float frameRate = 29.97f;
    mutable int modalLooks = 0;
    std::vector<uint32_t> records;
    int recordPathsSet = 0;
    bool document = true;
    bool templateData = false;
    bool textWindow = true;
    std::vector<QString> recorded;
    int32_t sceneEnd = -1;
    struct Save
    {
        QString path;
        int32_t first;
        int32_t end;
        bool operator==(const Save&) const = default;
    };
    std::vector<Save> saves;
    std::vector<int32_t> clears;
};

class OrviaObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = InstallService<IRootObjectHost>(&host);
        CWordManager::Enabled(false);
        CWordManager::DigitSubstitute(false);
        CPelmar2dCGWnd::M_bRightToLeft = false;
    }
    void TearDown() override
    {
        InstallService<IRootObjectHost>(m_previous);
        root->Release();
    }

    Variant Call(const char* name, uint16_t flags, std::vector<Variant> arguments = {})
    {
        Variant result;
        EXPECT_EQ(root->InvokeByName(QString::fromLatin1(name), flags, std::move(arguments), &result), S_OK) << name;
        return result;
    }
    Variant Get(const char* name, std::vector<Variant> arguments = {})
    {
        return Call(name, DISPATCH_PROPERTYGET, std::move(arguments));
    }
    void Put(const char* name, Variant value, std::vector<Variant> index = {})
    {
        index.push_back(std::move(value));
        Call(name, DISPATCH_PROPERTYPUT, std::move(index));
    }
    Variant Method(const char* name, std::vector<Variant> arguments = {})
    {
        return Call(name, DISPATCH_METHOD, std::move(arguments));
    }

    FakeRootHost host;
    COrviaObject* root = new COrviaObject;

private:
    IRootObjectHost* m_previous = nullptr;
};

Variant TextArg(const char* text) { return Variant::FromString(QString::fromLatin1(text)); }

TEST_F(OrviaObjectTest, MembersAreFoundByNameInMapOrder)
{
    std::vector<DISPID> ids;
    EXPECT_EQ(root->GetIDsOfNames({QStringLiteral("status"), QStringLiteral("Parameter"),
                                   QStringLiteral("CLIENTPROCESS"), QStringLiteral("Properties")},
                                  &ids),
              S_OK);
    EXPECT_EQ(ids, (std::vector<DISPID>{1, 141, 134, 87}));
    EXPECT_EQ(root->GetIDsOfNames({QStringLiteral("NoSuchMember")}, &ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(COrviaObject::Map().Members().size(), static_cast<size_t>(COrviaObject::kMemberCount));
}

TEST_F(OrviaObjectTest, NamedPropertiesIgnoreCase)
{
    host.suppressor = true;
    for (const char* name : {"DELFO.ModalSuppressor", "delfo.modalsuppressor", "DELFO.MODALSUPPRESSOR"}) {
        EXPECT_EQ(Method("GetProperty", {TextArg(name)}), Variant::FromI4(1)) << name;
        EXPECT_EQ(Get("Properties", {TextArg(name)}), Variant::FromI4(1)) << name;
    }
    EXPECT_EQ(Method("GetProperty", {TextArg("No.Such.Name")}), Variant());

    Method("SetProperty", {TextArg("delfo.modalsuppressor"), TextArg("0")});
    EXPECT_FALSE(host.suppressor);
    Put("Properties", Variant::FromI4(0), {TextArg("VL.FlexibleTemplates")});
    EXPECT_FALSE(host.flexible);
    EXPECT_EQ(Method("GetProperty", {TextArg("VL.FlexibleTemplates")}), Variant::FromI4(0));
    // A value that does not convert counts as 0; an empty name changes nothing.
    host.suppressor = true;
    Method("SetProperty", {TextArg("DELFO.ModalSuppressor"), TextArg("not a number")});
    EXPECT_FALSE(host.suppressor);
    host.suppressor = true;
    Method("SetProperty", {TextArg(""), Variant::FromI4(0)});
    EXPECT_TRUE(host.suppressor);
}

// The playlists' theme through the named properties: the five line-state
// colours, the font's name as text and its size as a number (a text that is
// no number is 0); the names need no application behind the root object.
TEST_F(OrviaObjectTest, PlaylistThemeNamesSetThePlaylistsTheme)
{
    struct Theme : IPlaylistTheme
    {
        void SetColour(PlaylistLineState state, int32_t colour) override
        {
            colours.emplace_back(static_cast<int32_t>(state), colour);
        }
        void SetFontName(const QString& name) override { fontName = name; }
        void SetFontSize(int32_t points) override { fontSize = points; }
        std::vector<std::pair<int32_t, int32_t>> colours;
        QString fontName;
        int32_t fontSize = -1;
    } theme;
    ScopedService<IPlaylistTheme> installed(&theme);
    ScopedService<IRootObjectHost> noApplication(nullptr);
    const char* names[] = {"Themes.Playlist.Clear", "themes.playlist.preroll", "Themes.Playlist.Cue",
                           "Themes.Playlist.Preview", "THEMES.PLAYLIST.AIR"};
    for (int32_t state = 0; state < 5; ++state)
        Method("SetProperty", {TextArg(names[state]), Variant::FromI4(0x100 + state)});
    EXPECT_EQ(theme.colours, (std::vector<std::pair<int32_t, int32_t>>{
                                 {0, 0x100}, {1, 0x101}, {2, 0x102}, {3, 0x103}, {4, 0x104}}));
    Method("SetProperty", {TextArg("Themes.Playlist.Font.Name"), TextArg("  Arial ")});
    EXPECT_EQ(theme.fontName, QStringLiteral("  Arial ")) << "the theme trims it";
    Method("SetProperty", {TextArg("Themes.Playlist.Font.Size"), TextArg("14")});
    EXPECT_EQ(theme.fontSize, 14);
    Method("SetProperty", {TextArg("Themes.Playlist.Font.Size"), TextArg("large")});
    EXPECT_EQ(theme.fontSize, 0);
    EXPECT_EQ(Method("GetProperty", {TextArg("Themes.Playlist.Air")}), Variant()) << "not readable";
}

TEST_F(OrviaObjectTest, DigitSubstitutionTurnsComplexScriptingOn)
{
    Put("DigitSubstitution", Variant::FromBool(true));
    EXPECT_EQ(Get("ComplexScripting"), Variant::FromBool(true));
    EXPECT_EQ(Get("DigitSubstitution"), Variant::FromBool(true));
    EXPECT_EQ(host.preferences.Get(PrefInt::DigitSubstitution), 1);
    EXPECT_EQ(host.preferences.Get(PrefInt::ComplexScripting), 1);

    Put("DigitSubstitution", Variant::FromBool(false));
    EXPECT_EQ(Get("ComplexScripting"), Variant::FromBool(true));

    Put("ComplexScripting", Variant::FromI4(0));
    host.preferences.Set(PrefInt::ComplexScripting, 0);
    Put("RTLMode", Variant::FromBool(true));
    EXPECT_EQ(Get("ComplexScripting"), Variant::FromBool(true));
    EXPECT_EQ(Get("RTLMode"), Variant::FromBool(true));
    EXPECT_EQ(host.preferences.Get(PrefInt::ComplexScripting), 0);

    // Without a main window the switches still change.
    host.mainWindow = false;
    Put("UnicodeOnly", Variant::FromI4(1));
    EXPECT_EQ(Get("UnicodeOnly"), Variant::FromBool(true));
    Put("UnicodeOnly", Variant::FromI4(0));
}

TEST_F(OrviaObjectTest, RemoteControlSwitches)
{
    Put("SupportEmbeddedCommands", Variant::FromI4(5));
    EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetDword(QStringLiteral("VLemulation"),
                                                  QStringLiteral("Support Embedded Commands"), 0),
              5u);
    EXPECT_EQ(Get("SupportEmbeddedCommands"), Variant::FromBool(true));

    Put("VLOrderScheme", Variant::FromI4(2));
    EXPECT_EQ(Get("VLOrderScheme"), Variant::FromI4(2));
    host.mainWindow = false;
    EXPECT_EQ(Get("VLOrderScheme"), Variant::FromI4(1));
    Put("VLOrderScheme", Variant::FromI4(3));
    host.mainWindow = true;
    EXPECT_EQ(Get("VLOrderScheme"), Variant::FromI4(2));
}

TEST_F(OrviaObjectTest, LoggingModeTogglesOnlyOnAChange)
{
    const bool on = Get("LoggingMode").Bool() != 0;
    Put("LoggingMode", Variant::FromBool(on));
    EXPECT_EQ(host.loggingToggles, 0);
    Put("LoggingMode", Variant::FromBool(!on));
    EXPECT_EQ(host.loggingToggles, 1);
}

TEST_F(OrviaObjectTest, ReadChoosesTheMessageByTheArgumentKind)
{
    struct Case
    {
        const char* what;
        std::vector<Variant> arguments;
        std::optional<int32_t> number;
        bool openAs;
    };
    const std::vector<Case> cases = {
        {"leading digits", {TextArg("12abc")}, 12, false},
        {"no digits", {TextArg("abc")}, 0, false},
        {"too large", {Variant::FromI4(123456789)}, 0, false},
        {"nothing", {}, std::nullopt, false},
        {"short", {Variant::FromI2(42)}, 42, false},
        {"real", {Variant::FromR8(41.6)}, 42, false},
        {"with options", {Variant::FromI4(7), Variant::FromBool(true)}, 7, true},
        {"blanks and sign", {TextArg("  -5")}, 0, false},
    };
    for (const Case& c : cases) {
        host.messageNumber.reset();
        const int reads = host.reads;
        Method("Read", c.arguments);
        EXPECT_EQ(host.messageNumber, c.number) << c.what;
        EXPECT_EQ(host.reads, reads + 1) << c.what;
        EXPECT_EQ(host.readOpenAs, c.openAs) << c.what;
    }

    host.alphanumeric = true;
    host.messageNumber.reset();
    Method("Read", {TextArg("Weather")});
    EXPECT_EQ(host.description, QStringLiteral("Weather"));
    EXPECT_FALSE(host.messageNumber.has_value());

    // A value that does not convert is the member's failure: nothing is read.
    const int reads = host.reads;
    Method("Read", {Variant::Null()});
    EXPECT_EQ(host.reads, reads);

    Method("ReadNext");
    Method("ReadPrev");
    EXPECT_EQ(host.nextReads, (std::vector<bool>{false, true}));
}

// Record and AltRecord record the active canvas's message (the second
// under its alternate name); CtrlRecord records what its file type names,
// letter case and blanks aside, once the record path names the current
// message; a type that names nothing, or a value that is no text, opens the
// record dialog; without a canvas document nothing is recorded.
TEST_F(OrviaObjectTest, RecordsFollowTheFileType)
{
    Method("Record");
    Method("AltRecord");
    EXPECT_EQ(host.records, (std::vector<uint32_t>{0, IRootObjectHost::kRecordAlternate}));

    struct Case
    {
        const char* what;
        Variant fileType;
        const char* recorded;
        bool answer;
    };
    Variant text = TextArg("AllText");
    const std::vector<Case> cases = {
        {"template data", TextArg("Template Data"), "template data", false},
        {"scene tree", TextArg("SceneTree"), "dialog", true},
        {"all text", TextArg("AllText"), "text 0", true},
        {"from the cursor", TextArg("to CURSOR"), "text 1", true},
        {"the current row", TextArg("Current Row"), "text 2", true},
        {"not quite the current row", TextArg("currentrows"), "dialog", true},
        {"template data before all text", TextArg("alltext templatedata"), "template data", false},
        {"a number", Variant::FromI4(3), "dialog", true},
        {"a reference to a text", Variant::FromByRef(&text), "dialog", true},
        {"nothing", Variant::Missing(), "dialog", true},
    };
    for (const Case& c : cases) {
        host.recorded.clear();
        EXPECT_EQ(Method("CtrlRecord", {c.fileType, TextArg("options")}), Variant::FromBool(c.answer)) << c.what;
        EXPECT_EQ(host.recorded, (std::vector<QString>{QString::fromLatin1(c.recorded)})) << c.what;
    }
    EXPECT_EQ(host.recordPathsSet, static_cast<int>(cases.size()));

    // A text record that found no text window says so.
    host.textWindow = false;
    EXPECT_EQ(Method("CtrlRecord", {TextArg("AllText")}), Variant::FromBool(false));
    host.document = false;
    host.recorded.clear();
    EXPECT_EQ(Method("CtrlRecord", {TextArg("AllText")}), Variant::FromBool(false));
    EXPECT_TRUE(host.recorded.empty());
}

// SaveAs saves to a text path (followed through a reference) and takes no
// other value; SaveAsRange saves the frames its integer bounds give within
// the current scene (0 to 99 here), as the record range first to one past
// the last, and needs a scene.
TEST_F(OrviaObjectTest, SavesTakeATextPathAndAFrameRange)
{
    using Save = FakeRootHost::Save;
    Variant path = TextArg("/out/a.orv");
    Method("SaveAs", {Variant::FromByRef(&path)});
    Method("SaveAs", {Variant::FromI4(7)});
    Method("SaveAs");
    EXPECT_EQ(host.saves, (std::vector<Save>{{QStringLiteral("/out/a.orv"), -1, -1}}));

    host.saves.clear();
    Method("SaveAsRange", {TextArg("/out/b.orv"), Variant::FromI4(10), Variant::FromI4(20)});
    EXPECT_TRUE(host.saves.empty()) << "no current scene, no save";

    host.sceneEnd = 99;
    struct Case
    {
        const char* what;
        Variant start;
        Variant end;
        int32_t first;
        int32_t pastLast;
    };
    Variant ten = Variant::FromI4(10);
    const std::vector<Case> cases = {
        {"end before start", Variant::FromI4(10), Variant::FromI4(5), 10, 11},
        {"end beyond the scene", Variant::FromI2(3), Variant::FromI4(500), 3, 100},
        {"text bounds", TextArg("10"), TextArg("20"), 0, 100},
        {"negative bounds", Variant::FromI4(-4), Variant::FromI4(-1), 0, 100},
        {"start beyond the scene", Variant::FromI4(400), Variant::Missing(), 99, 100},
        {"bounds by reference", Variant::FromByRef(&ten), Variant::FromI4(20), 10, 21},
        {"real bounds", Variant::FromR8(5.0), Variant::FromR8(6.0), 0, 100},
    };
    for (const Case& c : cases) {
        host.saves.clear();
        Method("SaveAsRange", {TextArg("/out/b.orv"), c.start, c.end});
        EXPECT_EQ(host.saves, (std::vector<Save>{{QStringLiteral("/out/b.orv"), c.first, c.pastLast}})) << c.what;
    }
    host.saves.clear();
    Method("SaveAsRange", {Variant::FromI4(1), Variant::FromI4(0), Variant::FromI4(5)});
    EXPECT_TRUE(host.saves.empty()) << "a path that is no text saves nothing";
}

TEST_F(OrviaObjectTest, StatusAndTouchMode)
{
    Put("Status", TextArg("On air"));
    EXPECT_EQ(host.status, QStringLiteral("On air"));
    Method("SetTouchMode", {Variant::FromBool(true)});
    EXPECT_EQ(host.liftOff, true);
}

TEST_F(OrviaObjectTest, MembersNotBuiltYetAnswerEmptyResults)
{
    EXPECT_EQ(Get("FrameBuffers"), Variant::FromI4(0));
    EXPECT_EQ(Get("FontBar"), Variant::FromDispatch(nullptr));
    EXPECT_EQ(Method("GetComponents", {Variant::FromI4(3)}), Variant::FromString(QString()));
    EXPECT_EQ(Method("FrameBufferPlaying", {Variant::FromI4(1)}), Variant::FromBool(false));
    Variant result;
    EXPECT_EQ(root->InvokeByName(QStringLiteral("FrameBuffers"), DISPATCH_PROPERTYPUT, {Variant::FromI4(1)}, &result),
              DISP_E_MEMBERNOTFOUND);
}

// ReadVaranox needs the active canvas view: without one (no canvas list, or
// one that points at no view) the translator is not asked, nothing is
// cleared and the answer is FALSE.
TEST_F(OrviaObjectTest, ReadVaranoxWithoutACanvasViewReadsNothing)
{
    struct CountingTranslator : ILegacyMessageTranslator
    {
        void ReadMessage(IActiveCanvasView&, const QString&, const QString&) override { ++reads; }
        int reads = 0;
    } translator;
    ScopedService<ILegacyMessageTranslator> installed(&translator);
    const std::vector<Variant> arguments = {Variant::FromString(QStringLiteral("MSG")),
                                            Variant::FromString(QStringLiteral("/fonts"))};
    ScopedService<CActiveCanvasProxyList> noList(nullptr);
    EXPECT_EQ(Method("ReadVaranox", arguments), Variant::FromBool(false));
    CActiveCanvasProxyList withoutView;
    ScopedService<CActiveCanvasProxyList> list(&withoutView);
    EXPECT_EQ(Method("ReadVaranox", arguments), Variant::FromBool(false));
    EXPECT_EQ(translator.reads, 0);
    EXPECT_TRUE(host.clears.empty());
}

// Open: a path opens by its kind (the open-as argument converted to a
// boolean), an empty one shows the Open dialog; what does not open, an asset
// link among it, is the script error 0xA104 (which the frame hands to a
// running script and otherwise swallows, as it does a conversion error).
TEST_F(OrviaObjectTest, OpenOpensAPathOrShowsTheDialog)
{
    const struct
    {
        const char* path;
        Variant openAs;
        std::vector<std::pair<QString, bool>> opened;
        int prompts;
        size_t errors;
    } cases[] = {
        {"/shows/weather.orv", Variant::Missing(), {{QStringLiteral("/shows/weather.orv"), false}}, 0, 0},
        {"/shows/weather.orv", Variant::FromI4(1), {{QStringLiteral("/shows/weather.orv"), true}}, 0, 0},
        {"/shows/weather.orv", Variant::FromString(QStringLiteral("True")), {{QStringLiteral("/shows/weather.orv"), true}}, 0, 0},
        {"", Variant::Missing(), {}, 1, 0},
        {"/missing.orv", Variant::Missing(), {{QStringLiteral("/missing.orv"), false}}, 0, 1},
        {"GUID://{1234}", Variant::Missing(), {}, 0, 1},
        {"/shows/weather.orv", Variant::FromString(QStringLiteral("maybe")), {}, 0, 1}, // no boolean
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path);
        host.opened.clear();
        host.prompts = 0;
        test::LogCapture log;
        Method("Open", {TextArg(row.path), row.openAs});
        EXPECT_EQ(host.opened, row.opened);
        EXPECT_EQ(host.prompts, row.prompts);
        EXPECT_EQ(log.Count("KOVA", "\"COrviaObject::Open\" caught exception"), row.errors);
    }
}

// FileSelect: the filter entry from a text's parentheses (blanks removed),
// all files for any other value, none for a text without both; the
// starting folder from the last "folder=" option, in small letters.
TEST_F(OrviaObjectTest, FileSelectOffersTheFilterAndFolderItIsGiven)
{
    const struct
    {
        Variant filter;
        Variant options;
        QString text;
        QString pattern;
        QString folder;
    } cases[] = {
        {TextArg("Images (*.bmp; *.png)"), TextArg("Folder=/Data/Stills"), QStringLiteral("Images (*.bmp; *.png)"),
         QStringLiteral("*.bmp;*.png"), QStringLiteral("/data/stills")},
        {Variant::Missing(), Variant::Missing(), QStringLiteral("All Files (*.*)"), QStringLiteral("*.*"), QString()},
        {TextArg("Images"), Variant::FromArray({TextArg("folder=/a"), TextArg("x"), TextArg("FOLDER=/B")}), QString(),
         QString(), QStringLiteral("/b")},
        {Variant::FromI4(3), Variant::FromI4(7), QStringLiteral("All Files (*.*)"), QStringLiteral("*.*"), QString()},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text.toStdString() + " " + row.folder.toStdString());
        host.choices.clear();
        EXPECT_EQ(Method("FileSelect", {row.filter, row.options}).String(), QStringLiteral("/chosen.png"));
        ASSERT_EQ(host.choices.size(), 1u);
        EXPECT_EQ(host.choices[0].title, QStringLiteral("Select File"));
        EXPECT_EQ(host.choices[0].filterText, row.text);
        EXPECT_EQ(host.choices[0].pattern, row.pattern);
        EXPECT_EQ(host.choices[0].folder, row.folder);
    }
    // A ")" before the "(": refused, no dialog.
    host.choices.clear();
    EXPECT_EQ(Method("FileSelect", {TextArg("Images )*.png(")}).String(), QString());
    EXPECT_TRUE(host.choices.empty());
}

// CloseWindow hands the caption to the main window's child-window area as
// it came, entry-logged under its own name.
TEST_F(OrviaObjectTest, CloseWindowClosesByTitle)
{
    test::LogCapture log;
    Method("CloseWindow", {TextArg("Scene Tree")});
    EXPECT_EQ(host.closed, std::vector<QString>{QStringLiteral("Scene Tree")});
    EXPECT_EQ(log.Count("KOVA", "COrviaObject::CloseWindowViaDispatch("), 1u);
}

// Wait keeps this thread's messages flowing (a message posted before it is
// handled inside it) for each of its forms, and does nothing without an
// active canvas view.
TEST_F(OrviaObjectTest, WaitServesMessagesWhileItWaits)
{
    const struct
    {
        const char* what;
        bool view;
        int16_t frames;
        int modalLooks;
        bool served;
    } cases[] = {
        {"no canvas view", false, 3, 0, false},
        {"until idle", true, 0, 0, true},
        {"three frames", true, 3, 0, true},
        {"while a modal dialog is open", true, -1, 3, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        host.canvasView = row.view;
        host.modalLooks = row.modalLooks;
        int served = 0;
        MessageReceiver receiver([&](uint32_t, uintptr_t, intptr_t, std::unique_ptr<MessagePayload>) -> intptr_t {
            ++served;
            return 0;
        });
        ASSERT_TRUE(PostMessage(receiver.Ref(), 1));
        Method("Wait", {Variant::FromI2(row.frames)});
        EXPECT_EQ(served, row.served ? 1 : 0);
        EXPECT_EQ(host.modalLooks, 0) << "the modal wait looked until the dialog closed";
        PumpMessages();
    }
}

// A long wait ends at its next step once the script was stopped or the
// application quits: the member's frame catches the error (and would hand it
// to a running script).
TEST_F(OrviaObjectTest, AStoppedScriptOrAQuitEndsAWait)
{
    host.canvasView = true;
    const struct
    {
        const char* what;
        void (*set)(bool);
    } cases[] = {
        {"script stopped", &SetScriptAbort},
        {"application quits", &SetAutomationShutdown},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        test::LogCapture log;
        row.set(true);
        Method("Wait", {Variant::FromI2(3000)}); // 100 s unless it ends
        row.set(false);
        EXPECT_EQ(log.Count("KOVA", "\"COrviaObject::Wait\" caught exception"), 1u);
    }
}

// The remote interface's socket-closed message queued on this thread ends a
// Wait (its frame catches "Socket shutting down") and every nested wait;
// the message stays queued for its receiver, and once it has run, waits
// wait again.
TEST_F(OrviaObjectTest, TheRemoteSocketsCloseEndsAWaitAndStaysQueued)
{
    host.canvasView = true;
    int served = 0;
    MessageReceiver mainFrame([&](uint32_t message, uintptr_t, intptr_t, std::unique_ptr<MessagePayload>) -> intptr_t {
        served += message == msg::UWM_SOCKET_CLOSED ? 1 : 0;
        return 0;
    });
    ASSERT_TRUE(PostMessage(mainFrame.Ref(), msg::UWM_SOCKET_CLOSED));
    {
        test::LogCapture log;
        Method("Wait", {Variant::FromI2(3000)}); // 100 s unless it ends
        EXPECT_EQ(log.Count("KOVA", "\"COrviaObject::Wait\" caught exception"), 1u);
    }
    const auto raised = [](const std::function<void()>& wait) -> QString {
        try {
            wait();
        } catch (const CDispatchException& e) {
            EXPECT_EQ(e.Code(), eorvErrInvalidItem);
            return e.Text();
        }
        return {};
    };
    EXPECT_EQ(raised(&PumpAutomationMessages), QStringLiteral("Socket shutting down"));
    EXPECT_EQ(raised([] { WaitForAutomation([] { return false; }, 1); }), QStringLiteral("Socket shutting down"));
    EXPECT_EQ(served, 0) << "the waits only looked";
    PumpMessages();
    EXPECT_EQ(served, 1);
    EXPECT_EQ(raised(&PumpAutomationMessages), QString());
    EXPECT_EQ(raised([] { WaitForAutomation([] { return true; }, 1); }), QString());
}

TEST(OrviaObjectContextTest, CreatorNamesItself)
{
    auto* root = new COrviaObject;
    EXPECT_EQ(root->GetContext(), QStringLiteral("::"));
    root->SetContext(QStringLiteral("  MyPlugin "));
    EXPECT_EQ(root->GetContext(), QStringLiteral("MyPlugin::"));
    root->SetContext(QStringLiteral("Other::"));
    EXPECT_EQ(root->GetContext(), QStringLiteral("Other::"));
    root->Release();
}

// Messages by name: the bar's name without ".orv", a new number or name,
// and the bar's steps, only while naming is on and a main window exists.
TEST_F(OrviaObjectTest, AlphanumericMessagesFollowTheBar)
{
    class Bar : public IMessageNumberBar
    {
    public:
        void SetText(const QString&) override {}
        QString GetMessagePath() const override { return QStringLiteral("/messages/") + names[at] + ".orv"; }
        bool NextFile(int32_t step) override
        {
            at = (at + step + 3) % 3;
            return true;
        }
        bool PreviousFile(int32_t count) override { return NextFile(-count); }
        const char* names[3] = {"Weather", "Sports", "News"};
        int at = 0;
    } bar;
    ScopedService<IMessageNumberBar> installed(&bar);

    EXPECT_EQ(Get("AlphanumericMessage"), Variant()) << "naming is off";
    Method("NextAlphanumericMessage");
    EXPECT_EQ(bar.at, 0);
    EXPECT_EQ(Get("UseAlphanumericMessaging"), Variant::FromBool(false));

    host.alphanumeric = true;
    EXPECT_EQ(Get("UseAlphanumericMessaging"), Variant::FromBool(true));
    EXPECT_EQ(Get("AlphanumericMessage"), TextArg("Weather"));
    Method("NextAlphanumericMessage");
    EXPECT_EQ(host.description, QStringLiteral("Sports"));
    Method("PrevAlphanumericMessage");
    Method("PrevAlphanumericMessage");
    EXPECT_EQ(host.description, QStringLiteral("News"));

    Variant name = TextArg("Traffic");
    Put("AlphanumericMessage", Variant::FromTypedByRef(&name));
    EXPECT_EQ(host.description, QStringLiteral("Traffic"));
    Put("AlphanumericMessage", Variant::FromI4(12));
    EXPECT_EQ(host.messageNumber, 12);

    host.mainWindow = false;
    EXPECT_EQ(Get("AlphanumericMessage"), Variant());
}

} // namespace
