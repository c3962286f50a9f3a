// Objects the operator makes and changes on the real canvas view.
// Characters typed with nothing under edit: each becomes a 3D character
// object at the 3D cursor, named after its code, one undo step each, the
// cursor moving on by the character's width; a character made for a 3D
// template files no undo step of its own. Pictures as backgrounds: of the
// canvas, centred or sized to fit, or of the selected text window, each a
// recorded line. A 3D model object takes another model file.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "core/types/FontData.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/message/DocumentStreamSections.h"
#include "document/undo/UndoList.h"
#include "gl/DualGL.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "objects2d/ImageRegistration.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/egl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/ClipData.h"
#include "scene/ports/SceneDocument.h"
#include "templates3d/Templates3dTestSupport.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/EngineTypes.h"
#include "text/window/Window2D.h"
#include "views/CanvasOutputs.h"
#include "views/ports/TextEditPropertyPage.h"
#include "views/ports/TextEntryFrame.h"
#include "views/ports/ImportFileChoice.h"
#include "document/CanvasHints.h"
#include "document/ports/DocumentView.h"
#include "output/ViewAngle.h"
#include "text/richtext/RichTextLine.h"
#include "text/richtext/RichTextPara.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "models3d/primitive/MeshPrimitiveTestSupport.h"
#include "models3d/primitive/ModelFileLoading.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "platform/prompt/PromptCollector.h"
#include "scene/ports/MacroRecording.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "platform/messaging/MessageNumbers.h"
#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/WindowMessages.h"

#include "support/TempDir.h"

#include "support/CanvasCamera.h"
#include "support/WidgetApplication.h"

#include <QDir>
#include <QScrollBar>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <cmath>
#include <memory>

namespace orvia::test {
namespace {

const CS kEditorObjectsCanvas(720, 486, 9, 10, 0, 0, 29.97f);

class CanvasEditorObjects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        if (!EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
        CDualGL::Register();
        static const bool registered = [] {
            CWindow2D::RegisterKinds();
            RegisterCameraAndLightPrimitives();
            RegisterImagePrimitive();
            return true;
        }();
        (void)registered;
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_documentService = std::make_unique<ScopedService<ISceneDocument>>(m_document.get());
        m_current = std::make_unique<ScopedService<CTimelineDoc>>(m_document.get());
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kEditorObjectsCanvas);
        m_outputs->Bind(nullptr);
        m_buffer = m_outputs->CurrentFrameBuffer();
        ASSERT_NE(m_buffer, nullptr);
        ASSERT_TRUE(m_buffer->AddSceneToPlayMap(true, 0, true));
        m_scene = m_buffer->GetScene();
        ASSERT_NE(m_scene, nullptr);
        if (!m_scene->GetDefaultFrameBuffer())
            m_scene->SetDefaultFrameBuffer(m_buffer);
        if (!m_scene->GetCamera()) {
            ASSERT_NE(AddCanvasCamera(*m_scene), nullptr);
        }
        m_view = std::make_unique<CMfcglView>(m_document.get());
        ASSERT_TRUE(m_view->OnCreate());
        m_outputs->Bind(m_view.get());
        m_view->AttachFrameBuffer(m_buffer);
        m_view->resize(kEditorObjectsCanvas.width, kEditorObjectsCanvas.height);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        // The operator's text font: one this machine has.
        LOGFONTA font = engine2d::DefaultLogFont();
        engine2d::SetFaceName(font, QStringLiteral("DejaVu Sans"));
        m_document->RestoreTextStyle(font, m_document->GetCurrentTextEffects(), 0);
    }
    void TearDown() override
    {
        if (m_view) {
            m_outputs->Unbind();
            m_view->DetachDocument();
        }
        m_view.reset();
        if (m_outputs)
            m_outputs->Unbind();
        m_outputs.reset();
        if (m_document) {
            m_document->OnCloseDocument();
            m_document->GetFrameBufferMgr()->DeleteAll();
        }
        m_current.reset();
        m_documentService.reset();
        m_document.reset();
        CCharacterPrimitive::ClearDefaultFontData();
    }

