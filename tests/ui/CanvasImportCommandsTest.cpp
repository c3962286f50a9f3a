// The tool bar's picture and object imports as the operator uses them in
// the main window: "Graphic" puts the chosen file on a new node, or into
// the selected text window (asked first unless "CONFIRM_EMBEDDED_IMAGES" is
// 0; never a picture named "TVObject"); Paste with a picture on the
// clipboard and no text window selected adds a "Graphic" node, and a
// damaged picture adds nothing and says so; "Data" asks for the source,
// places nothing on Cancel and numbers its objects from the first free
// number; "Preview Data" shows every data object's first record.

#include "ui/MainFrameWnd.h"
#include "ui/AssetFileChooser.h"
#include "ui/MovieDialog.h"
#include "ui/MoviePropertiesEditor.h"
#include "ui/dialogs/FileDialogMemory.h"
#include "ui/dialogs/MyFileDialog.h"
#include "core/preferences/Preferences.h"

#include "EditorTestSupport.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "models3d/cameras_lights/CameraPrimitive.h"
#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/data/DataObjectPrimitive.h"
#include "objects2d/data/DataSourceConfig.h"
#include "objects2d/data/UpdateEntry.h"
#include "objects2d/ports/DataSourceChoice.h"
#include "objects2d/ports/DataTargetUpdates.h"
#include "platform/dispatch/Variant.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "objects2d/ports/ImageClipboard.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/ports/MacroRecording.h"
#include "support/LogCapture.h"
#include "support/scene/FakePropertyManager.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"
#include "views/MfcglView.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextPara.h"
#include "views/CanvasViewMessages.h"
#include "views/ports/ImportFileChoice.h"
#include "views/ports/MovieProperties.h"
#include "views/ports/Templates3D.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QToolBar>

#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvia::test {
namespace {

using namespace orvia::cmd;

const CS kImportCanvas(720, 486, 9, 10, 0, 0, 29.97f);

class ChosenFiles : public views::IAssetFileChooser
{
public:
    QString ChooseAssetFile(Kind kind, QWidget*) override
    {
        kinds.push_back(kind);
        return file;
    }
    QString file;
    std::vector<Kind> kinds;
};

// The operator's answer in the "Data Source" dialog (none: Cancel).
class ChosenSource : public IDataSourceSetup
{
public:
    bool ChooseDataSource(DataSourceConfig* config) override
    {
        ++asked;
        if (!choice)
            return false;
        *config = *choice;
        return true;
    }
    std::optional<DataSourceConfig> choice;
    int asked = 0;
};

// The main window's queue of data-target values; a preview applies them
// itself while it waits.
class AppliedUpdates : public IDataTargetUpdates
{
public:
    ~AppliedUpdates() override { ProcessPosted(0); }
    bool Post(UpdateEntry& entry) override
    {
        queue.push_back(&entry);
        return true;
    }
    bool ProcessPosted(int32_t) override
    {
        if (queue.empty())
            return false;
        while (!queue.empty()) {
            UpdateEntry* entry = queue.front();
            queue.pop_front();
            entry->Update();
        }
        return true;
    }
    std::deque<UpdateEntry*> queue;
};

class PictureClipboard : public IImageClipboard
{
public:
    bool SetDib(const std::vector<uint8_t>&) override { return false; }
    bool HasDib() const override { return true; }
    bool GetDib(std::vector<uint8_t>* packedDib) const override
    {
        *packedDib = dib;
        return true;
    }
    std::vector<uint8_t> dib;
};

void PutLittleEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// A packed 4 x 4 DIB of 24-bit pixels, as another program puts a picture
// on the clipboard.
std::vector<uint8_t> SmallDib()
{
    constexpr int kSide = 4;
    constexpr size_t kHeader = 40;
    constexpr size_t kRow = kSide * 3;
    std::vector<uint8_t> dib(kHeader + kRow * kSide, 0x80);
    std::memset(dib.data(), 0, kHeader);
    PutLittleEndian(dib, 0, kHeader, 4);
    PutLittleEndian(dib, 4, kSide, 4);
    PutLittleEndian(dib, 8, kSide, 4);
    PutLittleEndian(dib, 12, 1, 2);
    PutLittleEndian(dib, 14, 24, 2);
    return dib;
}

class CanvasImportCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        if (!EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
        orvia::ServiceOrDefault<PromptService>().SetHeadless(true);
        for (const char* key : {"Main Frame", "Canvas", "ToolBar", "Playout", "Manipulator", "Preference"})
            orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QString::fromLatin1(key));
        m_core = std::make_unique<CMainFrame>();
        m_coreService = std::make_unique<ScopedService<CMainFrame>>(m_core.get());
        m_window = std::make_unique<CMainFrameWnd>(*m_core);
        ASSERT_TRUE(m_window->OnCreate());
        m_editor = std::make_unique<EditorCanvas>(kImportCanvas);
        m_documentService = std::make_unique<ScopedService<CTimelineDoc>>(&m_editor->Document());
        m_view = new CMfcglView(&m_editor->Document());
        ASSERT_TRUE(m_view->OnCreate());
        m_editor->Outputs().Bind(m_view);
        m_view->AttachFrameBuffer(m_editor->CanvasBuffer());
        m_window->AddCanvasView(m_view);
        m_scene = m_editor->Document().GetCurrentScene();
        ASSERT_NE(m_scene, nullptr);
        QImage picture(16, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        m_picture = QString::fromStdString(m_dir.file("Logo.png"));
        ASSERT_TRUE(picture.save(m_picture));
        m_files.file = m_picture;
    }
    void TearDown() override
    {
        if (m_view) {
            m_editor->Outputs().Unbind();
            m_view->DetachDocument();
        }
        m_window.reset();
        m_documentService.reset();
        m_editor.reset();
        m_coreService.reset();
        m_core.reset();
    }

