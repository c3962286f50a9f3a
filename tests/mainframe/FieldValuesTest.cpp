// Field values by the kind of their field, from the remote commands that
// carry them: read-and-play field data (V 5), template data messages (W,
// then a read) and the field string itself. Text windows take their text
// (with embedded commands when the interface supports them), 2D images a
// picture from the "Images" folder, media, 3D and plug-in objects are
// refused with the protocol's codes (their objects are not built).

#include "mainframe/RemoteCommandsFixture.h"

#include "mainframe/HeadlessCanvasView.h"
#include "mainframe/ports/ObjectMediaUpdates.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "mainframe/ports/FontKeys.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "objects2d/ImageRegistration.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "remote/VLErrors.h"
#include "render/MissingImageList.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/LogCapture.h"
#include "support/scene/SceneTestSupport.h"
#include "text/engine2d/EngineGlobals.h"
#include "text/engine2d/WordManager.h"
#include "text/window/Window2D.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

class FieldValuesTest : public RemoteCommandsTest
{
protected:
    void SetUp() override
    {
        RemoteCommandsTest::SetUp();
        CWindow2D::RegisterKinds();
        RegisterImagePrimitive();
        if (!Fb(1).GetCanvasSceneManager()->GetCurrentItem())
            Fb(1).AddSceneToPlayMap(true, 0, true);
        // Reads stay on the canvas, where the fields are looked at.
        frame->Preferences().Set(PrefInt::AutoPlayOnRead, 1);
        remote = std::make_unique<ProcessorRemoteControl>(messageFolder, processor, connection);
        // Remote field data arrives through an enabled interface.
        remote->enabled = true;
        remoteService = std::make_unique<ScopedService<IRemoteControl>>(remote.get());
        imagesFolder = frame->GetAssetDirectory(QStringLiteral("IMAGES"));
        QDir().mkpath(imagesFolder);
    }
    void TearDown() override
    {
        remoteService.reset();
        RemoteCommandsTest::TearDown();
    }

    CNode* Add(CPrimitive* primitive, const char* name)
    {
        auto* node = new CNode(primitive, Fb(1).GetScene(), true);
        node->SetName(QString::fromLatin1(name));
        EXPECT_GE(Fb(1).GetScene()->AddLink(node, nullptr, -1, true), 0);
        return node;
    }
    // Saves the canvas as message `number` and empties it.
    void Save(int32_t number)
    {
        SaveNumberedMessage(number);
        Fb(1).GetCanvasSceneManager()->DeleteItems(false, nullptr);
    }
    std::vector<std::string> CanvasTexts()
    {
        CPlayItem* item = Fb(1).GetCanvasSceneManager()->GetCurrentItem();
        return TextWindowTexts(item ? item->GetScene() : nullptr);
    }
    bool Coloured(const QString& text) const
    {
        for (const auto& [shown, colour] : window.coloured)
            if (shown == text && colour == 0xC000)
                return true;
        return false;
    }

    std::unique_ptr<ProcessorRemoteControl> remote;
    std::unique_ptr<ScopedService<IRemoteControl>> remoteService;
    QString imagesFolder;
};

// Every value after the display flag fills a field, in field order; two
// backslashes keep a field.
TEST_F(FieldValuesTest, ReadAndPlayFieldDataFillsTheFieldsInOrder)
{
    AddTextWindow(*Fb(1).GetScene(), "Home", "Home");
    AddTextWindow(*Fb(1).GetScene(), "Away", "Away");
    AddTextWindow(*Fb(1).GetScene(), "Score", "0 : 0");
    Save(42);
    EXPECT_EQ(Feed("V\\5\\3\\1\\1\\42\\1\\Lions\\\\3 : 1\\\\\r"), "*\r\n" + WithChecksum("*V\\3\\\\"));
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"Lions", "Away", "3 : 1"}));
}