    double Attribute(CNode* node, int32_t attribute)
    {
        CAnimationState* state = node->GetAnimationState(0, 0, false);
        return state ? state->GetAttribute(attribute, true) : std::nan("");
    }
    CNode* Named(const char* name) { return m_scene->FindNode(name, nullptr); }

    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<ScopedService<ISceneDocument>> m_documentService;
    std::unique_ptr<ScopedService<CTimelineDoc>> m_current;
    std::unique_ptr<CCanvasOutputs> m_outputs;
    CFrameBuffer* m_buffer = nullptr;
    CSceneGraph* m_scene = nullptr;
    std::unique_ptr<CMfcglView> m_view;
};

TEST_F(CanvasEditorObjects, ThreeTypedCharactersStandSideBySideEachOneUndoStep)
{
    m_view->SetCursorFromPoint(QPoint(200, 240));
    const int before = m_document->GetUndoList().Count();
    QTest::keyClicks(m_view.get(), QStringLiteral("HIW"));
    CNode* h = Named("H");
    CNode* i = Named("I");
    CNode* w = Named("W");
    ASSERT_NE(h, nullptr);
    ASSERT_NE(i, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(m_document->GetUndoList().Count(), before + 3) << "each character is an undo step";
    double width = 0.0;
    double height = 0.0;
    h->GetPrimitive()->GetTwoValues(&width, &height);
    ASSERT_GT(width, 0.0);
    EXPECT_NEAR(Attribute(i, attr::XPosition) - Attribute(h, attr::XPosition), width, 1e-9)
        << "the second stands one width of the first further on";
    EXPECT_GT(Attribute(w, attr::XPosition), Attribute(i, attr::XPosition));
    EXPECT_DOUBLE_EQ(Attribute(h, attr::YPosition), Attribute(w, attr::YPosition)) << "on one line";
    EXPECT_DOUBLE_EQ(Attribute(h, attr::ZPosition), CMfcglView::kInsertDepth);
    EXPECT_NEAR(Attribute(h, attr::XCenter), 0.5 * width, 1e-9);
    EXPECT_DOUBLE_EQ(Attribute(h, attr::QuaternionRotationW), 1.0);
    // One Undo takes the last character away.
    ASSERT_TRUE(m_document->GetUndoList().UndoStep());
    EXPECT_EQ(Named("W"), nullptr);
    EXPECT_NE(Named("I"), nullptr);
}

TEST_F(CanvasEditorObjects, WithoutAClickTheFirstCharactersStandAtTheInsertPointInLine)
{
    // A fresh canvas: no press has placed the cursor yet.
    QTest::keyClicks(m_view.get(), QStringLiteral("HI"));
    CNode* h = Named("H");
    CNode* i = Named("I");
    ASSERT_NE(h, nullptr);
    ASSERT_NE(i, nullptr);
    double width = 0.0;
    double height = 0.0;
    h->GetPrimitive()->GetTwoValues(&width, &height);
    ASSERT_GT(width, 0.0);
    EXPECT_NEAR(Attribute(h, attr::XPosition), 0.0, 1e-6) << "the first stands at the insert point, not the corner";
    EXPECT_NEAR(Attribute(h, attr::YPosition), 0.0, 1e-6);
    EXPECT_DOUBLE_EQ(Attribute(h, attr::ZPosition), CMfcglView::kInsertDepth);
    EXPECT_NEAR(Attribute(i, attr::XPosition) - Attribute(h, attr::XPosition), width, 1e-6)
        << "the second follows one width further on";
    EXPECT_NEAR(Attribute(i, attr::YPosition), Attribute(h, attr::YPosition), 1e-6) << "on one line";
}

TEST_F(CanvasEditorObjects, ASpaceAndACodeAbove255AreNamedByWhatTheyAre)
{
    m_view->OnChar(' ', 1, 0);
    EXPECT_NE(Named("Space"), nullptr);
    m_view->OnChar(300, 1, 0);
    EXPECT_NE(Named("U+300"), nullptr);
    struct Case
    {
        uint32_t code;
        const char* name;
    };
    for (const Case& c : {Case{'A', "A"}, Case{32, "Space"}, Case{0xE9, "\xC3\xA9"}, Case{0x9F, "U+159"},
                          Case{300, "U+300"}}) {
        EXPECT_EQ(CMfcglView::CharacterNodeName(c.code), QString::fromUtf8(c.name)) << c.code;
    }
}

TEST_F(CanvasEditorObjects, ACharacterForATemplateFilesNoUndoStepAndTakesTheTemplatesTiming)
{
    CFontData* font = AcquireFont("DejaVu Sans");
    ASSERT_NE(font, nullptr);
    auto* headline = new C3DTemplate;
    CNode* templateNode = m_view->CreateNode(headline, QStringLiteral("Headline"), 0.0, 0.0, 1.0, 1.0, false, 5, 80);
    ASSERT_NE(templateNode, nullptr);
    headline->SetRenderLayerBits(4);
    templateNode->AddRef();
    ASSERT_GE(m_scene->AddLink(templateNode, nullptr, -1, true), 0);
    templateNode->Release();
    const int before = m_document->GetUndoList().Count();
    m_view->CreateCharacterNode(new CCharacterPrimitive('O', font, headline, CCharacterPrimitive::kNoGlyphId,
                                                        CCharacterPrimitive::kNoBuildParameter, 1.0, 0),
                                headline);
    ReleaseCachedFont(font);
    CNode* glyph = Named("O");
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(m_document->GetUndoList().Count(), before);
    EXPECT_EQ(glyph->GetStartFrame(), 5);
    EXPECT_EQ(glyph->GetEndFrame(), 80);
    EXPECT_EQ(glyph->GetPrimitive()->GetRenderLayerBits(), 4) << "in the template's render layers";
}

// The canvas scrolled between two characters: the line goes on where it
// stood in the scene, each character one width of the one before further
// on (the cursor's place is mapped without the scroll's pan).
TEST_F(CanvasEditorObjects, ACharacterTypedAfterAScrollKeepsToTheLine)
{
    m_view->SetCursorFromPoint(QPoint(200, 240));
    QTest::keyClicks(m_view.get(), QStringLiteral("T"));
    CNode* t = Named("T");
    ASSERT_NE(t, nullptr);
    double width = 0.0;
    double height = 0.0;
    t->GetPrimitive()->GetTwoValues(&width, &height);
    QScrollBar* across = CMfcglViewCommands::CanvasScrollBars(*m_view)[0];
    ASSERT_NE(across, nullptr);
    CViewAngle& angle = m_buffer->GetViewAngle(static_cast<int32_t>(m_buffer->GetCurrentViewAngle()));
    const float panBefore = angle.GetPan()[0];
    for (int step = 0; step < 4; ++step)
        across->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    const double scrolled = angle.GetPan()[0] - panBefore;
    ASSERT_NE(scrolled, 0.0) << "the canvas scrolled";
    // The canvas is drawn scrolled before the next key.
    m_view->DrawNow();
    QTest::keyClicks(m_view.get(), QStringLiteral("oV"));
    CNode* o = Named("o");
    CNode* v = Named("V");
    ASSERT_NE(o, nullptr);
    ASSERT_NE(v, nullptr);
    double widthO = 0.0;
    o->GetPrimitive()->GetTwoValues(&widthO, &height);
    EXPECT_NEAR(Attribute(o, attr::XPosition) - Attribute(t, attr::XPosition), width, 1e-4);
    EXPECT_NEAR(Attribute(v, attr::XPosition) - Attribute(o, attr::XPosition), widthO, 1e-4);
}

// The text edit page as the row commands use it: what it was handed.
class RowsPage : public views::ITextEditPropertyPage
{
public:
    void ResetPendingInput() override {}
    void DetachView(const CMfcglView&) override {}
    uint32_t ModifyEventMask(uint32_t) override { return 0; }
    void SetEventMask(uint32_t) override {}
    void LoadTemplate(C3DTemplate&, bool) override {}
    void ReplaceSelection(const QString& text) override { replaced.push_back(text); }
    void ForwardKey(uint32_t message, uintptr_t key, intptr_t) override
    {
        if (message == 0x0100)
            keys.push_back(key);
    }
    void LoadRichText(C3DTemplate& active, uint32_t flags) override
    {
        int32_t start = -1;
        int32_t end = -1;
        active.GetPara()->GetSelection(&start, &end);
        loads.push_back({start, end});
        EXPECT_EQ(flags, kLoadWithSelection);
    }
    bool IsRightToLeftEntry() const override { return rightToLeft; }
    std::vector<QString> replaced;
    std::vector<uintptr_t> keys;
    std::vector<std::pair<int32_t, int32_t>> loads;
    bool rightToLeft = false;
};

TEST_F(CanvasEditorObjects, TheRowCommandsSelectTheCaretsRowAndStepBackByTheTextsDirection)
{
    RowsPage page;
    ScopedService<views::ITextEditPropertyPage> pageService(&page);
    C3DTemplate headline;
    m_view->SetTemplateOverride(&headline);
    const auto text = [](const char* rows) { return QString::fromLatin1(rows).replace(QLatin1Char('|'), QChar(13)); };
    // At the very end after a paragraph end: the text's last row.
    headline.ReplaceText(text("One|Two|"));
    headline.GetPara()->SetSelection(8, 8);
    const int32_t lastRow = headline.GetPara()->GetLineCount() - 1;
    ASSERT_GE(lastRow, 1);
    m_view->OnTemplateInsertRow();
    const CRichTextLine* last = headline.GetPara()->GetLine(lastRow);
    if (last->GetCharCount() > 0) {
        ASSERT_EQ(page.loads.size(), 1u);
        EXPECT_EQ(page.loads[0].first, last->GetFirstCharIndex());
    } else {
        EXPECT_TRUE(page.loads.empty()) << "an empty last row: the new row goes at the caret";
    }
    EXPECT_EQ(page.replaced, (std::vector<QString>{QString(QChar(13))}));
    EXPECT_EQ(page.keys, (std::vector<uintptr_t>{0x25})) << "back one character: Left";
    // Right to left: Right; vertical text: Up.
    page.rightToLeft = true;
    m_view->OnTemplateInsertRow();
    EXPECT_EQ(page.keys.back(), 0x27u);
    headline.GetPara()->SetVertical(true);
    m_view->OnTemplateInsertRow();
    EXPECT_EQ(page.keys.back(), 0x26u);
    // Delete Row selects the row from its first character to its last.
    headline.ReplaceText(text("One|Two|Three"));
    headline.GetPara()->SetSelection(6, 6);
    page.loads.clear();
    page.replaced.clear();
    m_view->OnTemplateDeleteRow();
    ASSERT_EQ(page.loads.size(), 1u);
    EXPECT_EQ(page.loads[0], (std::pair<int32_t, int32_t>{4, 8}));
    EXPECT_EQ(page.replaced, (std::vector<QString>{QString()}));
    // Without a template nothing reaches the page.
    m_view->SetTemplateOverride(nullptr);
    page.replaced.clear();
    m_view->OnTemplateDeleteRow();
    m_view->OnTemplateInsertRow();
    EXPECT_TRUE(page.replaced.empty());
}

// The main window's insert/overwrite setting as the view reads it.
class OverwriteSetting : public views::ITextEntryFrame
{
public:
    bool IsInsertMode() const override { return insert; }
    void SetInsertMode(bool on) override { insert = on; }
    void EnableTranslationPane(bool) override {}
    void EnableLockPane(bool) override {}
    bool insert = true;
};

// Text for the template's page goes in as the main window's Insert key
// left the setting: each change of the setting hands the page one Insert
// key (which flips its field), no change none; without a template under
// edit the page is not told, and is told once one is.
TEST_F(CanvasEditorObjects, TheEditPageTypesAsTheMainWindowsInsertSettingSays)
{
    RowsPage page;
    ScopedService<views::ITextEditPropertyPage> pageService(&page);
    OverwriteSetting setting;
    ScopedService<views::ITextEntryFrame> settingService(&setting);
    C3DTemplate headline;
    headline.ReplaceText(QStringLiteral("One"));
    const auto inserts = [&page] { return std::count(page.keys.begin(), page.keys.end(), uintptr_t{0x2D}); };
    m_view->SetTemplateOverride(&headline);
    m_view->OnTemplateInsertRow();
    EXPECT_EQ(inserts(), 0) << "insert mode, as the page starts";
    setting.insert = false;
    m_view->OnTemplateInsertRow();
    EXPECT_EQ(inserts(), 1) << "overwrite: the page flips once";
    m_view->OnTemplateInsertRow();
    EXPECT_EQ(inserts(), 1) << "no change, no key";
    setting.insert = true;
    m_view->SetTemplateOverride(nullptr);
    m_view->OnTemplateInsertRow();
    EXPECT_EQ(inserts(), 1) << "no template: the page is not told";
    m_view->SetTemplateOverride(&headline);
    m_view->OnTemplateInsertRow();
    EXPECT_EQ(inserts(), 2) << "back to insert once the template is edited";
    m_view->SetTemplateOverride(nullptr);
}

class BackgroundLines : public IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

// A picture file of the canvas's size.
QString WriteBackgroundPicture(TempDir& folder)
{
    const std::string file = folder.file("plate.png");
    Image picture(64, 48);
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x)
            picture.SetPixelRGBA(x, y, 0x2040C0FF);
    EXPECT_TRUE(WritePng(file, picture));
    return QString::fromStdString(file);
}