    bool Press(uint32_t bar, uint32_t command)
    {
        m_window->OnIdleUpdate();
        for (QAction* action : m_window->GetToolBar(bar)->actions()) {
            if (action->data().toUInt() == command && action->isEnabled()) {
                action->trigger();
                QApplication::processEvents();
                return true;
            }
        }
        return false;
    }
    bool PressTool(uint32_t command) { return Press(ID_VIEW_TOOLS_BAR, command); }
    CNode* Named(const QString& name) const { return m_scene->FindNodeW(name, nullptr); }
    CWindow2D* SelectedWindow() const
    {
        CNode* node = m_editor->Document().GetSelectedNode(m_scene);
        return node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr;
    }
    static int PictureElements(CWindow2D& window)
    {
        int pictures = 0;
        for (const auto& element : window.LegacyWindow().DisplayData().ElementList().Elements())
            pictures += element->Kind() != 0 ? 1 : 0;
        return pictures;
    }

    // The "Data Source" dialog's answer: a CSV file of `text`.
    void ChooseCsv(const std::string& text)
    {
        writeFile(m_dir.file("scores.csv"), text);
        DataSourceConfig csv;
        csv.kind = DataSourceConfig::Kind::Csv;
        csv.file = QString::fromStdString(m_dir.file("scores.csv"));
        m_sources.choice = csv;
    }

    TempDir m_dir;
    QString m_picture;
    ChosenFiles m_files;
    ChosenSource m_sources;
    ScopedService<IDataSourceSetup> m_sourcesService{&m_sources};
    FakePropertyManager m_properties;
    ScopedService<views::IAssetFileChooser> m_filesService{&m_files};
    std::unique_ptr<CMainFrame> m_core;
    std::unique_ptr<ScopedService<CMainFrame>> m_coreService;
    std::unique_ptr<CMainFrameWnd> m_window;
    std::unique_ptr<EditorCanvas> m_editor;
    std::unique_ptr<ScopedService<CTimelineDoc>> m_documentService;
    CMfcglView* m_view = nullptr; // the window's
    CSceneGraph* m_scene = nullptr;
};

TEST_F(CanvasImportCommands, AGraphicGoesOnANodeNamedAfterItsFile)
{
    const int32_t before = m_scene->NodeCount();
    ASSERT_TRUE(PressTool(ID_IMPORT_GRAPHIC));
    ASSERT_EQ(m_files.kinds.size(), 1u);
    EXPECT_EQ(m_files.kinds[0], views::IAssetFileChooser::Kind::Graphic);
    CNode* node = Named(QStringLiteral("Logo.png"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(m_scene->NodeCount(), before + 1);
    EXPECT_EQ(m_editor->Document().GetSelectedNode(m_scene), node);
    auto* image = dynamic_cast<C2DObjectPrimitive*>(node->GetPrimitive());
    ASSERT_NE(image, nullptr);
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_TRUE(image->GetFirstImageSize(&width, &height));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 8);
    // A file that does not load adds nothing.
    m_files.file = QString::fromStdString(m_dir.file("missing.png"));
    ASSERT_TRUE(PressTool(ID_IMPORT_GRAPHIC));
    EXPECT_EQ(m_scene->NodeCount(), before + 1);
}

TEST_F(CanvasImportCommands, TheImportCommandPicksItsGraphicInTheFileDialogWithPreview)
{
    ui::CFileDialogMemory memory;
    ScopedService<ui::CFileDialogMemory> memoryService(&memory);
    memory.SetLastPictureFolder(QFileInfo(m_picture).absolutePath());
    CPreferences preferences;
    preferences.SetPathLoadOption(0);
    ScopedService<CPreferences> preferencesService(&preferences);
    ui::CAssetFileChooser chooser;
    ScopedService<views::IAssetFileChooser> chooserService(&chooser);
    int32_t previewWidth = 0;
    // The dialog is answered once it is up (the tool bar's update runs
    // events before the command does).
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<CMyFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        dialog->OnSelectionChanged(m_picture);
        previewWidth = dialog->ImageWidth();
        dialog->accept();
    });
    poll.start();
    const int32_t before = m_scene->NodeCount();
    ASSERT_TRUE(PressTool(ID_IMPORT_GRAPHIC));
    EXPECT_EQ(previewWidth, 16) << "the dialog showed the picture's size";
    EXPECT_NE(Named(QStringLiteral("Logo.png")), nullptr);
    EXPECT_EQ(m_scene->NodeCount(), before + 1);
}