// An image field's file is looked for in the "Images" folder; a missing or
// unreadable file is reported as the template data's error and the text
// field beside it is filled all the same.
TEST_F(FieldValuesTest, ImageFieldsOfTemplateDataReportTheirFiles)
{
    AddTextWindow(*Fb(1).GetScene(), "Title", "Title");
    Add(new C2DObjectPrimitive(), "Logo");
    Save(500);
    writeFile(QDir(imagesFolder).filePath(QStringLiteral("broken.png")).toStdString(), "not a picture");
    const struct
    {
        const char* write;
        const char* title;
        const char* error;
        const char* missing;
    } cases[] = {
        {"W\\1234\\500\\Home\\[missing.png]\\\\\r", "Home", "Template Data Error: Bitmap file was not found",
         "missing.png"},
        {"W\\1234\\500\\Away\\broken.png\\\\\r", "Away", "Template Data Error: Bitmap creation failed", "broken.png"},
        {"W\\1234\\500\\Both\\-\\\\\r", "Both", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        window.coloured.clear();
        orvia::ServiceOrDefault<CMissingImageList>().Clear();
        ASSERT_EQ(Feed(c.write), "*\r\n");
        ASSERT_EQ(Feed("Y\\1234\xF8\\\\\r"), "*\r\n");
        EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{c.title}));
        if (c.error) {
            EXPECT_TRUE(Coloured(QString::fromLatin1(c.error)));
            EXPECT_TRUE(orvia::ServiceOrDefault<CMissingImageList>().Names().contains(QString::fromLatin1(c.missing)));
        } else {
            EXPECT_TRUE(window.coloured.empty());
        }
    }
}

// With "Support Embedded Commands" on, a TAB and a bracket command act on
// the window and are not typed; a background command's backslashes belong
// to its file name. Off, they are typed.
TEST_F(FieldValuesTest, EmbeddedCommandsActOnTheWindowOnlyWhenSupported)
{
    AddTextWindow(*Fb(1).GetScene(), "Title", "Title");
    AddTextWindow(*Fb(1).GetScene(), "Score", "0 : 0");
    Save(42);
    LogCapture log;
    processor.SetEmbeddedCommands(true);
    EXPECT_EQ(Feed("V\\5\\3\\1\\1\\42\\1\\Li\t[c3]ons\t[bC:\\pics\\x.png]\\3 : 1\\\\\r"),
              "*\r\n" + WithChecksum("*V\\3\\\\"));
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"Lions", "3 : 1"}));
    // The background file is not there: the window keeps no background.
    EXPECT_TRUE(orvia::ServiceOrDefault<CMissingImageList>().Names().contains(QStringLiteral("C:\\pics\\x.png")));

    processor.SetEmbeddedCommands(false);
    EXPECT_EQ(Feed("V\\5\\3\\1\\1\\42\\1\\Li\t[c3]ons\\3 : 2\\\\\r"), "*\r\n" + WithChecksum("*V\\3\\\\"));
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"Li\t[c3]ons", "3 : 2"}));
}

// Media, 3D objects and 3D templates take their values in turn (a line feed
// also ends theirs); none is built to act on them: media answers 0x41D4, a
// texture 0x41D3 when its file is missing, else 0x41D4; the last failure is
// the update's answer.
TEST_F(FieldValuesTest, ObjectFieldsTakeTheirValuesAndAnswerTheirCodes)
{
    AddTextWindow(*Fb(1).GetScene(), "Title", "Title");
    Add(new TestPrimitive(ptype::Media), "Clip");
    Add(new TestPrimitive(ptype::WavefrontObject), "Model");
    Add(new TestPrimitive(ptype::Template3D), "Banner");
    writeFile(QDir(imagesFolder).filePath(QStringLiteral("wood.png")).toStdString(), "x");
    const struct
    {
        const char16_t* values;
        int32_t result;
        const char* title;
        const char* logged;
    } cases[] = {
        {u"A\\clip.mov\\ stone.png \\Text\\\\", vexlan::kBitmapNotFound, "A",
         "Texture Update FAILED to 'Model' : stone.png was not found"},
        {u"B\\clip.mov\nwood.png\\\\", vexlan::kBadFieldNumber, "B", "wood.png is not applied"},
        {u"C\\\\", 0, "C", nullptr},
        {u"D\\\\\\Banner text\\\\", 0, "D", "no 3D template takes the text \"Banner text\""},
    };
    for (const auto& c : cases) {
        const QString values = QString::fromUtf16(c.values);
        SCOPED_TRACE(values.toStdString());
        LogCapture log;
        frame->ParseRemoteFields(QStringLiteral("/messages/00000042.orv"), 0, false);
        EXPECT_EQ(frame->UpdateTemplateFieldsW(values, CMainFrame::kFillAll), c.result);
        EXPECT_EQ(TextWindowTexts(Fb(1).GetScene()), (std::vector<std::string>{c.title}));
        if (c.logged) {
            EXPECT_EQ(log.Count("Automation", c.logged), 1u);
        }
    }
}

