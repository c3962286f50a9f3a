// The data-link update through the main frame's command "Update DBLink
// Fields" and its window message: meshes take their model path and layer
// textures, keys their values, from a CSV file or an ODBC table; every
// problem is one question to the operator, whose Cancel stops the update.

#include "mainframe/MainFrameTestSupport.h"

#include "mainframe/DataLinkConnection.h"

#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"

#include "core/preferences/PreferenceTable.h"
#include "document/commands/CommandIds.h"
#include "document/ports/PluginCommands.h"
#include "mainframe/ports/MainFramePlugins.h"
#include "media/movie/MoviePrimitive.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "models3d/primitive/ModelFileLoading.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ImageRegistration.h"
#include "objects2d/DBLinkInfo.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptPresenter.h"
#include "platform/prompt/PromptService.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/characters/CharacterSurfaces.h"
#include "templates3d/template/Template3D.h"
#include "mainframe/ports/BrowserFrame.h"
#include "platform/services/ServiceSlot.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "output/OutputTextWindowHost.h"
#include "text/window/Window2D.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <vector>

namespace orvia::test {
namespace {

constexpr uint32_t kEnabled = 1;
// Enabled, format by column type, with two decimal places.
constexpr uint32_t kTwoPlacesByType = 0x01020001;
constexpr int32_t kX = 0; // XPosition
constexpr uintptr_t kNoSuchPlayItem = 999999;

const std::string kCubeObj = "mtllib cube.mtl\n"
                             "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                             "g lit\nusemtl red\nf 1 2 3 4\n";
const std::string kCubeMtl = "newmtl red\nKd 0.9 0.1 0.1\n";

void Write(const std::string& path, const std::string& text)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

::DBLinkInfo Record(const std::string& source, const std::string& table, const std::string& field, int32_t row,
                    uint32_t options = kEnabled)
{
    ::DBLinkInfo record;
    ::DBLinkInfo::CopyText(record.szDataSource, source);
    ::DBLinkInfo::CopyText(record.szTable, table);
    ::DBLinkInfo::CopyText(record.szField, field);
    record.nRecord = row;
    record.nOption = static_cast<int32_t>(options);
    return record;
}

// Answers every prompt with the next of its answers (the last one again
// when they run out) and keeps the texts.
class ScriptedAnswers : public PromptPresenter
{
public:
    explicit ScriptedAnswers(std::vector<int32_t> answers) : m_answers(std::move(answers)) {}
    int32_t Present(const PromptRecord& prompt) override
    {
        texts.push_back(prompt.text);
        const size_t index = std::min(texts.size() - 1, m_answers.size() - 1);
        return m_answers[index];
    }
    void Dismiss(uint64_t, int32_t) override {}
    std::vector<QString> texts;

private:
    std::vector<int32_t> m_answers;
};

class DataLinkUpdateTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        m_csv = m_dir.file("scores.csv");
        Write(m_dir.file("cube.mtl"), kCubeMtl);
        m_cube = m_dir.file("cube.obj");
        Write(m_cube, kCubeObj);
        m_other = m_dir.file("other.obj");
        Write(m_other, kCubeObj);
        m_logo = m_dir.file("logo.png");
        Write(m_logo, "not drawn here");
        m_picture = testDataDir() + "/effects/image_ripple.png";
        m_clip = m_dir.file("clip.mov");
        Write(m_clip, "not played here");
        Write(m_csv, "Team,Score,Model,Logo,Price,Share,Picture,Clip\n"
                     " Reds ,3," + m_other + "," + m_logo + ",$12.5,40%," + m_picture + "," + m_clip + "\n"
                     "Blues,-7,nomodel.obj,,7,x," + m_logo + ",\n");
        if (!Fb(1).GetCanvasSceneManager()->GetCurrentItem())
            Fb(1).AddSceneToPlayMap(true, 0, true);
        scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override
    {
        orvia::ServiceOrDefault<PromptService>().SetPresenter(nullptr);
        Fb(1).GetCanvasSceneManager()->DeleteItems(false, nullptr);
        // The scenes of their own, while the buffers they name still live.
        Fb(2).GetCanvasSceneManager()->DeleteItems(false, nullptr);
        MainFrameTest::TearDown();
    }