TEST_F(CanvasImportCommands, TheSelectedTextWindowTakesThePictureAskedOrNot)
{
    ASSERT_TRUE(PressTool(ID_INSERT_TEXT_WINDOW));
    CWindow2D* window = SelectedWindow();
    ASSERT_NE(window, nullptr);
    const int32_t nodes = m_scene->NodeCount();

    // Not asked with the preference 0.
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Preference"), QStringLiteral("CONFIRM_EMBEDDED_IMAGES"), 0);
    {
        PromptCollector prompts;
        ASSERT_TRUE(PressTool(ID_IMPORT_GRAPHIC));
        EXPECT_EQ(prompts.Count(), 0u);
    }
    EXPECT_EQ(PictureElements(*window), 1);
    EXPECT_EQ(m_scene->NodeCount(), nodes) << "embedded, not a node of its own";

    // Asked with the preference 1 (unattended the answer is Yes).
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Preference"), QStringLiteral("CONFIRM_EMBEDDED_IMAGES"), 1);
    {
        PromptCollector prompts;
        ASSERT_TRUE(PressTool(ID_IMPORT_GRAPHIC));
        ASSERT_EQ(prompts.Count(), 1u);
        EXPECT_EQ(prompts.Records()[0].text,
                  QStringLiteral("Embed image in \"2D Text 1\"?\n(Select No to add to scene, Cancel to Abort)"));
    }
    EXPECT_EQ(PictureElements(*window), 2);

    // "TVObject" is never embedded: it goes on a node of that name.
    ASSERT_NE(m_view->ImportImage(m_picture, QStringLiteral("TVObject")), nullptr);
    EXPECT_EQ(PictureElements(*window), 2);
    EXPECT_NE(Named(QStringLiteral("TVObject")), nullptr);
}

// A layered document made by ImageMagick's convert: a white 40 x 20
// composite, then each layer (width, height, left, top, colour, label).
struct ImportTestLayer
{
    int width, height, left, top;
    const char* colour;
    const char* label;
};

QString WriteImportLayers(const TempDir& dir, const char* name, const std::vector<ImportTestLayer>& layers)
{
    QStringList args = {QStringLiteral("-size"), QStringLiteral("40x20"), QStringLiteral("xc:white")};
    for (const ImportTestLayer& layer : layers) {
        args << QStringLiteral("(") << QStringLiteral("-size") << QStringLiteral("%1x%2").arg(layer.width).arg(layer.height)
             << QStringLiteral("xc:%1").arg(QLatin1String(layer.colour)) << QStringLiteral("-set")
             << QStringLiteral("label") << QString::fromLatin1(layer.label) << QStringLiteral("-repage")
             << QStringLiteral("+%1+%2").arg(layer.left).arg(layer.top) << QStringLiteral(")");
    }
    const QString path = QString::fromStdString(dir.file(name));
    args << path;
    QProcess convert;
    convert.start(QStringLiteral("convert"), args);
    if (!convert.waitForFinished(30000) || convert.exitCode() != 0)
        return QString();
    return path;
}

class ImportLines : public IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

double ImportedValue(CNode& node, int32_t attribute)
{
    CAnimationState* state = node.GetAnimationState(node.GetStartFrame(), 0, false);
    return state ? state->GetAttribute(attribute, true) : 0.0;
}