// The canvas view (movies) and the subsystems of 3D templates and textured
// objects, as they take their values.
class NotedMediaUpdates : public IObjectMediaUpdates, public CHeadlessCanvasView
{
public:
    int32_t UpdateMovie(CPrimitive& object, const QString& file) override { return Note(object, "movie", file); }
    int32_t SetTemplateText(CPrimitive& object, const QString& text) override { return Note(object, "text", text); }
    int32_t UpdateTexture(CPrimitive& object, const QString& file) override { return Note(object, "texture", file); }
    int32_t Note(CPrimitive& object, const char* what, const QString& value)
    {
        const CNode* node = object.GetOwnerNode();
        calls.push_back((node ? node->GetNodeName() : QString()) + QLatin1Char(' ') + QLatin1String(what) +
                        QLatin1Char(' ') + value);
        return answer;
    }
    std::vector<QString> calls;
    int32_t answer = 0;
};

// With the subsystems there, field data and the U command hand media,
// textures and 3D templates their values (a texture found in its folder
// first) and answer what the subsystem answers.
TEST_F(FieldValuesTest, MediaTexturesAndTemplatesGoToTheirSubsystems)
{
    NotedMediaUpdates updates;
    ScopedService<IObjectMediaUpdates> updatesService(&updates);
    // The canvas view takes the movie.
    ScopedService<ICanvasView> viewService(&updates);
    AddTextWindow(*Fb(1).GetScene(), "Title", "Title");
    Add(new TestPrimitive(ptype::Media), "Clip");
    Add(new TestPrimitive(ptype::WavefrontObject), "Model");
    Add(new TestPrimitive(ptype::Template3D), "Banner");
    const QString wood = QDir(imagesFolder).filePath(QStringLiteral("wood.png"));
    writeFile(wood.toStdString(), "x");
    frame->ParseRemoteFields(QStringLiteral("/messages/00000042.orv"), 0, false);
    EXPECT_EQ(frame->UpdateTemplateFieldsW(QStringLiteral("A\\clip.mov\\wood.png\\Banner text\\\\"), CMainFrame::kFillAll), 0);
    EXPECT_EQ(updates.calls, (std::vector<QString>{QStringLiteral("Clip movie clip.mov"),
                                                   QStringLiteral("Model texture ") + wood,
                                                   QStringLiteral("Banner text Banner text")}));
    updates.answer = vexlan::kBadFieldNumber;
    EXPECT_EQ(frame->UpdateTemplateFieldsW(QStringLiteral("B\\other.mov\\\\"), CMainFrame::kFillAll),
              vexlan::kBadFieldNumber);
}