    // A scene of its own on FB2's canvas: the main frame's message names it
    // by its play item's id.
    CPlayItem* AddOtherScene()
    {
        auto* item = new CPlayItem(std::make_unique<CSceneGraph>(false));
        EXPECT_GE(Fb(2).GetCanvasSceneManager()->AddScene(item, 0, true), 0);
        return item;
    }
    CNode* AddNode(CPrimitive* primitive, const char* name, CSceneGraph* into = nullptr)
    {
        CSceneGraph* target = into ? into : scene;
        auto* node = new CNode(primitive ? primitive : new CPrimitive, target, true);
        node->SetName(QString::fromLatin1(name));
        EXPECT_GE(target->AddLink(node, nullptr, -1, true), 0);
        return node;
    }
    // A node with a key of XPosition at frame 0 whose value comes from the link.
    CNode* AddKeyedNode(const char* name, const KeyDBLink& link, CSceneGraph* into = nullptr)
    {
        CNode* node = AddNode(nullptr, name, into);
        node->SetKeyFrame(kX, 0, 0.0, -1, 1, nullptr, false);
        *node->GetTransformation()->GetKeyDBLink(kX, 0, true) = link;
        return node;
    }
    static double KeyValue(CNode* node)
    {
        KeyFrame key;
        EXPECT_TRUE(node->GetTransformation()->GetKeyData(kX, 0, key));
        return key.value;
    }
    KeyDBLink CsvLink(const char* field, int32_t row) const
    {
        return KeyDBLink{QString::fromStdString(m_csv), QString(), QString::fromLatin1(field), row,
                         static_cast<int32_t>(kEnabled)};
    }
    C3DObjectPrimitive* AddMesh(const char* name)
    {
        std::unique_ptr<C3DObjectPrimitive> mesh = LoadModelFile(QString::fromStdString(m_cube), false, false);
        EXPECT_TRUE(mesh);
        C3DObjectPrimitive* raw = mesh.get();
        AddNode(mesh.release(), name);
        return raw;
    }