// "Graphic" with a file of three layers: three image nodes named after the
// file and the layers (an unnamed one by its index), placed where the
// layers lie relative to each other, y growing upwards; the import is
// recorded as one line of its own.
TEST_F(CanvasImportCommands, ALayeredFileComesInAsOneNodePerLayerWhereTheLayersLie)
{
    const QString psd = WriteImportLayers(m_dir, "Logo.psd",
                                          {{10, 10, 5, 3, "red", "Title"},
                                           {8, 6, 20, 10, "blue", "Strap"},
                                           {4, 4, 30, 2, "green", ";;;"}});
    ASSERT_FALSE(psd.isEmpty()) << "ImageMagick's convert makes the layered file";
    m_files.file = psd;
    const int32_t before = m_scene->NodeCount();
    ImportLines recorder;
    m_view->DrawNow();
    {
        ScopedService<IMacroRecorder> recording(&recorder);
        ASSERT_TRUE(PressTool(ID_IMPORT_GRAPHIC));
    }
    m_view->DrawNow();
    EXPECT_EQ(m_scene->NodeCount(), before + 3);
    CNode* title = Named(QStringLiteral("Logo - title"));
    CNode* strap = Named(QStringLiteral("Logo - strap"));
    CNode* third = Named(QStringLiteral("Logo - layer 2"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(strap, nullptr);
    ASSERT_NE(third, nullptr);
    ASSERT_FALSE(recorder.lines.empty());
    EXPECT_EQ(recorder.lines[0], QStringLiteral("ActiveCanvas.Scene.ImportFile otPhotoshopLayers, \"%1\"").arg(psd));
    for (const QString& line : recorder.lines)
        EXPECT_FALSE(line.contains(QStringLiteral("otImage"))) << line.toStdString();

    // Layer centres: title (10, 8), strap (24, 13), third (32, 4) in
    // document pixels, top down; the nodes keep their differences.
    const double titleX = ImportedValue(*title, orvia::attr::XPosition);
    const double titleY = ImportedValue(*title, orvia::attr::YPosition);
    const double strapDx = ImportedValue(*strap, orvia::attr::XPosition) - titleX;
    const double strapDy = ImportedValue(*strap, orvia::attr::YPosition) - titleY;
    const double thirdDx = ImportedValue(*third, orvia::attr::XPosition) - titleX;
    const double thirdDy = ImportedValue(*third, orvia::attr::YPosition) - titleY;
    // Scene units per document pixel, as the title's image is drawn.
    auto* titleImage = dynamic_cast<C2DObjectPrimitive*>(title->GetPrimitive());
    ASSERT_NE(titleImage, nullptr);
    double titleWidth = 0.0;
    double titleHeight = 0.0;
    titleImage->GetObjectSize(&titleWidth, &titleHeight);
    ASSERT_GT(titleWidth, 0.0);
    ASSERT_GT(titleHeight, 0.0);
    const double unitX = titleWidth / 10.0;
    const double unitY = titleHeight / 10.0;
    EXPECT_NEAR(strapDx, 14.0 * unitX, unitX * 0.5);
    EXPECT_NEAR(strapDy, -5.0 * unitY, unitY * 0.5) << "lower in the document: lower on the canvas";
    EXPECT_NEAR(thirdDx, 22.0 * unitX, unitX * 0.5);
    EXPECT_NEAR(thirdDy, 4.0 * unitY, unitY * 0.5);
    // Fully opaque layers are not made transparent.
    EXPECT_EQ(ImportedValue(*title, orvia::attr::Transparency), 0.0);
    EXPECT_EQ(ImportedValue(*strap, orvia::attr::Transparency), 0.0);
}

// The opacity byte of each layer record of a Photoshop file ImageMagick
// wrote (after the record's "8BIM" and blend key), in layer order.
std::vector<qsizetype> ImportLayerOpacityBytes(const QByteArray& file)
{
    std::vector<qsizetype> at;
    for (qsizetype from = file.indexOf("8BIM"); from >= 0; from = file.indexOf("8BIM", from + 4)) {
        const QByteArray key = file.mid(from + 4, 4);
        if (key == "norm" || key == "mron")
            at.push_back(from + 8);
    }
    return at;
}

// A layer of transparency 51 (opacity 204) keys Transparency 20 on its
// node; an opaque layer keys none.
TEST_F(CanvasImportCommands, ALayersTransparencyIsKeyedOnItsNode)
{
    QString psd = WriteImportLayers(m_dir, "Veil.psd",
                                    {{10, 10, 5, 3, "red", "Solid"}, {8, 6, 20, 10, "blue", "Sheer"}});
    ASSERT_FALSE(psd.isEmpty()) << "ImageMagick's convert makes the layered file";
    QFile file(psd);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const std::vector<qsizetype> opacity = ImportLayerOpacityBytes(bytes);
    ASSERT_EQ(opacity.size(), 2u) << "one record a layer";
    bytes[opacity[1]] = static_cast<char>(204);
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    m_files.file = psd;
    m_view->DrawNow();
    ASSERT_TRUE(PressTool(ID_IMPORT_GRAPHIC));
    CNode* solid = Named(QStringLiteral("Veil - solid"));
    CNode* sheer = Named(QStringLiteral("Veil - sheer"));
    ASSERT_NE(solid, nullptr);
    ASSERT_NE(sheer, nullptr);
    EXPECT_DOUBLE_EQ(ImportedValue(*sheer, orvia::attr::Transparency), 20.0);
    EXPECT_EQ(ImportedValue(*solid, orvia::attr::Transparency), 0.0);
}

// The first layer is placed through the scene's camera: the view angle in
// use takes the camera's eye offset and projection.
TEST_F(CanvasImportCommands, TheFirstLayerIsPlacedAsTheScenesCameraSeesIt)
{
    const QString psd = WriteImportLayers(m_dir, "Crest.psd",
                                          {{10, 10, 5, 3, "red", "Shield"}, {8, 6, 20, 10, "blue", "Motto"}});
    ASSERT_FALSE(psd.isEmpty()) << "ImageMagick's convert makes the layered file";
    if (!m_scene->GetCamera()) {
        ASSERT_NE(m_scene->CreateDefaultCamera(1), nullptr);
    }
    auto* camera = dynamic_cast<CCameraPrimitive*>(m_scene->GetCamera());
    ASSERT_NE(camera, nullptr);
    camera->SetEyeOffset(true);
    orvia::CFrameBuffer* buffer = m_view->GetFrameBuffer();
    ASSERT_NE(buffer, nullptr);
    orvia::CViewAngle& angle = buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle()));
    double identity[16] = {};
    for (int i = 0; i < 16; i += 5)
        identity[i] = 1.0;
    angle.SetModelView(identity);
    m_files.file = psd;
    m_view->DrawNow();
    ASSERT_TRUE(PressTool(ID_IMPORT_GRAPHIC));
    ASSERT_NE(Named(QStringLiteral("Crest - shield")), nullptr);
    double eyeOffset[16];
    camera->GetEyeOffsetMatrix(eyeOffset);
    EXPECT_NEAR(eyeOffset[14], -1.2, 1e-6);
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(angle.GetModelView()[static_cast<size_t>(i)], eyeOffset[i]) << i;
    double projection[16];
    if (camera->GetProjectionMatrix(projection)) {
        for (int i = 0; i < 16; ++i)
            EXPECT_DOUBLE_EQ(angle.GetProjection()[static_cast<size_t>(i)], projection[i]) << i;
    }
}