// One field string as an operator would type it, over two text windows, an
// image, a 3D template and a movie: the values go to the fields in order,
// an empty value keeps its field, a backslash before the end (or a carriage
// return) ends the update, and mode 1 passes unmarked windows by.
TEST_F(FieldValuesTest, AFieldStringFillsTheFieldsInOrder)
{
    NotedMediaUpdates updates;
    ScopedService<IObjectMediaUpdates> updatesService(&updates);
    ScopedService<ICanvasView> viewService(&updates);
    CWindow2D* first = AddTextWindow(*Fb(1).GetScene(), "First", "One");
    CWindow2D* second = AddTextWindow(*Fb(1).GetScene(), "Second", "Two");
    auto* image = new C2DObjectPrimitive();
    Add(image, "Logo");
    Add(new TestPrimitive(ptype::Template3D), "Banner");
    Add(new TestPrimitive(ptype::Media), "Clip");
    ASSERT_TRUE(WritePng(QDir(imagesFolder).filePath(QStringLiteral("logo.png")).toStdString(), Image(4, 4)));
    const struct
    {
        const char16_t* values;
        int32_t mode;
        std::vector<std::string> texts;
        std::vector<QString> calls;
        int32_t result;
    } cases[] = {
        {u"A\\B", CMainFrame::kFillAll, {"A", "B"}, {}, 0},
        {u"\\B", CMainFrame::kFillAll, {"One", "B"}, {}, 0},
        {u"A\\\\C", CMainFrame::kFillAll, {"A", "Two"}, {}, vexlan::kBitmapNotFound},
        {u"A\\\\", CMainFrame::kFillAll, {"A", "Two"}, {}, 0},
        {u"A\\\\\rB\\C", CMainFrame::kFillAll, {"A", "Two"}, {}, 0},
        {u"A\\B\\[logo.png]\\News\\clip.mov", CMainFrame::kFillAll, {"A", "B"},
         {QStringLiteral("Banner text News"), QStringLiteral("Clip movie clip.mov")}, 0},
        // Only Second is marked: it takes the first value.
        {u"X\\\\", CMainFrame::kFillMarked, {"One", "X"}, {}, 0},
    };
    second->SetUpdateWords(0, 1, 0);
    for (const auto& c : cases) {
        const QString values = QString::fromUtf16(c.values);
        SCOPED_TRACE(values.toStdString());
        first->LegacyWindow().DLObject().SetWideText(QStringLiteral("One"));
        second->LegacyWindow().DLObject().SetWideText(QStringLiteral("Two"));
        updates.calls.clear();
        frame->ParseRemoteFields(QStringLiteral("/messages/00000042.orv"), 0, false);
        EXPECT_EQ(frame->UpdateTemplateFieldsW(values, c.mode), c.result);
        EXPECT_EQ(TextWindowTexts(Fb(1).GetScene()), c.texts);
        EXPECT_EQ(updates.calls, c.calls);
    }
    EXPECT_TRUE(image->GetPathAndFile().endsWith(QStringLiteral("logo.png")));
}

// A texture value is trimmed and looked for in "Movies" when it names a movie.
TEST_F(FieldValuesTest, ATextureMovieIsLookedForInTheMoviesFolder)
{
    NotedMediaUpdates updates;
    ScopedService<IObjectMediaUpdates> updatesService(&updates);
    Add(new TestPrimitive(ptype::WavefrontObject), "Model");
    const QString movies = frame->GetAssetDirectory(QStringLiteral("MOVIES"));
    QDir().mkpath(movies);
    writeFile(QDir(movies).filePath(QStringLiteral("x.mov")).toStdString(), "x");
    frame->ParseRemoteFields(QStringLiteral("/messages/00000042.orv"), 0, false);
    EXPECT_EQ(frame->UpdateTemplateFieldsW(QStringLiteral(" x.mov "), CMainFrame::kFillAll), 0);
    EXPECT_EQ(updates.calls, std::vector<QString>{QStringLiteral("Model texture ") + QDir(movies).filePath(QStringLiteral("x.mov"))});
}

// A text window's auto-erase off keeps its text for a value of one space.
TEST_F(FieldValuesTest, AWindowWithoutAutoEraseKeepsItsTextForASpace)
{
    CWindow2D* window = AddTextWindow(*Fb(1).GetScene(), "Field", "");
    tagTemplate0 settings{};
    const QString kept = QStringLiteral("Kept");
    ASSERT_NE(window->LegacyWindow().DLObject().AddLegacy2D(&settings, &kept), nullptr);
    frame->ParseRemoteFields(QStringLiteral("/messages/00000042.orv"), 0, false);
    EXPECT_EQ(frame->UpdateTemplateFieldsW(QStringLiteral(" \\\\"), CMainFrame::kFillAll), 0);
    CLegacyRowBased* field = window->LegacyWindow().DisplayData().ElementList().GetTextRegionPtr(1);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetUnicodeText(), kept);
}