    TempDir m_dir;
    std::string m_csv;
    std::string m_cube;
    std::string m_other;
    std::string m_logo;
    std::string m_clip;
    std::string m_picture;
    CSceneGraph* scene = nullptr;
};

TEST_F(DataLinkUpdateTest, QueriesOfACsvFile)
{
    const QString csv = QString::fromStdString(m_csv);
    const struct
    {
        const char* field;
        int32_t record;
        uint32_t options;
        int32_t result;
        QString text;
        const char* question; // the start of the one question asked, or null
    } cases[] = {
        {"Team", 1, kEnabled, 1, QStringLiteral("Reds"), nullptr},
        {"Score", 2, kEnabled, 1, QStringLiteral("-7"), nullptr},
        {"Team", 1, 0, 0, QString(), nullptr},
        {"Price", 1, kTwoPlacesByType, 1, QStringLiteral("$    12.50"), nullptr},
        {"Share", 1, kTwoPlacesByType, 1, QStringLiteral("40.00%"), nullptr},
        {"Price", 2, kTwoPlacesByType, 1, QStringLiteral("7.00"), nullptr},
        {"Share", 2, kTwoPlacesByType, 1, QStringLiteral("x"), nullptr},
        {"Team", 9, kEnabled, 0, QString(), "DBLink could not move to record 9 in table  of data source "},
        {"Nope", 1, kEnabled, 0, QString(), "DBLink could not get field 'Nope' from table '' of data source '"},
    };
    for (const auto& c : cases) {
        PromptCollector prompts;
        QString text;
        EXPECT_EQ(frame->QueryDataLink(csv, QString(), QString::fromLatin1(c.field), c.record, c.options, &text),
                  c.result)
            << c.field << " " << c.record;
        EXPECT_EQ(text, c.text) << c.field << " " << c.record;
        ASSERT_EQ(prompts.Count(), c.question ? 1u : 0u) << c.field << " " << c.record;
        if (c.question) {
            EXPECT_TRUE(prompts.Records()[0].text.startsWith(QString::fromLatin1(c.question)))
                << prompts.Records()[0].text.toStdString();
        }
    }
    QString text;
    EXPECT_EQ(frame->QueryDataLinkRecord(Record(m_csv, "", "Team", 0), &text), 0) << "record 0 is no link";
    EXPECT_EQ(frame->QueryDataLinkRecord(Record("", "", "Team", 1), &text), 0) << "no data source";
    EXPECT_TRUE(text.isEmpty());
}

// (A mesh replaces its model only with the canvas's editor view, which this
// canvas has not: the model link here names a file that is not there.)
TEST_F(DataLinkUpdateTest, TheCommandGivesMeshesTheirTexturesAndKeysTheirValues)
{
    C3DObjectPrimitive* model = AddMesh("Model");
    const ::DBLinkInfo own = Record(m_csv, "", "Model", 2);
    ASSERT_TRUE(model->SetDataLink(0, &own));
    C3DObjectPrimitive* textured = AddMesh("Textured");
    MaterialLayer* red = textured->GetModel()->materials[0].get();
    std::strcpy(red->link.dataSource, m_csv.c_str());
    std::strcpy(red->link.column, "Logo");
    red->link.row = 1;
    red->link.options = kEnabled;
    CNode* first = AddKeyedNode("First", CsvLink("Score", 1));
    CNode* second = AddKeyedNode("Second", CsvLink("Score", 2));
    CNode* unlinked = AddNode(nullptr, "Unlinked");
    unlinked->SetKeyFrame(kX, 0, 5.0, -1, 1, nullptr, false);

    LogCapture log;
    PromptCollector prompts;
    ASSERT_TRUE(frame->OnCommand(cmd::ID_UPDATE_DBLINK_FIELDS));
    ASSERT_EQ(prompts.Count(), 1u) << "the missing model, and nothing else";
    EXPECT_EQ(prompts.Records()[0].caption, QStringLiteral("DBLink Error: File Not Found!"));
    EXPECT_TRUE(prompts.Records()[0].text.endsWith(QStringLiteral("nomodel.obj")));
    EXPECT_EQ(model->GetModelPath(), QString::fromStdString(m_cube));
    EXPECT_EQ(red->textureFile, QString::fromStdString(m_logo));
    EXPECT_EQ(KeyValue(first), 3.0);
    EXPECT_EQ(KeyValue(second), -7.0);
    EXPECT_EQ(KeyValue(unlinked), 5.0);
    EXPECT_EQ(log.Count("Automation", "DBLink Update to 'Textured' : " + m_logo), 1u);
    EXPECT_EQ(log.Count("Automation", "DBLink keyframe found at f0 of Second->"), 1u);
    EXPECT_EQ(log.Count("Automation", "Querying \"" + m_csv + "\" for record 2 of table \"\", field \"Score\""), 1u);
}

// The asset browser as the update tells it a region's bitmap font.
class RecordingBrowser : public orvia::IBrowserFrame
{
public:
    void SyncStylesToCanvas(bool) override {}
    intptr_t ShowMessageFont(const QString& bitmapFontName) override
    {
        fonts << bitmapFontName;
        return 1;
    }
    QStringList fonts;
};

CLegacyRowBased* AddLinkedRegion(CWindow2D& window, int32_t number, const std::string& csv, int32_t record)
{
    tagTemplate0 settings;
    settings.placement = {10, 20 + 50 * number, 210, 60 + 50 * number};
    settings.number = number;
    settings.text = QStringLiteral("Field");
    if (!window.LegacyWindow().DLObject().AddLegacy2D(&settings))
        return nullptr;
    CLegacyRowBased* region = window.GetLegacyRowsByNumber(number);
    if (region) {
        region->SetLinkTexts(csv, std::string(), "Team");
        region->SetLinkRecord(record);
        region->SetLinkWord(static_cast<int32_t>(kEnabled));
    }
    return region;
}

// The command fills every linked text region of a text window with its
// record's value (the first region included) and tells an open asset
// browser the bitmap font of a region that has one.
TEST_F(DataLinkUpdateTest, TextRegionsTakeTheirRecordsAndTellTheBrowserTheirBitmapFont)
{
    orvia::COutputTextWindowHost host;
    orvia::ScopedService<orvia::ITextWindowHost> hostService{&host};
    RecordingBrowser browser;
    orvia::ScopedService<orvia::IBrowserFrame> browserService{&browser};
    auto* window = new CWindow2D(CWindow2D::kText);
    AddNode(window, "Scores");
    CLegacyRowBased* first = AddLinkedRegion(*window, 1, m_csv, 1);
    CLegacyRowBased* second = AddLinkedRegion(*window, 2, m_csv, 2);
    CLegacyRowBased* unlinked = AddLinkedRegion(*window, 3, m_csv, 1);
    ASSERT_TRUE(first && second && unlinked);
    unlinked->SetLinkWord(0);
    LOGFONTA font{};
    EFFPAR effects;
    second->TextFont(font, effects);
    auto bitmap = std::make_shared<BitmapFontRecord>();
    bitmap->FontName(QStringLiteral("Scoreboard"));
    effects.SetBitmapFontPointer(bitmap);
    second->SetColorFontProperties(font, effects);

    PromptCollector prompts;
    ASSERT_TRUE(frame->OnCommand(cmd::ID_UPDATE_DBLINK_FIELDS));
    EXPECT_EQ(prompts.Count(), 0u);
    EXPECT_EQ(first->GetUnicodeText(), QStringLiteral("Reds"));
    EXPECT_EQ(second->GetUnicodeText(), QStringLiteral("Blues"));
    EXPECT_EQ(unlinked->GetUnicodeText(), QStringLiteral("Field"));
    EXPECT_EQ(browser.fonts, QStringList{QStringLiteral("Scoreboard")});
}

TEST_F(DataLinkUpdateTest, TheWindowMessageUpdatesTheSceneItNames)
{
    CPlayItem* item = AddOtherScene();
    CSceneGraph& other = *item->GetScene();
    CNode* away = AddKeyedNode("Away", CsvLink("Score", 1), &other);
    CNode* canvas = AddKeyedNode("Canvas", CsvLink("Score", 1));
    EXPECT_EQ(Send(msg::UWM_UPDATE_DATA_LINKS, kNoSuchPlayItem, 0), 0);
    EXPECT_EQ(KeyValue(away), 0.0) << "an id no frame buffer holds names no scene";
    EXPECT_EQ(KeyValue(canvas), 0.0);
    EXPECT_EQ(Send(msg::UWM_UPDATE_DATA_LINKS, static_cast<uintptr_t>(item->GetId()), 0), 0);
    EXPECT_EQ(KeyValue(away), 3.0) << "the scene named by its play item's id";
    EXPECT_EQ(KeyValue(canvas), 0.0) << "only the scene named";
    EXPECT_EQ(Send(msg::UWM_UPDATE_DATA_LINKS, 0, 0), 0);
    EXPECT_EQ(KeyValue(canvas), 3.0) << "no scene: the canvas's";
}

// The plug-ins as the update meets them: the canvas's commands by number,
// the data-link events of other scenes by frame buffer and value.
class FakePluginCommands : public IPluginCommands
{
public:
    bool OfferCommand(uint32_t command, QString* name) override
    {
        commands.push_back(command);
        *name = QStringLiteral("UpdateDBLinkFields");
        return take;
    }
    bool take = false;
    std::vector<uint32_t> commands;
};

class FakeMainFramePlugins : public IMainFramePlugins
{
public:
    HRESULT FireDBLink(int32_t frameBuffer, int32_t value) override
    {
        events.emplace_back(frameBuffer, value);
        return answer;
    }
    int32_t ReadPluginMessage(const QString&, const QString&) override { return kNoPluginForMessage; }
    void FireVLAdpInsert(const InsertRecord&) override {}
    HRESULT answer = E_FAIL;
    std::vector<std::pair<int32_t, int32_t>> events;
};

// Plug-ins come first: the canvas's current scene offers the command to
// them, another scene sends the data-link event with its frame buffer's
// number; whichever a plug-in takes updates no object.
TEST_F(DataLinkUpdateTest, APluginThatTakesTheUpdateLeavesTheObjectsAlone)
{
    FakePluginCommands commands;
    ScopedService<IPluginCommands> commandService(&commands);
    FakeMainFramePlugins links;
    ScopedService<IMainFramePlugins> linkService(&links);
    CNode* canvas = AddKeyedNode("Canvas", CsvLink("Score", 1));
    CPlayItem* item = AddOtherScene();
    CSceneGraph& other = *item->GetScene();
    other.SetDefaultFrameBuffer(&Fb(1));
    CNode* away = AddKeyedNode("Away", CsvLink("Score", 1), &other);

    commands.take = true;
    ASSERT_TRUE(frame->OnCommand(cmd::ID_UPDATE_DBLINK_FIELDS));
    EXPECT_EQ(commands.commands, std::vector<uint32_t>{cmd::ID_UPDATE_DBLINK_FIELDS});
    EXPECT_EQ(KeyValue(canvas), 0.0) << "taken by a plug-in";
    commands.take = false;
    ASSERT_TRUE(frame->OnCommand(cmd::ID_UPDATE_DBLINK_FIELDS));
    EXPECT_EQ(KeyValue(canvas), 3.0);
    EXPECT_TRUE(links.events.empty()) << "the canvas's scene goes by the command";

    links.answer = S_OK;
    EXPECT_EQ(Send(msg::UWM_UPDATE_DATA_LINKS, static_cast<uintptr_t>(item->GetId()), 0), 0);
    EXPECT_EQ(KeyValue(away), 0.0) << "taken by a plug-in";
    links.answer = E_FAIL;
    EXPECT_EQ(Send(msg::UWM_UPDATE_DATA_LINKS, static_cast<uintptr_t>(item->GetId()), 0), 0);
    EXPECT_EQ(KeyValue(away), 3.0);
    EXPECT_EQ(links.events, (std::vector<std::pair<int32_t, int32_t>>{{1, -1}, {1, -1}}));
    EXPECT_EQ(commands.commands.size(), 2u) << "another scene goes by the event";
}

// A 2D image takes the file its link reads; a file that is no picture is
// the operator's question.
TEST_F(DataLinkUpdateTest, ImagesTakeTheFileTheirLinkReads)
{
    RegisterImagePrimitive();
    auto* shown = new C2DObjectPrimitive();
    const ::DBLinkInfo good = Record(m_csv, "", "Picture", 1);
    ASSERT_TRUE(shown->SetDataLink(0, &good));
    AddNode(shown, "Shown");
    auto* broken = new C2DObjectPrimitive();
    const ::DBLinkInfo bad = Record(m_csv, "", "Picture", 2);
    ASSERT_TRUE(broken->SetDataLink(0, &bad));
    AddNode(broken, "Broken");

    PromptCollector prompts;
    ASSERT_TRUE(frame->OnCommand(cmd::ID_UPDATE_DBLINK_FIELDS));
    std::list<std::string> names;
    shown->GetFileNames(names);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names.front().rfind(m_picture, 0), 0u) << names.front();
    std::vector<QString> texts;
    for (const PromptRecord& record : prompts.Records())
        texts.push_back(record.text);
    // The image's own load error first, then the update's question.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Error Loading File ")));
    EXPECT_EQ(texts[1], QStringLiteral("DBLink Error: Image File Not Found!\n\n") + QString::fromStdString(m_logo));
}