TEST_F(CanvasEditorObjects, APictureBecomesTheCanvasBackgroundCentredOrSizedToFitAndIsRecorded)
{
    TempDir folder;
    const QString path = WriteBackgroundPicture(folder);
    BackgroundLines recorder;
    ScopedService<IMacroRecorder> recording(&recorder);
    EXPECT_EQ(m_view->ImportBackground(path, 1, false), 1);
    ASSERT_NE(m_document->GetBackgroundImage(), nullptr);
    ASSERT_EQ(recorder.lines.size(), 1u);
    EXPECT_EQ(recorder.lines[0], QStringLiteral("ActiveCanvas.Scene.ImportFile otBkgCentered, \"%1\"").arg(path));
    EXPECT_EQ(m_document->GetBackgroundImage()->GetFitMode(), 1) << "centred: drawn at its own size";
    EXPECT_EQ(m_view->ImportBackground(path, 0, false), 1);
    ASSERT_NE(m_document->GetBackgroundImage(), nullptr);
    EXPECT_EQ(m_document->GetBackgroundImage()->GetFitMode(), 0) << "sized to fit: filling the canvas";
    EXPECT_DOUBLE_EQ(m_document->GetBackgroundImage()->GetPixelAspect(), 1.0) << "sized to fit: square pixels";
    EXPECT_EQ(recorder.lines.back(), QStringLiteral("ActiveCanvas.Scene.ImportFile otBkgSizeToFit, \"%1\"").arg(path));
    // A name with a quote stays one string literal of the recorded line.
    const QString quoted = QString::fromStdString(folder.file("a\"b.png"));
    ASSERT_TRUE(QFile::copy(path, quoted));
    EXPECT_EQ(m_view->ImportBackground(quoted, 1, false), 1);
    EXPECT_EQ(recorder.lines.back(),
              QStringLiteral("ActiveCanvas.Scene.ImportFile otBkgCentered, \"%1\"").arg(QString(quoted).replace(
                  QStringLiteral("\""), QStringLiteral("\"\""))));
    // A damaged file adds nothing and records nothing.
    const std::string damaged = folder.file("damaged.png");
    {
        QFile file(QString::fromStdString(damaged));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG\r\n\x1a\nnot a picture");
    }
    C2DObjectPrimitive* before = m_document->GetBackgroundImage();
    EXPECT_EQ(m_view->ImportBackground(QString::fromStdString(damaged), 1, false), 0);
    EXPECT_EQ(m_document->GetBackgroundImage(), before);
    EXPECT_EQ(recorder.lines.size(), 3u);
}