// The font browser as the embedded font keys ask it for records.
class NotedFontKeys : public IFontKeys
{
public:
    intptr_t ApplyFontKey(const QString& name) override
    {
        applied.push_back(name);
        return 1;
    }
    intptr_t GetFontKeyRecord(const QString& name, LogFontA*, EFFPAR*) override
    {
        asked.push_back(name);
        return 1;
    }
    std::vector<QString> applied;
    std::vector<QString> asked;
};

// With embedded commands on, a TAB and a bracket set or remove the window's
// background and apply colour and font keys to what is typed after them;
// the key bytes of single-byte text do so too (207 first shifts the font
// keys to 11 and up). Off, the commands are typed.
TEST_F(FieldValuesTest, EmbeddedCommandsSetTheBackgroundAndTheKeys)
{
    NotedFontKeys browser;
    ScopedService<IFontKeys> browserService(&browser);
    CWindow2D* window = AddTextWindow(*Fb(1).GetScene(), "Title", "Title");
    // "[b" and the file's name: "bg.png".
    ASSERT_TRUE(WritePng(QDir(imagesFolder).filePath(QStringLiteral("bg.png")).toStdString(), Image(4, 4)));
    processor.SetEmbeddedCommands(true);
    frame->ParseRemoteFields(QStringLiteral("/messages/00000042.orv"), 0, false);

    EXPECT_EQ(frame->UpdateTemplateFieldsW(QStringLiteral("A\t[bbg.png]B"), CMainFrame::kFillAll), 0);
    EXPECT_EQ(TextWindowTexts(Fb(1).GetScene()), std::vector<std::string>{"AB"});
    auto* background = dynamic_cast<C2DObjectPrimitive*>(window->GetBackgroundPrimitive());
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->GetPathAndFile().endsWith(QStringLiteral("bg.png")));
    EXPECT_EQ(frame->UpdateTemplateFieldsW(QStringLiteral("C\t[b-]"), CMainFrame::kFillAll), 0);
    EXPECT_FALSE(background->GetVisibleFlag());

    EFFPAR keyed = window->LegacyWindow().DefaultEffects();
    ASSERT_TRUE(EFFPAR::SetToPaletteEntry(&keyed, 2, &frame->GetPalettes()));
    EXPECT_EQ(frame->UpdateTemplateFieldsW(QStringLiteral("Li\t[c3]ons\t[f12]!"), CMainFrame::kFillAll), 0);
    EXPECT_EQ(TextWindowTexts(Fb(1).GetScene()), std::vector<std::string>{"Lions!"});
    EXPECT_EQ(window->LegacyWindow().DLObject().CurrentEffects().FaceColorWithAlpha(), keyed.FaceColorWithAlpha());
    EXPECT_EQ(browser.asked, std::vector<QString>{QStringLiteral("Alt + Shift + 2")});

    browser.asked.clear();
    EXPECT_EQ(frame->UpdateTemplateFields(QByteArray("a\xA1" "b\xCF\xA1" "c"), CMainFrame::kFillAll), 0);
    EXPECT_EQ(TextWindowTexts(Fb(1).GetScene()), std::vector<std::string>{"abc"});
    EXPECT_EQ(browser.asked, (std::vector<QString>{QStringLiteral("Alt + 2"), QStringLiteral("Alt + Shift + 2")}));

    processor.SetEmbeddedCommands(false);
    browser.asked.clear();
    EXPECT_EQ(frame->UpdateTemplateFieldsW(QStringLiteral("x\t[c3]"), CMainFrame::kFillAll), 0);
    EXPECT_EQ(TextWindowTexts(Fb(1).GetScene()), std::vector<std::string>{"x\t[c3]"});
    EXPECT_TRUE(browser.asked.empty());
}