// Each texture layer of a 3D character has a link of its own: an image file
// makes it an image layer, a movie file a movie layer; a file that is not
// there asks and the layer keeps what it had.
TEST_F(DataLinkUpdateTest, CharacterLayersTakeTheTextureTheirLinkReads)
{
    auto* character = new CCharacterPrimitive(0, 1);
    const auto link = [&](int32_t surface, const char* field, uint32_t row) {
        SurfaceLayer* layer = character->Surfaces().Surface(surface);
        layer->linkTexts = {m_csv, field, ""}; // data source, field, table
        layer->linkWords = {row, kEnabled};     // record, options
        return layer;
    };
    SurfaceLayer* face = link(0, "Logo", 1);
    SurfaceLayer* bevels = link(1, "Clip", 1);
    SurfaceLayer* sides = link(2, "Model", 2);
    sides->fileName = QStringLiteral("kept.png");
    sides->textureType = SurfaceLayer::kImageFile;
    SurfaceLayer* unlinked = character->Surfaces().Append(0);
    unlinked->fileName = QStringLiteral("own.png");
    AddNode(character, "Character");

    PromptCollector prompts;
    ASSERT_TRUE(frame->OnCommand(cmd::ID_UPDATE_DBLINK_FIELDS));
    EXPECT_EQ(face->fileName, QString::fromStdString(m_logo));
    EXPECT_EQ(face->textureType, SurfaceLayer::kImageFile);
    EXPECT_EQ(bevels->fileName, QString::fromStdString(m_clip));
    EXPECT_EQ(bevels->textureType, SurfaceLayer::kMovieFile);
    EXPECT_EQ(sides->fileName, QStringLiteral("kept.png"));
    EXPECT_EQ(unlinked->fileName, QStringLiteral("own.png"));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_TRUE(prompts.Records()[0].text.startsWith(QStringLiteral("DBLink Error: Texture File Not Found!\n\n")));
    EXPECT_TRUE(prompts.Records()[0].text.endsWith(QStringLiteral("nomodel.obj"))) << prompts.Records()[0].text.toStdString();
}