// The apply-font message: the selected text window takes the font.
TEST_F(CanvasEditorObjects, TheApplyFontMessageGoesToTheSelectedTextWindow)
{
    m_view->OnCommand(cmd::ID_INSERT_TEXT_WINDOW);
    CNode* node = m_document->GetSelectedNode(m_scene);
    ASSERT_NE(node, nullptr);
    auto* window = dynamic_cast<CWindow2D*>(node->GetPrimitive());
    ASSERT_NE(window, nullptr);
    LOGFONTA font = window->LegacyWindow().DefaultFont();
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::strcpy(font.lfFaceName, "Liberation Serif");
    font.lfHeight = 61;
    EFFPAR effects = window->LegacyWindow().DefaultEffects();
    effects.applyMode = 1;
    EXPECT_EQ(m_view->OnViewMessage(orvia::msg::UWM_APPLY_FONT, reinterpret_cast<uintptr_t>(&font),
                                    reinterpret_cast<intptr_t>(&effects), nullptr),
              1);
    EXPECT_STREQ(window->LegacyWindow().DefaultFont().lfFaceName, "Liberation Serif");
    EXPECT_EQ(window->LegacyWindow().DefaultFont().lfHeight, 61);
    EXPECT_EQ(m_view->OnViewMessage(orvia::msg::UWM_APPLY_FONT, 0, 0, nullptr), 0) << "no records";
}