TEST_F(CanvasImportCommands, AFileOfOneLayerComesInAsOneImage)
{
    const QString psd = WriteImportLayers(m_dir, "Single.psd", {{10, 10, 5, 3, "red", "Only"}});
    ASSERT_FALSE(psd.isEmpty()) << "ImageMagick's convert makes the layered file";
    m_files.file = psd;
    const int32_t before = m_scene->NodeCount();
    ImportLines recorder;
    {
        ScopedService<IMacroRecorder> recording(&recorder);
        ASSERT_TRUE(PressTool(ID_IMPORT_GRAPHIC));
    }
    EXPECT_EQ(m_scene->NodeCount(), before + 1);
    EXPECT_NE(Named(QStringLiteral("Single.psd")), nullptr);
    ASSERT_FALSE(recorder.lines.empty());
    EXPECT_EQ(recorder.lines[0], QStringLiteral("ActiveCanvas.Scene.ImportFile otImage, \"%1\"").arg(psd));
}

TEST_F(CanvasImportCommands, AClockTakesNoPicture)
{
    ASSERT_TRUE(PressTool(ID_INSERT_CLOCK));
    CWindow2D* clock = SelectedWindow();
    ASSERT_NE(clock, nullptr);
    PromptCollector prompts;
    ASSERT_TRUE(PressTool(ID_IMPORT_GRAPHIC));
    EXPECT_EQ(prompts.Count(), 0u) << "no question for a clock";
    EXPECT_EQ(PictureElements(*clock), 0);
    EXPECT_NE(Named(QStringLiteral("Logo.png")), nullptr);
}

// The 3D templates as the program installs them, for what an import asks.
class EmbeddingTemplates : public views::I3DTemplates
{
public:
    C3DTemplate* TemplateOfNode(CNode& node) override { return C3DTemplate::FromNode(&node); }
    void ReleaseCacheResources() override {}
    bool HitTextArea(C3DTemplate&, int32_t, int32_t) override { return false; }
    int32_t ReplaceFont(CSceneGraph&, const EFFPAR&, const LOGFONTA&) override { return 0; }
    bool InsertImage(C3DTemplate& active, const QString& path) override { return active.InsertImage(path); }
};

TEST_F(CanvasImportCommands, AGraphicOnATemplateUnderEditGoesIntoItsTextAtTheCaret)
{
    EmbeddingTemplates templates;
    ScopedService<views::I3DTemplates> templatesService(&templates);
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    m_files.file = QString::fromStdString(m_dir.file("Wide.png"));
    ASSERT_TRUE(wide.save(m_files.file));
    // "OK" in a template, the caret between the two letters, the template
    // selected for editing.
    auto* headline = new C3DTemplate;
    CNode* node = m_view->CreateNode(headline, QStringLiteral("Headline"), 0.0, 0.0, 1.0, 1.0, false, 0, -1);
    ASSERT_NE(node, nullptr);
    node->AddRef();
    ASSERT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
    node->Release();
    headline->SetWorldPerPixel(0.002);
    m_view->EnsureContextCurrent();
    ASSERT_EQ(headline->ParseRtf("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 OK}"), S_OK);
    ASSERT_EQ(headline->GetPara()->GetCharCount(), 2);
    headline->SetSelection(1, 1);
    m_editor->Document().SelectNode(node, true, false, false, m_scene);

    {
        PromptCollector prompts;
        ASSERT_TRUE(PressTool(ID_IMPORT_GRAPHIC));
        ASSERT_EQ(prompts.Count(), 1u);
        EXPECT_EQ(prompts.Records()[0].text,
                  QStringLiteral("Embed image in \"Headline\"?\n(Select No to add to scene, Cancel to Abort)"));
    }
    const CRichTextPara& text = *headline->GetPara();
    ASSERT_EQ(text.GetCharCount(), 3) << "one placeholder character more";
    EXPECT_EQ(text.GetChar(1)->GetKind(), CRichTextChar::kPicture);
    EXPECT_EQ(text.GetChar(2)->GetCode(), u'K') << "put in at the caret";
    EXPECT_DOUBLE_EQ(headline->GetEmbeddedAspect(1), 2.0) << "200 wide over 100 high";
    EXPECT_EQ(headline->GetEmbeddedFiles().at(1), m_files.file);
    int32_t from = 0;
    int32_t to = 0;
    text.GetSelection(&from, &to);
    EXPECT_EQ(from, 2) << "the caret after the picture";
    EXPECT_EQ(Named(QStringLiteral("Wide.png")), nullptr) << "no image object of its own";
}