// A source that does not open asks once per update; OK goes on with the
// other links, Cancel stops the walk; the next update asks again.
TEST_F(DataLinkUpdateTest, AFailedSourceAsksOnceAndCancelStopsTheUpdate)
{
    const std::string gone = m_dir.file("gone.csv");
    KeyDBLink missing = CsvLink("Score", 1);
    missing.text1 = QString::fromStdString(gone);
    AddKeyedNode("Gone1", missing);
    AddKeyedNode("Gone2", missing);
    CNode* good = AddKeyedNode("Good", CsvLink("Score", 1));

    auto ok = std::make_shared<ScriptedAnswers>(std::vector<int32_t>{IDOK});
    orvia::ServiceOrDefault<PromptService>().SetPresenter(ok);
    frame->UpdateDataLinks(nullptr, CMainFrame::kDataLinkScene);
    ASSERT_EQ(ok->texts.size(), 1u) << "later links to the failed source are skipped";
    EXPECT_TRUE(ok->texts[0].startsWith(QStringLiteral("DBLink could not connect to data source \"%1\"\n\n")
                                            .arg(QString::fromStdString(gone))));
    EXPECT_TRUE(ok->texts[0].endsWith(
        QStringLiteral("\nDatabase \"%1\" could not be opened.").arg(QString::fromStdString(gone))));
    EXPECT_EQ(KeyValue(good), 3.0);

    *good->GetTransformation()->GetKeyDBLink(kX, 0, false) = CsvLink("Score", 2);
    auto cancel = std::make_shared<ScriptedAnswers>(std::vector<int32_t>{IDCANCEL});
    orvia::ServiceOrDefault<PromptService>().SetPresenter(cancel);
    frame->UpdateDataLinks(nullptr, CMainFrame::kDataLinkScene);
    EXPECT_EQ(cancel->texts.size(), 1u) << "the next update tries the source again";
    EXPECT_EQ(KeyValue(good), 3.0) << "Cancel left the rest of the scene alone";
}