// The apply-font message goes to every text window of the timeline's set
// (the selected objects), and the document's text settings and the view's
// next 3D font take it.
TEST_F(CanvasEditorObjects, TheApplyFontMessageReachesEveryTextWindowAndTheNextTextsFont)
{
    m_view->OnCommand(cmd::ID_INSERT_TEXT_WINDOW);
    CNode* first = m_document->GetSelectedNode(m_scene);
    m_view->OnCommand(cmd::ID_INSERT_TEXT_WINDOW);
    CNode* second = m_document->GetSelectedNode(m_scene);
    ASSERT_TRUE(first && second && first != second);
    auto* firstWindow = dynamic_cast<CWindow2D*>(first->GetPrimitive());
    auto* secondWindow = dynamic_cast<CWindow2D*>(second->GetPrimitive());
    ASSERT_TRUE(firstWindow && secondWindow);
    m_document->SelectNode(first, true, false, true, m_scene);
    LOGFONTA font = firstWindow->LegacyWindow().DefaultFont();
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::strcpy(font.lfFaceName, "DejaVu Serif");
    font.lfHeight = 47;
    EFFPAR effects = firstWindow->LegacyWindow().DefaultEffects();
    effects.applyMode = 1;
    EXPECT_NE(m_view->OnViewMessage(orvia::msg::UWM_APPLY_FONT, reinterpret_cast<uintptr_t>(&font),
                                    reinterpret_cast<intptr_t>(&effects), nullptr),
              0);
    EXPECT_STREQ(firstWindow->LegacyWindow().DefaultFont().lfFaceName, "DejaVu Serif");
    EXPECT_STREQ(secondWindow->LegacyWindow().DefaultFont().lfFaceName, "DejaVu Serif");
    EXPECT_STREQ(m_document->GetCurrentTextFont().lfFaceName, "DejaVu Serif");
    EXPECT_EQ(m_document->GetCurrentTextFont().lfHeight, 47);
    CFontData* next = CMfcglViewCommands::GetPendingFont(*m_view, false);
    ASSERT_NE(next, nullptr) << "the font is pending for the next 3D text";
    EXPECT_STREQ(next->FDLogFont().lfFaceName, "DejaVu Serif");
}