class EmbeddingMovieTemplates : public EmbeddingTemplates
{
public:
    bool InsertMovie(C3DTemplate& active, const QString& path, double aspect) override
    {
        return active.InsertMovie(path, aspect);
    }
};

// "Media" with a template under edit: after the question the clip goes into
// its text at the caret as one placeholder as wide as the clip's frames.
TEST_F(CanvasImportCommands, MediaOnATemplateUnderEditGoesIntoItsTextAtTheCaret)
{
    const QString clip = QString::fromStdString(m_dir.file("Wide.mov"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                                            QStringLiteral("lavfi"), QStringLiteral("-i"),
                                            QStringLiteral("testsrc=size=64x32:rate=25"), QStringLiteral("-frames:v"),
                                            QStringLiteral("10"), QStringLiteral("-c:v"), QStringLiteral("png"), clip});
    ASSERT_TRUE(ffmpeg.waitForFinished(30000) && ffmpeg.exitCode() == 0) << "ffmpeg makes the clip";
    EmbeddingMovieTemplates templates;
    ScopedService<views::I3DTemplates> templatesService(&templates);
    ui::CMoviePropertiesEditor editor([&clip](QWidget*) { return clip; },
                                      [](ui::CMovieDialog& dialog) {
                                          dialog.accept();
                                          return dialog.result();
                                      });
    ScopedService<views::IMovieProperties> propertiesService(&editor);
    auto* headline = new C3DTemplate;
    CNode* node = m_view->CreateNode(headline, QStringLiteral("Headline"), 0.0, 0.0, 1.0, 1.0, false, 0, -1);
    ASSERT_NE(node, nullptr);
    node->AddRef();
    ASSERT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
    node->Release();
    headline->SetWorldPerPixel(0.002);
    m_view->EnsureContextCurrent();
    ASSERT_EQ(headline->ParseRtf("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 OK}"), S_OK);
    headline->SetSelection(1, 1);
    m_editor->Document().SelectNode(node, true, false, false, m_scene);
    {
        PromptCollector prompts;
        ASSERT_TRUE(PressTool(ID_INSERT_MEDIA));
        ASSERT_EQ(prompts.Count(), 1u);
        EXPECT_EQ(prompts.Records()[0].text,
                  QStringLiteral("Embed media in \"Headline\"?\n(Select No to add to scene, Cancel to Abort)"));
    }
    const CRichTextPara& text = *headline->GetPara();
    ASSERT_EQ(text.GetCharCount(), 3) << "one placeholder character more";
    EXPECT_EQ(text.GetChar(1)->GetKind(), CRichTextChar::kMovie);
    EXPECT_EQ(text.GetChar(2)->GetCode(), u'K') << "put in at the caret";
    EXPECT_DOUBLE_EQ(headline->GetEmbeddedAspect(1), 2.0) << "64 wide over 32 high";
    EXPECT_EQ(headline->GetEmbeddedFiles().at(1), clip);
    EXPECT_EQ(Named(QStringLiteral("Media--Wide.mov")), nullptr) << "no movie node of its own";
}

// A picture file sent to the view as a folder and a name: an object on the
// scene, or (wParam 0) the background; without the record nothing.
TEST_F(CanvasImportCommands, APictureFileSentToTheViewBecomesAnObjectOrTheBackground)
{
    const ReceiverRef view = m_view->GetMessageReceiver();
    const QFileInfo picture(m_picture);
    intptr_t result = -1;
    ASSERT_TRUE(SendMessage(view, msg::UWM_VIEW_ADD_IMAGE_FILE, 1, 0, nullptr, 1000, &result));
    EXPECT_EQ(result, 0) << "no record";
    ASSERT_TRUE(SendMessage(view, msg::UWM_VIEW_ADD_IMAGE_FILE, 1, 0,
                            MakePayload<views::ImageFileRequest>(views::ImageFileRequest{picture.path(), picture.fileName()}),
                            1000, &result));
    EXPECT_EQ(result, 1);
    EXPECT_NE(Named(QStringLiteral("Logo.png")), nullptr);
    const int32_t nodes = m_scene->NodeCount();
    ASSERT_TRUE(SendMessage(view, msg::UWM_VIEW_ADD_IMAGE_FILE, 0, 0,
                            MakePayload<views::ImageFileRequest>(views::ImageFileRequest{picture.path(), picture.fileName()}),
                            1000, &result));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(m_scene->NodeCount(), nodes) << "the background is no node";
    EXPECT_NE(m_editor->Document().GetBackgroundImage(m_scene), nullptr);
}