// A 3D model of three texture layers ("Base", "Bump", "Top"): "Base" is
// linked for remote updates, "Top" for the external update (as the model's
// own mark is), "Bump" for neither. It notes the files its layers took.
class LayeredModel : public TestPrimitive
{
public:
    LayeredModel() : TestPrimitive(ptype::WavefrontObject) { SetUpdateWords(1, 1, 0); }
    void* GetNextTexture(void* after, int32_t* surface, int32_t, QString* name) override
    {
        const size_t next = after ? Index(after) + 1 : 0;
        if (next >= std::size(layers))
            return nullptr;
        *surface = 1;
        if (name)
            *name = QString::fromLatin1(layers[next].name);
        return &layers[next];
    }
    bool TestElementFlag(void* element, int32_t kind) override
    {
        if (element == this)
            return TestPrimitive::TestElementFlag(element, kind);
        const Layer& layer = layers[Index(element)];
        return (kind == 1 && layer.external) || (kind == 2 && layer.remote);
    }
    bool GetElementName(void* element, int32_t kind, QString* name) override
    {
        if (element == this)
            return TestPrimitive::GetElementName(element, kind, name);
        *name = QStringLiteral("Model:%1:1").arg(QString::fromLatin1(layers[Index(element)].name));
        return true;
    }
    bool SetTextureImage(void* texture, int32_t, const QString& file) override
    {
        layers[Index(texture)].file = QFileInfo(file).fileName();
        return true;
    }
    struct Layer
    {
        const char* name;
        bool remote;
        bool external;
        QString file;
    };
    Layer layers[3] = {{"Base", true, false, {}}, {"Bump", false, false, {}}, {"Top", true, true, {}}};

private:
    size_t Index(void* layer) const { return static_cast<size_t>(static_cast<Layer*>(layer) - layers); }
};

// A model whose layers are linked one by one is a field per linked layer:
// each takes its own file, the unlinked one none; the external update
// fills only the layer linked for it. A missing file names the layer.
TEST_F(FieldValuesTest, LinkedLayersOfAModelAreFieldsOfTheirOwn)
{
    AddTextWindow(*Fb(1).GetScene(), "Title", "Title");
    auto* model = new LayeredModel;
    Add(model, "Model");
    for (const char* file : {"wood.png", "grain.png", "stone.png"})
        writeFile(QDir(imagesFolder).filePath(QString::fromLatin1(file)).toStdString(), "x");
    LogCapture log;
    frame->ParseRemoteFields(QStringLiteral("/messages/00000042.orv"), 0, false);
    EXPECT_EQ(frame->UpdateTemplateFieldsW(QStringLiteral("A\\wood.png\\grain.png\\\\"), CMainFrame::kFillAll), 0);
    EXPECT_EQ(TextWindowTexts(Fb(1).GetScene()), std::vector<std::string>{"A"});
    EXPECT_EQ(model->layers[0].file, QStringLiteral("wood.png"));
    EXPECT_TRUE(model->layers[1].file.isEmpty());
    EXPECT_EQ(model->layers[2].file, QStringLiteral("grain.png"));
    EXPECT_EQ(log.Count("Automation", "Texture Update to 'Model:Top:1' : "), 1u);

    EXPECT_EQ(frame->UpdateTemplateFieldsW(QStringLiteral("stone.png\\\\"), CMainFrame::kFillMarked), 0);
    EXPECT_EQ(TextWindowTexts(Fb(1).GetScene()), std::vector<std::string>{"A"}) << "the window is not marked";
    EXPECT_EQ(model->layers[0].file, QStringLiteral("wood.png"));
    EXPECT_EQ(model->layers[2].file, QStringLiteral("stone.png"));

    EXPECT_EQ(frame->UpdateTemplateFieldsW(QStringLiteral("B\\gone.png\\\\"), CMainFrame::kFillAll),
              vexlan::kBitmapNotFound);
    EXPECT_EQ(log.Count("Automation", "Texture Update FAILED to 'Model:Base:1' : gone.png was not found"), 1u);
    EXPECT_EQ(model->layers[0].file, QStringLiteral("wood.png"));
}