TEST_F(CanvasEditorObjects, ASelectedTextWindowTakesThePictureAsItsBackgroundWithAnUndoStep)
{
    TempDir folder;
    const QString path = WriteBackgroundPicture(folder);
    m_view->OnCommand(cmd::ID_INSERT_TEXT_WINDOW);
    CNode* node = m_document->GetSelectedNode(m_scene);
    ASSERT_NE(node, nullptr);
    auto* window = dynamic_cast<CWindow2D*>(node->GetPrimitive());
    ASSERT_NE(window, nullptr);
    const int before = m_document->GetUndoList().Count();
    EXPECT_EQ(m_view->ImportBackground(path, 0, false), 1);
    EXPECT_NE(window->LegacyWindow().BackgroundImage(), nullptr);
    EXPECT_EQ(m_document->GetBackgroundImage(), nullptr) << "the canvas keeps its own";
    EXPECT_EQ(m_document->GetUndoList().Count(), before + 1);
    // With text editing locked the canvas takes it.
    m_view->SetTextEditLocked(true);
    EXPECT_EQ(m_view->ImportBackground(path, 1, false), 1);
    EXPECT_NE(m_document->GetBackgroundImage(), nullptr);
}

// The document's notifications a view of it hears.
class ProgressHints : public IDocumentView
{
public:
    void OnUpdate(IDocumentView*, uint32_t code, void* object) override { hints.push_back({code, object}); }
    std::vector<std::pair<uint32_t, void*>> hints;
};