// Wide-character mode asks Abort, Retry or Ignore; Retry goes on without
// it, so the same failure then asks the ordinary question.
TEST_F(DataLinkUpdateTest, UnicodeModeAsksAbortRetryIgnore)
{
    frame->Preferences().Set(PrefInt::UnicodeDbLink, 1);
    KeyDBLink missing = CsvLink("Score", 1);
    missing.text1 = QString::fromStdString(m_dir.file("gone.csv"));
    AddKeyedNode("Gone", missing);
    CNode* good = AddKeyedNode("Good", CsvLink("Score", 1));

    LogCapture log;
    auto answers = std::make_shared<ScriptedAnswers>(std::vector<int32_t>{IDRETRY, IDOK});
    orvia::ServiceOrDefault<PromptService>().SetPresenter(answers);
    frame->UpdateDataLinks(nullptr, CMainFrame::kDataLinkScene);
    ASSERT_EQ(answers->texts.size(), 2u);
    EXPECT_TRUE(answers->texts[0].startsWith(QStringLiteral("Unicode DBLink Error: ")));
    EXPECT_TRUE(answers->texts[0].endsWith(QStringLiteral("\nField: Score\nRecord: 1\n\nContinue?")));
    EXPECT_TRUE(answers->texts[1].startsWith(QStringLiteral("DBLink could not connect to data source")));
    EXPECT_EQ(KeyValue(good), 3.0);
    EXPECT_EQ(log.Count("Automation", "DBLink returning 3, len=1"), 1u) << "read without wide-character mode";

    auto abort = std::make_shared<ScriptedAnswers>(std::vector<int32_t>{IDABORT});
    orvia::ServiceOrDefault<PromptService>().SetPresenter(abort);
    *good->GetTransformation()->GetKeyDBLink(kX, 0, false) = CsvLink("Score", 2);
    frame->UpdateDataLinks(nullptr, CMainFrame::kDataLinkScene);
    EXPECT_EQ(abort->texts.size(), 1u);
    EXPECT_EQ(KeyValue(good), 3.0) << "Abort stopped the update";
}