// The import by an 8-bit file name and an automation kind: an image
// object (6), the background (7 centred, 8 sized to fit); other kinds, no
// name or a file that is no picture import nothing.
TEST_F(CanvasImportCommands, AnImportByNameTakesTheKindsOfPictureImports)
{
    const QByteArray name = m_picture.toUtf8();
    EXPECT_EQ(m_view->ImportFileByName(name.constData(), CMfcglView::kImportFileImage, 0), 1);
    EXPECT_NE(Named(QStringLiteral("Logo.png")), nullptr);
    const int32_t nodes = m_scene->NodeCount();
    EXPECT_EQ(m_view->ImportFileByName(name.constData(), CMfcglView::kImportFileBackgroundCentred, 0), 1);
    EXPECT_NE(m_editor->Document().GetBackgroundImage(m_scene), nullptr);
    EXPECT_EQ(m_view->ImportFileByName(name.constData(), CMfcglView::kImportFileBackgroundFitted, 0), 1);
    EXPECT_EQ(m_scene->NodeCount(), nodes) << "a background is no node";
    EXPECT_EQ(m_view->ImportFileByName(name.constData(), 11, 0), 0) << "a model is no picture import";
    EXPECT_EQ(m_view->ImportFileByName(nullptr, CMfcglView::kImportFileImage, 0), 0);
    const QByteArray missing = (m_picture + QStringLiteral(".gone")).toUtf8();
    EXPECT_EQ(m_view->ImportFileByName(missing.constData(), CMfcglView::kImportFileImage, 0), 0);
    EXPECT_EQ(m_scene->NodeCount(), nodes);
}

TEST_F(CanvasImportCommands, APastedPictureBecomesAGraphicAndADamagedOneSaysSo)
{
    PictureClipboard clipboard;
    ScopedService<IImageClipboard> clipboardService(&clipboard);
    clipboard.dib = SmallDib();
    ASSERT_TRUE(Press(ID_VIEW_STANDARD_BAR, ID_EDIT_PASTE));
    CNode* graphic = Named(QStringLiteral("Graphic"));
    ASSERT_NE(graphic, nullptr);
    EXPECT_NE(dynamic_cast<C2DObjectPrimitive*>(graphic->GetPrimitive()), nullptr);

    const int32_t nodes = m_scene->NodeCount();
    clipboard.dib.resize(20); // cut inside its header
    PromptCollector prompts;
    m_editor->Document().SelectNode(nullptr, false, false, false, m_scene);
    EXPECT_FALSE(m_view->PasteGraphic());
    EXPECT_EQ(m_scene->NodeCount(), nodes);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Format not supported; Could not create object!"));
}

TEST_F(CanvasImportCommands, ADataObjectTakesTheFirstFreeNumber)
{
    ChooseCsv("Team\nReds\n");
    ASSERT_TRUE(PressTool(ID_INSERT_TEXT_WINDOW));
    ASSERT_TRUE(PressTool(ID_INSERT_TEXT_WINDOW));
    Named(QStringLiteral("2D Text 1"))->SetName(QStringLiteral("Data Object 1"));
    Named(QStringLiteral("2D Text 2"))->SetName(QStringLiteral("Data Object 3"));
    ASSERT_TRUE(PressTool(ID_INSERT_DATA_OBJECT));
    CNode* made = Named(QStringLiteral("Data Object 2"));
    ASSERT_NE(made, nullptr);
    auto* data = dynamic_cast<DataObjectPrimitive*>(made->GetPrimitive());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(m_editor->Document().GetSelectedNode(m_scene), made);
    // Inserted with its On Update command on; handing it the scene's
    // elements as targets holds its node's last frame.
    EXPECT_TRUE(data->HasOnUpdateCommand());
    EXPECT_TRUE(made->GetHoldLastFrame());
}