// "Show Effect Progress" flips a text window's progress switch and ticks
// its item; a crawl switched on brings its progress channel forward; each
// change is recorded as a toggle; a locked canvas greys it.
TEST_F(CanvasEditorObjects, ShowEffectProgressTogglesTheWindowsSwitchAndIsRecorded)
{
    m_view->OnCommand(cmd::ID_INSERT_CRAWL);
    CNode* node = m_document->GetSelectedNode(m_scene);
    ASSERT_NE(node, nullptr);
    auto* crawl = dynamic_cast<CWindow2D*>(node->GetPrimitive());
    ASSERT_NE(crawl, nullptr);
    BackgroundLines recorder;
    ScopedService<IMacroRecorder> recording(&recorder);
    ProgressHints hints;
    m_document->AddView(&hints);
    const auto checked = [this] {
        cmd::CommandState state;
        EXPECT_TRUE(m_view->OnUpdateCommand(cmd::ID_SHOW_EFFECT_PROGRESS, state));
        EXPECT_TRUE(state.enabled);
        return state.checked;
    };
    const uint32_t progressHint = hint::Pack(hint::kChannelPicked, 17);
    const auto progressHints = [&] {
        return std::count(hints.hints.begin(), hints.hints.end(), std::pair<uint32_t, void*>{progressHint, node});
    };
    EXPECT_FALSE(checked());
    EXPECT_TRUE(m_view->OnCommand(cmd::ID_SHOW_EFFECT_PROGRESS));
    EXPECT_TRUE(crawl->GetShowEffectProgress());
    EXPECT_TRUE(checked());
    EXPECT_EQ(progressHints(), 1);
    ASSERT_EQ(recorder.lines.size(), 1u);
    EXPECT_TRUE(recorder.lines[0].contains(QStringLiteral("Show Effect Progress"))) << recorder.lines[0].toStdString();
    EXPECT_TRUE(recorder.lines[0].contains(QStringLiteral("true")));
    EXPECT_TRUE(m_view->OnCommand(cmd::ID_SHOW_EFFECT_PROGRESS));
    EXPECT_FALSE(crawl->GetShowEffectProgress());
    EXPECT_EQ(progressHints(), 1) << "switched off, nothing is brought forward";
    ASSERT_EQ(recorder.lines.size(), 2u);
    EXPECT_TRUE(recorder.lines[1].contains(QStringLiteral("false")));
    m_document->RemoveView(&hints);
    // Locked: greyed, nothing changes.
    m_view->SetTextEditLocked(true);
    cmd::CommandState state;
    EXPECT_TRUE(m_view->OnUpdateCommand(cmd::ID_SHOW_EFFECT_PROGRESS, state));
    EXPECT_FALSE(state.enabled);
    m_view->OnCommand(cmd::ID_SHOW_EFFECT_PROGRESS);
    EXPECT_FALSE(crawl->GetShowEffectProgress());
    EXPECT_EQ(recorder.lines.size(), 2u);
}

// The graphic file dialog's start: the picture the background has now.
class BackgroundStartChooser : public views::IAssetFileChooser
{
public:
    QString ChooseAssetFile(Kind, QWidget*) override { return {}; }
    QString ChooseBackgroundFile(QWidget*, bool* centred, const QString& start) override
    {
        *centred = false;
        starts.push_back(start);
        return {};
    }
    std::vector<QString> starts;
};