// A SQLite table behind a data source name of the test's own odbc.ini. A
// table or field name is looked up in the catalogue, never written into
// the statement; a name with connection keywords is no data source name.
TEST_F(DataLinkUpdateTest, AnOdbcTableIsReadAndItsNamesNeverBecomeSql)
{
    const std::string db = m_dir.file("scores.db");
    {
        QSqlDatabase sqlite = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("datalinks"));
        sqlite.setDatabaseName(QString::fromStdString(db));
        ASSERT_TRUE(sqlite.open());
        QSqlQuery query(sqlite);
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE scores (Team TEXT, Score INTEGER)")));
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO scores VALUES ('Reds',3),('Blues',1)")));
        sqlite.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("datalinks"));
    Write(m_dir.file("odbc.ini"), "[OrviaScores]\nDriver=SQLite3\nDatabase=" + db + "\n");
    ::setenv("ODBCINI", m_dir.file("odbc.ini").c_str(), 1);

    const QString dsn = QStringLiteral("OrviaScores");
    QString text;
    {
        PromptCollector prompts;
        EXPECT_EQ(frame->QueryDataLink(dsn, QStringLiteral("scores"), QStringLiteral("Score"), 2, kEnabled, &text), 1);
        EXPECT_EQ(text, QStringLiteral("1"));
        EXPECT_EQ(frame->QueryDataLink(dsn, QStringLiteral("scores\"; DROP TABLE scores; --"),
                                       QStringLiteral("Score"), 1, kEnabled, &text),
                  0);
        EXPECT_EQ(frame->QueryDataLink(dsn, QStringLiteral("scores"), QStringLiteral("Score FROM scores; --"), 1,
                                       kEnabled, &text),
                  0);
        ASSERT_EQ(prompts.Count(), 2u);
        EXPECT_TRUE(prompts.Records()[0].text.startsWith(QStringLiteral("DBLink could not get field 'Score'")));
        EXPECT_EQ(frame->QueryDataLink(dsn, QStringLiteral("scores"), QStringLiteral("Team"), 1, kEnabled, &text), 1);
        EXPECT_EQ(text, QStringLiteral("Reds")) << "the table is still there";
    }
    {
        PromptCollector prompts;
        EXPECT_EQ(frame->QueryDataLink(QStringLiteral("OrviaScores;DRIVER=SQLite3"), QStringLiteral("scores"),
                                       QStringLiteral("Team"), 1, kEnabled, &text),
                  0);
        ASSERT_EQ(prompts.Count(), 1u);
        EXPECT_EQ(prompts.Records()[0].text,
                  QStringLiteral("DBLink could not connect to data source \"OrviaScores;DRIVER=SQLite3\"\n\n"
                                 "DSN Registration Invalid\nVerify ODBC registration in Control Panel"));
    }
    frame->QueryDataLink(QString(), QString(), QString(), 0, 0, nullptr);
    ::unsetenv("ODBCINI");
}