TEST_F(CanvasImportCommands, ADataObjectIsPlacedWithTheSourceChosenAndCancelPlacesNothing)
{
    // The objects' named properties, as a play item keeps them.
    m_scene->SetPropertyManager(&m_properties);
    const int32_t nodes = m_scene->NodeCount();
    ASSERT_TRUE(PressTool(ID_INSERT_DATA_OBJECT));
    EXPECT_EQ(m_sources.asked, 1);
    EXPECT_EQ(m_scene->NodeCount(), nodes) << "Cancel";
    EXPECT_EQ(Named(QStringLiteral("Data Object 1")), nullptr);

    ChooseCsv("Team,Score\nReds,3\nBlues,1\n");
    ASSERT_TRUE(PressTool(ID_INSERT_DATA_OBJECT));
    CNode* made = Named(QStringLiteral("Data Object 1"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(m_scene->NodeCount(), nodes + 1);
    auto* data = dynamic_cast<DataObjectPrimitive*>(made->GetPrimitive());
    ASSERT_NE(data, nullptr);
    Variant stored;
    ASSERT_TRUE(data->GetPropertyValue(QString(), QStringLiteral("_Configuration"), &stored, -1));
    EXPECT_EQ(stored.String(), m_sources.choice->Format());
    ASSERT_TRUE(data->GetPropertyValue(QString(), QStringLiteral("_Data Source"), &stored, -1));
    EXPECT_EQ(stored.String(), QStringLiteral("scores.csv"));
}

TEST_F(CanvasImportCommands, PreviewDataShowsTheFirstRecordOfEveryDataObject)
{
    m_window->OnIdleUpdate();
    EXPECT_FALSE(m_window->IsCommandEnabled(ID_PREVIEW_DATA)) << "no data object in the scene";
    ASSERT_TRUE(PressTool(ID_IMPORT_GRAPHIC));
    CNode* logo = Named(QStringLiteral("Logo.png"));
    ASSERT_NE(logo, nullptr);
    logo->SetName(QStringLiteral("Team"));
    m_scene->SetPropertyManager(&m_properties);
    // Row 1 hides the picture ("-"), row 2 would show it again.
    ChooseCsv("Team\n-\nLogo.png\n");
    ASSERT_TRUE(PressTool(ID_INSERT_DATA_OBJECT));
    auto* data = dynamic_cast<DataObjectPrimitive*>(Named(QStringLiteral("Data Object 1"))->GetPrimitive());
    ASSERT_NE(data, nullptr);
    data->SetPreviewOnRead(false);

    AppliedUpdates updates;
    const ScopedService<IDataTargetUpdates> updatesService(&updates);
    orvia::test::LogCapture log;
    ASSERT_TRUE(PressTool(ID_PREVIEW_DATA));
    EXPECT_EQ(log.Count("Main", "Previewing \"Data Object 1\""), 1u) << "forced, though it does not preview on read";
    auto* image = dynamic_cast<C2DObjectPrimitive*>(logo->GetPrimitive());
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->IsShown());
}

TEST_F(CanvasImportCommands, ADataObjectWhoseSourceDoesNotOpenIsNotPlaced)
{
    // A new object names no source, so asking for its source to be opened
    // first fails, and the scene is left as it was.
    const int32_t nodes = m_scene->NodeCount();
    EXPECT_TRUE(orvia::Failed(m_view->InsertDataObject(true)));
    EXPECT_EQ(m_scene->NodeCount(), nodes);
    EXPECT_EQ(Named(QStringLiteral("Data Object 1")), nullptr);
}

TEST_F(CanvasImportCommands, DataObjectPropertiesOpensTheObjectsSourceAndPreviewsTheSourceChosen)
{
    m_scene->SetPropertyManager(&m_properties);
    ChooseCsv("Team\nReds\n");
    ASSERT_TRUE(PressTool(ID_INSERT_DATA_OBJECT));
    CNode* made = Named(QStringLiteral("Data Object 1"));
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(m_editor->Document().GetSelectedNode(m_scene), made);
    const int asked = m_sources.asked;
    ChooseCsv("Team\nBlues\n");
    EXPECT_TRUE(m_window->OnCommand(ID_DATA_OBJECT_PROPERTIES));
    EXPECT_EQ(m_sources.asked, asked + 1);
    // Cancel keeps the source the object has.
    auto* data = dynamic_cast<DataObjectPrimitive*>(made->GetPrimitive());
    ASSERT_NE(data, nullptr);
    Variant before;
    ASSERT_TRUE(data->GetPropertyValue(QString(), QStringLiteral("_Configuration"), &before, -1));
    m_sources.choice.reset();
    EXPECT_TRUE(m_window->OnCommand(ID_DATA_OBJECT_PROPERTIES));
    EXPECT_EQ(m_sources.asked, asked + 2);
    Variant after;
    ASSERT_TRUE(data->GetPropertyValue(QString(), QStringLiteral("_Configuration"), &after, -1));
    EXPECT_EQ(after.String(), before.String());
    // Another kind of object selected: nothing is asked.
    ASSERT_TRUE(PressTool(ID_INSERT_TEXT_WINDOW));
    ASSERT_NE(SelectedWindow(), nullptr);
    EXPECT_TRUE(m_window->OnCommand(ID_DATA_OBJECT_PROPERTIES));
    EXPECT_EQ(m_sources.asked, asked + 2);
}

} // namespace
} // namespace orvia::test