TEST_F(CanvasEditorObjects, TheGraphicFileDialogStartsAtTheBackgroundItWouldReplace)
{
    TempDir folder;
    const QString canvasPicture = WriteBackgroundPicture(folder);
    const QString windowPicture = QString::fromStdString(folder.file("window.png"));
    ASSERT_TRUE(QFile::copy(canvasPicture, windowPicture));
    BackgroundStartChooser chooser;
    ScopedService<views::IAssetFileChooser> chooserService(&chooser);
    m_view->OnCommand(cmd::ID_GRAPHIC_BACKGROUND);
    ASSERT_EQ(chooser.starts.size(), 1u);
    EXPECT_TRUE(chooser.starts[0].isEmpty()) << "no background yet";
    ASSERT_EQ(m_view->ImportBackground(canvasPicture, 1, false), 1);
    m_view->OnCommand(cmd::ID_GRAPHIC_BACKGROUND);
    ASSERT_EQ(chooser.starts.size(), 2u);
    EXPECT_EQ(QDir::cleanPath(chooser.starts[1]), QDir::cleanPath(canvasPicture)) << "the canvas's picture";
    m_view->OnCommand(cmd::ID_INSERT_TEXT_WINDOW);
    ASSERT_EQ(m_view->ImportBackground(windowPicture, 0, false), 1);
    m_view->OnCommand(cmd::ID_GRAPHIC_BACKGROUND);
    ASSERT_EQ(chooser.starts.size(), 3u);
    EXPECT_EQ(QDir::cleanPath(chooser.starts[2]), QDir::cleanPath(windowPicture)) << "the selected window's picture";
    m_view->SetTextEditLocked(true);
    m_view->OnCommand(cmd::ID_GRAPHIC_BACKGROUND);
    ASSERT_EQ(chooser.starts.size(), 4u);
    EXPECT_EQ(QDir::cleanPath(chooser.starts[3]), QDir::cleanPath(canvasPicture)) << "locked: the canvas's again";
}

// A clip goes on the timeline at the current frame for its length, named
// after its clip control file or numbered after its name, one undo step.
TEST_F(CanvasEditorObjects, AClipIsNamedAfterItsControlFileOrNumberedAndIsOneUndoStep)
{
    CClipData tape;
    tape.SetClipName("tape");
    tape.SetClip(1, "Deck", 10, 70, 100);
    const int before = m_document->GetUndoList().Count();
    ASSERT_TRUE(m_view->AddClip(tape));
    ASSERT_TRUE(m_view->AddClip(tape));
    CClipData filed;
    filed.SetClipName("D:\\clips\\Intro.ccf");
    ASSERT_TRUE(m_view->AddClip(filed));
    EXPECT_EQ(m_document->GetUndoList().Count(), before + 3);
    CNode* first = Named("tape Clip 1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetEndFrame(), first->GetStartFrame() + 60);
    EXPECT_NE(Named("tape Clip 2"), nullptr);
    EXPECT_NE(Named("Intro"), nullptr);
}

TEST_F(CanvasEditorObjects, AModelNamedAfterItsFileTakesTheNewFilesName)
{
    mesh::MeshFolder models;
    const QString cube = models.WriteCube();
    models.Write(QStringLiteral("cube.mtl"), mesh::kCubeMtl);
    const QString ball = models.Write(QStringLiteral("ball.obj"), mesh::kCubeObj);
    for (const bool renamedByOperator : {false, true}) {
        std::unique_ptr<C3DObjectPrimitive> object = LoadModelFile(cube, false, false);
        ASSERT_NE(object, nullptr);
        CNode* node = m_view->CreateNode(object.release(), renamedByOperator ? QStringLiteral("Logo") : QStringLiteral("cube"),
                                         0.0, 0.0, 1.0, 1.0, false, 0, -1);
        node->AddRef();
        ASSERT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
        node->Release();
        EXPECT_EQ(m_view->Replace3DObject(node, ball), 1);
        auto* replaced = dynamic_cast<C3DObjectPrimitive*>(node->GetPrimitive());
        EXPECT_TRUE(replaced->GetModelPathMember().endsWith(QStringLiteral("ball.obj")));
        EXPECT_EQ(node->GetName(), renamedByOperator ? "Logo" : "ball");
        // A file that gives no model leaves the node as it was, and says so.
        PromptCollector prompts;
        EXPECT_EQ(m_view->Replace3DObject(node, models.Path(QStringLiteral("missing.obj"))), 1);
        EXPECT_EQ(node->GetName(), renamedByOperator ? "Logo" : "ball");
        ASSERT_FALSE(prompts.Records().empty());
        EXPECT_EQ(prompts.Records().back().text, QStringLiteral("3D Object replace failed"));
    }
}

} // namespace
} // namespace orvia::test