// Formatted by column type: the column's ODBC type decides, money gets the
// currency sign in front of its number.
TEST(DataLinkColumnFormat, TheColumnsTypeDecidesTheText)
{
    using Type = DataRecordSet::ColumnType;
    const struct
    {
        const char* text;
        Type type;
        int32_t decimals;
        const char* formatted;
    } cases[] = {
        {"12.5", {2, 19, 4}, 2, "$12.50"},        // NUMERIC(19,4): money
        {"7", {3, 10, 4}, 0, "$7"},               // DECIMAL(10,4): money
        {"12.5", {2, 12, 2}, 2, "    12.50"},     // NUMERIC, not money
        {"42", {4, 10, 0}, 0, "42"},              // INTEGER
        {"42", {4, 10, 0}, 1, "     42.0"},       // INTEGER with places
        {"1", {-7, 1, 0}, 3, "1"},                // BIT
        {"2.26", {8, 15, 0}, 1, "      2.3"},     // DOUBLE
        {"$12.5", {12, 20, 0}, 2, "$    12.50"},  // VARCHAR with a sign in front
        {"x", {-4, 0, 0}, 0, ""},                 // LONGVARBINARY: no text form
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(CDataLinkConnection::FormatColumnValue(QString::fromLatin1(row.text), row.type, row.decimals),
                  QString::fromLatin1(row.formatted));
    }
}

// A 3D template linked to row 3 of a SQLite table over ODBC takes that
// row's text on the command; a movie whose linked file no movie manager
// takes asks the operator (headless: the default answer, OK, goes on).
TEST_F(DataLinkUpdateTest, TemplatesTakeTheirRowAndAMissingMovieAsks)
{
    const std::string db = m_dir.file("lines.db");
    {
        QSqlDatabase sqlite = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("templatelinks"));
        sqlite.setDatabaseName(QString::fromStdString(db));
        ASSERT_TRUE(sqlite.open());
        QSqlQuery query(sqlite);
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE headlines (Line TEXT)")));
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO headlines VALUES ('First'),('Second'),('Third')")));
        sqlite.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("templatelinks"));
    Write(m_dir.file("odbc.ini"), "[OrviaLines]\nDriver=SQLite3\nDatabase=" + db + "\n");
    ::setenv("ODBCINI", m_dir.file("odbc.ini").c_str(), 1);

    auto* headline = new C3DTemplate;
    AddNode(headline, "Headline");
    ::DBLinkInfo templateLink = Record("OrviaLines", "headlines", "Line", 3);
    ASSERT_TRUE(headline->SetDataLink(0, &templateLink));
    auto* movie = new CMoviePrimitive();
    AddNode(movie, "Clip");
    ::DBLinkInfo movieLink = Record(m_csv, "", "Team", 1);
    ASSERT_TRUE(movie->SetDataLink(0, &movieLink));

    LogCapture log;
    PromptCollector prompts;
    ASSERT_TRUE(frame->OnCommand(cmd::ID_UPDATE_DBLINK_FIELDS));
    EXPECT_EQ(headline->GetText(), QStringLiteral("Third"));
    EXPECT_EQ(log.Count("Automation", "Updated 3D Template \"Headline\" with string of length 5"), 1u);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("DBLink Error: Movie File Not Found!\n\nReds"));
    ::unsetenv("ODBCINI");
}

} // namespace
} // namespace orvia::test