// A field whose node went between the parse and the fill (the R command
// comes long after the read's parse) is not touched, and still takes its
// value: the fields after it take their own.
TEST_F(FieldValuesTest, AFieldDeletedAfterTheParseKeepsTheOthersInPlace)
{
    AddTextWindow(*Fb(1).GetScene(), "First", "One");
    AddTextWindow(*Fb(1).GetScene(), "Gone", "Two");
    AddTextWindow(*Fb(1).GetScene(), "Last", "Three");
    frame->ParseRemoteFields(QStringLiteral("/messages/00000042.orv"), 0, false);
    CNode* gone = Fb(1).GetScene()->FindNode("Gone", nullptr);
    ASSERT_NE(gone, nullptr);
    Fb(1).GetScene()->RemoveNode(gone, true, false);
    EXPECT_EQ(frame->UpdateTemplateFieldsW(QStringLiteral("A\\B\\C\\\\"), CMainFrame::kFillAll), 0);
    EXPECT_EQ(TextWindowTexts(Fb(1).GetScene()), (std::vector<std::string>{"A", "C"}));
}

// "UNICODE ONLY" on a layout that is not English: a printable character is
// typed as what its US key types on the active layout (the French keys of
// "2" and "a" type "é" and "q"). Wide text in "Unicode I/O" is typed as it
// stands, and so is a wide character above the single-byte range.
TEST_F(FieldValuesTest, UnicodeOnlyTypesTheKeysOfTheActiveLayout)
{
    AddTextWindow(*Fb(1).GetScene(), "Title", "Title");
    frame->ParseRemoteFields(QStringLiteral("/messages/00000042.orv"), 0, false);
    const auto typed = [&] { return QString::fromStdString(TextWindowTexts(Fb(1).GetScene()).at(0)); };
    EXPECT_EQ(frame->UpdateTemplateFields(QByteArray("2a\\\\"), CMainFrame::kFillAll), 0);
    EXPECT_EQ(typed(), QStringLiteral("2a")) << "UNICODE ONLY is off";
    frame->Preferences().Set(PrefInt::UnicodeOnly, 1);
    EXPECT_EQ(frame->UpdateTemplateFields(QByteArray("2a\\\\"), CMainFrame::kFillAll), 0);
    EXPECT_EQ(typed(), QStringLiteral("2a")) << "the US layout types what it is given";
    frame->SetActiveKeyboardLayout(QStringLiteral("fr"));
    EXPECT_EQ(frame->UpdateTemplateFields(QByteArray("2a\\\\"), CMainFrame::kFillAll), 0);
    EXPECT_EQ(typed(), QString::fromUtf8("éq"));
    EXPECT_EQ(frame->UpdateTemplateFieldsW(QString::fromUtf8("2aŁ\\\\"), CMainFrame::kFillAll), 0);
    EXPECT_EQ(typed(), QString::fromUtf8("éqŁ"));
    processor.SetUnicodeIO(true);
    EXPECT_EQ(frame->UpdateTemplateFieldsW(QStringLiteral("2a\\\\"), CMainFrame::kFillAll), 0);
    EXPECT_EQ(typed(), QStringLiteral("2a"));
    processor.SetUnicodeIO(false);
    frame->SetActiveKeyboardLayout(QStringLiteral("us"));
    frame->Preferences().Set(PrefInt::UnicodeOnly, 0);
}

// Right-to-left entry (complex scripts on, a right-to-left keyboard and the
// right-to-left mode): the characters go into the row in the order they
// come, as with left-to-right entry; the row's shaping places them.
TEST_F(FieldValuesTest, RightToLeftEntryTypesTheCharactersInTheirOrder)
{
    AddTextWindow(*Fb(1).GetScene(), "Title", "Title");
    frame->ParseRemoteFields(QStringLiteral("/messages/00000042.orv"), 0, false);
    const bool wasEnabled = CWordManager::Enabled();
    CWordManager::Enabled(true);
    SetKeyboardLayoutLTR(false);
    CPelmar2dCGWnd::M_bRightToLeft.store(true);
    const QString hebrew = QString::fromUtf8("שלום 42");
    EXPECT_EQ(frame->UpdateTemplateFieldsW(hebrew + QStringLiteral("\\\\"), CMainFrame::kFillAll), 0);
    CPelmar2dCGWnd::M_bRightToLeft.store(false);
    SetKeyboardLayoutLTR(true);
    CWordManager::Enabled(wasEnabled);
    EXPECT_EQ(TextWindowTexts(Fb(1).GetScene()), std::vector<std::string>{hebrew.toStdString()});
}

} // namespace
} // namespace orvia::test
