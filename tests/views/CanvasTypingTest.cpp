// Typing into the canvas's text windows, driven by Qt's key and mouse
// events on the real canvas view with sample message 1 (a lower third: the
// "Name" and "Title" windows over a plate): a click places the caret, keys
// type, each engine edit is one step of the document's history, overwrite,
// selections, code points beyond U+FFFF and Backspace, the arrow keys'
// steps of objects, the translation mode, the position text, the template
// fields' Tab order, the text commands by id and the window alignment.

#include "views/MfcglView.h"

#include "core/preferences/Preferences.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/message/DocumentStreamSections.h"
#include "document/undo/UndoEvent.h"
#include "document/undo/UndoList.h"
#include "gl/DualGL.h"
#include "mainframe/TypedFieldValue.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "objects2d/ImageRegistration.h"
#include "objects2d/2DCharPrimitive.h"
#include "effects/textfx/TextEffectMaker.h"
#include "templates3d/textfx/TextFXParams.h"
#include "objects2d/background/Background.h"
#include "objects2d/ports/ImageHost.h"
#include "output/OutputTextWindowHost.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/egl/EglContext.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/elements/MyElementRow.h"
#include "text/engine2d/elements/RowTab.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"
#include "views/CanvasOutputs.h"
#include "views/CanvasTextEntryState.h"
#include "views/CanvasViewMessages.h"
#include "views/ports/ColorPicker.h"
#include "views/ports/RowTabProperties.h"
#include "views/ports/TextEntryFrame.h"

#include "support/CanvasCamera.h"
#include "support/ReferenceImage.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QFileInfo>
#include <QInputMethodEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace orvia::test {
namespace {

const CS kTypingCanvas(720, 486, 9, 10, 0, 0, 29.97f);

// The view's window as the operator sees it.
Image TypedCanvasImage(CMfcglView& view)
{
    const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGBA8888);
    Image image(shot.width(), shot.height());
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            image.SetPixelRGBA(x, y, (static_cast<uint32_t>(qRed(p)) << 24) | (static_cast<uint32_t>(qGreen(p)) << 16) |
                                         (static_cast<uint32_t>(qBlue(p)) << 8) | static_cast<uint32_t>(qAlpha(p)));
        }
    }
    return image;
}

class TypedLines : public IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

// The main frame's side of typing: its insert state and its two panes.
class EntryFrame : public views::ITextEntryFrame
{
public:
    bool IsInsertMode() const override { return insert; }
    void SetInsertMode(bool on) override { insert = on; }
    void EnableTranslationPane(bool on) override { translationPane = on; }
    void EnableLockPane(bool on) override { lockPane = on; }
    bool insert = true;
    bool translationPane = false;
    bool lockPane = false;
};

class TypingPictures : public IImageHost
{
public:
    int32_t GetCurrentFBChannel() const override { return 0; }
    double GetPixelAspect() const override { return kTypingCanvas.GetPixelAspect(); }
    bool ResolveMessagePath(QString& path, const QString&) override
    {
        const QString found = QString::fromStdString(SamplesFolder() + "/images/") + QFileInfo(path).fileName();
        if (!QFileInfo::exists(found))
            return false;
        path = found;
        return true;
    }
    void MessageBox(const QString&, const QString&) override {}
    static std::string SamplesFolder() { return testDataDir() + "/../../samples"; }
};

class CanvasTyping : public ::testing::Test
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
        m_outputs = std::make_unique<CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kTypingCanvas);
        m_outputs->Bind(nullptr);
        m_buffer = m_outputs->CurrentFrameBuffer();
        ASSERT_NE(m_buffer, nullptr);
        ASSERT_TRUE(m_buffer->AddSceneToPlayMap(true, 0, true));
        m_view = std::make_unique<CMfcglView>(m_document.get());
        ASSERT_TRUE(m_view->OnCreate());
        m_outputs->Bind(m_view.get());
        m_view->AttachFrameBuffer(m_buffer);
        m_view->resize(kTypingCanvas.width, kTypingCanvas.height);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        const QString path = QString::fromStdString(TypingPictures::SamplesFolder()) +
                             QStringLiteral("/messages/00000001.orv");
        ASSERT_TRUE(m_document->OpenMessage(path));
        m_scene = m_buffer->GetScene();
        ASSERT_NE(m_scene, nullptr);
        m_view->setFocus();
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
    }

    CNode* NodeNamed(const std::string& name)
    {
        for (CNode* node = m_scene->GetNextNode(nullptr); node; node = m_scene->GetNextNode(node)) {
            if (node->GetName() == name)
                return node;
        }
        return nullptr;
    }
    CWindow2D* WindowNamed(const std::string& name)
    {
        CNode* node = NodeNamed(name);
        return node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr;
    }
    void Click(const QPoint& at, Qt::KeyboardModifiers modifiers = {})
    {
        m_view->DrawNow();
        QTest::mouseClick(m_view.get(), Qt::LeftButton, modifiers, at);
    }
    // The window's rows as text.
    static std::vector<QString> Rows(CWindow2D& window)
    {
        CMyDisplayData& data = window.LegacyWindow().DisplayData();
        data.Layout();
        std::vector<QString> rows;
        for (uint16_t key : data.RowOrder())
            rows.push_back(data.GetRow(key)->get_wide_text(data.ElementList()));
        return rows;
    }
    static QString Text(CWindow2D& window)
    {
        QString text;
        for (const QString& row : Rows(window))
            text += (text.isEmpty() ? QString() : QStringLiteral("|")) + row;
        return text;
    }
    // A click selects the window, a second one places the caret at the end
    // of its first row.
    CWindow2D* EditName()
    {
        CWindow2D* window = WindowNamed("Name");
        EXPECT_NE(window, nullptr);
        Click({200, 360});
        Click({200, 360});
        EXPECT_EQ(m_document->GetSelectedNode(), NodeNamed("Name"));
        QTest::keyClick(m_view.get(), Qt::Key_End);
        return window;
    }
    int32_t Steps() { return m_document->GetUndoList().UndoableCount(); }
    void Undo(int32_t times)
    {
        for (int32_t i = 0; i < times; ++i)
            ASSERT_TRUE(m_document->OnCommand(cmd::ID_EDIT_UNDO));
    }
    double Position(CNode* node, int32_t attribute)
    {
        CAnimationState* state = node->GetAnimationState(0, 0, false);
        return state ? state->GetAttribute(attribute, true) : std::nan("");
    }
    // The canvas y of the window's top edge as it was last drawn.
    static int32_t TopOnScreen(CWindow2D& window) { return window.GetCanvasRect().top; }

    COutputTextWindowHost m_textHost;
    ScopedService<ITextWindowHost> m_textHostService{&m_textHost};
    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
    TypingPictures m_samplePictures;
    ScopedService<IImageHost> m_samplePicturesService{&m_samplePictures};
    EntryFrame m_frame;
    ScopedService<views::ITextEntryFrame> m_frameService{&m_frame};
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<ScopedService<ISceneDocument>> m_documentService;
    std::unique_ptr<ScopedService<CTimelineDoc>> m_current;
    std::unique_ptr<CCanvasOutputs> m_outputs;
    CFrameBuffer* m_buffer = nullptr;
    CSceneGraph* m_scene = nullptr;
    std::unique_ptr<CMfcglView> m_view;
};

TEST_F(CanvasTyping, TypedKeysGoIntoTheClickedWindowAndEachEditIsOneUndoStep)
{
    CWindow2D* name = EditName();
    const QString before = Text(*name);
    ASSERT_FALSE(before.isEmpty());
    const int32_t steps = Steps();
    QTest::keyClicks(m_view.get(), QStringLiteral("ABC"));
    EXPECT_EQ(Text(*name), before + QStringLiteral("ABC"));
    EXPECT_EQ(Steps(), steps + 3);
    EXPECT_TRUE(m_document->IsModified());
    EXPECT_EQ(Text(*WindowNamed("Title")).contains(QStringLiteral("ABC")), false);
    Undo(3);
    EXPECT_EQ(Text(*name), before);

    // A new row is two steps: the row, then the text after the caret onto it.
    QTest::keyClick(m_view.get(), Qt::Key_Left);
    QTest::keyClick(m_view.get(), Qt::Key_Return);
    EXPECT_EQ(Steps(), steps + 2);
    EXPECT_EQ(Rows(*name).size(), 2u);
    EXPECT_EQ(Rows(*name).back(), before.right(1));
    Undo(1);
    EXPECT_EQ(Rows(*name).size(), 2u) << "the empty row stays until the second Undo";
    EXPECT_EQ(Rows(*name).front(), before);
    Undo(1);
    EXPECT_EQ(Text(*name), before);

    // Delete, from the key and from the document's Delete, one step each.
    QTest::keyClick(m_view.get(), Qt::Key_Home);
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    EXPECT_TRUE(m_view->OnDeleteKey());
    EXPECT_EQ(Text(*name), before.mid(2));
    EXPECT_EQ(Steps(), steps + 2);
    Undo(2);
    EXPECT_EQ(Text(*name), before);
}

TEST_F(CanvasTyping, OverwriteAndSelectionsReplaceWhatTheyCover)
{
    CWindow2D* name = EditName();
    const QString before = Text(*name);
    ASSERT_GE(before.size(), 4);
    QTest::keyClick(m_view.get(), Qt::Key_Home);
    m_frame.insert = false;
    QTest::keyClick(m_view.get(), Qt::Key_X);
    EXPECT_EQ(Text(*name), QStringLiteral("x") + before.mid(1)) << "overwrite replaces the character after the caret";
    m_frame.insert = true;
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(m_view.get(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(m_view.get(), Qt::Key_Z);
    EXPECT_EQ(Text(*name), QStringLiteral("xz") + before.mid(4)) << "a selection is replaced whole";
    // Select all, then one key replaces the whole text.
    m_view->OnCommand(cmd::ID_SELECT_ALL_TEXT);
    QTest::keyClick(m_view.get(), Qt::Key_Q);
    EXPECT_EQ(Text(*name), QStringLiteral("q"));
}

TEST_F(CanvasTyping, CodePointsBeyondTheBasicPlaneAndBackspaceReachTheEngine)
{
    CWindow2D* name = EditName();
    const QString before = Text(*name);
    EXPECT_TRUE(m_view->OnUniChar(0x1F600, 1));
    const QString face = QString::fromUcs4(U"\U0001F600", 1);
    EXPECT_EQ(Text(*name), before + face) << "one character from its two halves";
    EXPECT_TRUE(m_view->OnUniChar(0xFFFF, 1)) << "the probe";
    EXPECT_EQ(Text(*name), before + face);
    QTest::keyClick(m_view.get(), Qt::Key_Backspace);
    EXPECT_EQ(m_view->GetLastKeyMessage(), CMfcglView::kMessageUniChar);
    EXPECT_EQ(Text(*name), before);
}

TEST_F(CanvasTyping, AClockWindowTakesNoTyping)
{
    CWindow2D* name = EditName();
    ASSERT_TRUE(name->SetKind(CWindow2D::kClock));
    const QString before = Text(*name);
    const int32_t steps = Steps();
    QTest::keyClicks(m_view.get(), QStringLiteral("12"));
    EXPECT_EQ(Text(*name), before);
    EXPECT_EQ(Steps(), steps);
}

TEST_F(CanvasTyping, ControlsSurrogatesCombiningMarksAndNoncharactersLeaveTheWindowEditable)
{
    CWindow2D* name = EditName();
    const QString before = Text(*name);
    const std::vector<uint32_t> units = {0x01, 0x1B, 0x1F, 0xD800, 0x41, 0xDC00, 0x0301, 0xFFFF, 0xFFFE, 0xDBFF, 0xDFFF};
    for (uint32_t unit : units)
        m_view->OnChar(unit, 1, 0);
    QInputMethodEvent composed;
    composed.setCommitString(QString::fromUtf16(u"e\u0301\uFFFF\U0001F600"));
    QApplication::sendEvent(m_view.get(), &composed);
    // Controls, lone halves and noncharacters type nothing; the rest goes in.
    const QString typed = QStringLiteral("A\u0301") + QString::fromUcs4(U"\U0010FFFF", 1) + QStringLiteral("e\u0301") +
                          QString::fromUcs4(U"\U0001F600", 1);
    EXPECT_EQ(Text(*name), before + typed);
    QTest::keyClick(m_view.get(), Qt::Key_Z);
    EXPECT_EQ(Text(*name), before + typed + QStringLiteral("z")) << "still editable";
    // The window's record reads back with what was typed.
    CMemFile file;
    {
        CArchive store(&file, CArchive::store);
        name->LegacyWindow().Serialize(store);
        store.Close();
    }
    const auto bytes = file.GetData();
    CMemFile again(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive load(&again, CArchive::load);
    CPelmar2dCGWnd copy;
    copy.Serialize(load);
    CMyDisplayData& data = copy.DisplayData();
    QString read;
    for (uint16_t key : data.RowOrder())
        read += data.GetRow(key)->get_wide_text(data.ElementList());
    EXPECT_EQ(read, before + typed + QStringLiteral("z"));
}

TEST_F(CanvasTyping, ArrowKeysStepTheSelectedObjectByThePixelOrTheGridAndShiftMultiplies)
{
    CPreferences preferences;
    ScopedService<CPreferences> preferencesService(&preferences);
    CNode* plate = NodeNamed("Plate");
    ASSERT_NE(plate, nullptr);
    Click({645, 440});
    ASSERT_EQ(m_document->GetSelectedNode(), plate);
    auto stepLeft = [&](Qt::KeyboardModifiers modifiers) {
        const double x = Position(plate, attr::XPosition);
        const int32_t steps = Steps();
        QTest::keyClick(m_view.get(), Qt::Key_Left, modifiers);
        EXPECT_EQ(Steps(), steps + 1) << "one undo step a key";
        return x - Position(plate, attr::XPosition);
    };
    const double pixel = stepLeft({});
    ASSERT_GT(pixel, 0.0) << Position(plate, attr::XPosition) << " selected " << m_document->GetSelectedNode()->GetName();
    preferences.Set(PrefInt::AlignmentGridSnapToX, 1);
    preferences.Set(PrefInt::AlignmentGridXSpacing, 10);
    EXPECT_NEAR(stepLeft({}) / pixel, 11.0, 0.05);
    EXPECT_NEAR(stepLeft(Qt::ShiftModifier) / pixel, 11.0 * CPelmar2dCGWnd::SUPER_SHIFT_INCR, 0.5);
}

TEST_F(CanvasTyping, TheTranslationModeMapsTheKeyboardOnceOrUntilSwitchedOff)
{
    TypedLines recorder;
    ScopedService<IMacroRecorder> recording(&recorder);
    CWindow2D* name = EditName();
    const QString before = Text(*name);
    recorder.lines.clear();
    QTest::keyClick(m_view.get(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(m_view->GetTranslateMode(), 1);
    EXPECT_TRUE(m_frame.translationPane);
    QTest::keyClick(m_view.get(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(m_view->GetTranslateMode(), 0);
    EXPECT_FALSE(m_frame.translationPane);
    EXPECT_EQ(recorder.lines, (std::vector<QString>{QStringLiteral("ActiveCanvas.TranslationMode True\r\n"),
                                                   QStringLiteral("ActiveCanvas.TranslationMode False\r\n")}));
    recorder.lines.clear();
    QTest::keyClick(m_view.get(), Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(m_view->GetTranslateMode(), 2);
    QTest::keyClicks(m_view.get(), QStringLiteral("aa"));
    // The legacy code, as the engine takes a code of the legacy set.
    const QChar mapped(static_cast<char16_t>(CMyCharObj::ToTypedCode(MapLegacyChar(u'a'))));
    EXPECT_EQ(Text(*name), before + mapped + QStringLiteral("a")) << "one character mapped";
    EXPECT_EQ(m_view->GetTranslateMode(), 0);
    EXPECT_EQ(recorder.lines.back(), QStringLiteral("ActiveCanvas.TranslationMode False\r\n"));
}

TEST_F(CanvasTyping, ThePositionTextTellsTheCharacterAtTheCaret)
{
    m_document->ClearTimelineSelection(m_scene);
    m_document->SetCurrentNode(nullptr, m_scene);
    m_view->ShowPositionText(m_view->rect(), nullptr);
    EXPECT_TRUE(m_view->GetPositionText().startsWith(QStringLiteral("X: ")));
    EXPECT_TRUE(m_view->GetPositionText().endsWith(QStringLiteral("Obj: "))) << m_view->GetPositionText().toStdString();
    CWindow2D* name = EditName();
    QTest::keyClicks(m_view.get(), QStringLiteral(" B"));
    struct Case
    {
        int lefts;
        const char* ends;
    };
    // The caret moves left from the end: before "B", then before the space.
    const Case cases[] = {{1, "Char: B"}, {1, "Char: SP"}};
    for (const Case& c : cases) {
        for (int i = 0; i < c.lefts; ++i)
            QTest::keyClick(m_view.get(), Qt::Key_Left);
        EXPECT_TRUE(m_view->GetPositionText().endsWith(QString::fromLatin1(c.ends))) << m_view->GetPositionText().toStdString();
        EXPECT_TRUE(m_view->GetPositionText().startsWith(QStringLiteral("X:"))) << m_view->GetPositionText().toStdString();
    }
    QTest::keyClick(m_view.get(), Qt::Key_End);
    m_view->OnUniChar(0x1F600, 1);
    QTest::keyClick(m_view.get(), Qt::Key_Left);
    EXPECT_TRUE(m_view->GetPositionText().endsWith(QStringLiteral("Char: U+128512"))) << m_view->GetPositionText().toStdString();
    (void)name;

    m_view->SetInputLanguageFont(0x0439);
    EXPECT_EQ(engine2d::FaceNameOf(m_view->TextEntry().entryFont), QStringLiteral("Mangal"));
    EXPECT_EQ(m_view->TextEntry().entryFont.lfCharSet, 1);
    m_view->SetInputLanguageFont(0x0409);
    EXPECT_EQ(engine2d::FaceNameOf(m_view->TextEntry().entryFont), QString());
}

TEST_F(CanvasTyping, RowCommandsByIdEachRecordOneStepAndTheirLine)
{
    TypedLines recorder;
    ScopedService<IMacroRecorder> recording(&recorder);
    CWindow2D* name = EditName();
    const size_t rows = Rows(*name).size();
    struct Case
    {
        uint32_t command;
        const char* line;
        size_t rowsAfter;
    };
    const Case cases[] = {
        {cmd::ID_INSERT_ROW, "Insert Row", rows + 1},
        {cmd::ID_DELETE_ROW, "Delete Row", rows},
        {cmd::ID_RIGHT_JUSTIFY, "RightJustify", rows},
        {cmd::ID_CENTER_JUSTIFY, "CenterJustify", rows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        recorder.lines.clear();
        const int32_t steps = Steps();
        m_view->OnCommand(c.command);
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_EQ(Rows(*name).size(), c.rowsAfter);
        EXPECT_EQ(recorder.lines, std::vector<QString>{QStringLiteral("ActiveCanvas.Selection.Execute(\"%1\")\r\n")
                                                           .arg(QString::fromLatin1(c.line))});
    }
    // A swap at the first row has nothing above: no step.
    QTest::keyClick(m_view.get(), Qt::Key_Home, Qt::ControlModifier);
    const int32_t steps = Steps();
    m_view->OnCommand(cmd::ID_SWAP_ROW_UP);
    EXPECT_EQ(Steps(), steps);
    // The row-shift lock twice leaves the pane as it was; while it is on an
    // arrow key shifts the caret's row, one step of the history.
    m_view->OnCommand(cmd::ID_ROW_SHIFT_LOCK);
    EXPECT_TRUE(m_frame.lockPane);
    QTest::keyClick(m_view.get(), Qt::Key_Right);
    EXPECT_EQ(Steps(), steps + 1);
    m_view->OnCommand(cmd::ID_ROW_SHIFT_LOCK);
    EXPECT_FALSE(m_frame.lockPane);
    EXPECT_FALSE(CPelmar2dCGWnd::M_bRowShiftLock.load());
}

// The operator's side of the row and tab dialogs: the values chosen, and
// whether OK was pressed (as the dialogs do, only OK writes them).
class ChosenRowTabValues : public views::IRowTabDialogs
{
public:
    bool EditRow(CMyElementRow& row) override
    {
        ++rowsOpened;
        if (confirm)
            row.SetJustification(rowJustification);
        return confirm;
    }
    bool EditRowTab(CRowTab& tab) override
    {
        ++tabsOpened;
        if (confirm)
            tab.justification = tabJustification;
        return confirm;
    }
    int32_t rowJustification = 0;
    int32_t tabJustification = CRowTab::kTabNone;
    bool confirm = true;
    int rowsOpened = 0;
    int tabsOpened = 0;
};

TEST_F(CanvasTyping, RowAndTabPropertiesChangeTheCaretsRowOrTheTabUnderTheMenuPointAsOneStep)
{
    ChosenRowTabValues dialogs;
    ScopedService<views::IRowTabDialogs> dialogsService(&dialogs);
    CWindow2D* name = EditName();
    CPelmar2dCGWnd& engine = name->LegacyWindow();
    auto caretRow = [&engine] { return engine.DisplayData().GetRow(engine.DLObject().CurrentRow()); };
    const int32_t before = caretRow()->Justification();
    constexpr int32_t kRight = 3;
    ASSERT_NE(before, kRight);
    int32_t steps = Steps();
    dialogs.rowJustification = kRight;
    m_view->OnCommand(cmd::ID_ELEMENT_PROPERTIES);
    EXPECT_EQ(dialogs.rowsOpened, 1) << "a row without a tab opens the row's dialog";
    EXPECT_EQ(caretRow()->Justification(), kRight);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_TRUE(m_document->IsModified());
    Undo(1);
    EXPECT_EQ(caretRow()->Justification(), before);

    // Cancelled, or confirmed as it was: nothing to undo.
    struct Case
    {
        const char* what;
        bool confirm;
        int32_t chosen;
    };
    const Case unchanged[] = {{"cancelled", false, kRight}, {"the same value", true, before}};
    for (const Case& c : unchanged) {
        SCOPED_TRACE(c.what);
        dialogs.confirm = c.confirm;
        dialogs.rowJustification = c.chosen;
        steps = Steps();
        m_view->OnCommand(cmd::ID_ELEMENT_PROPERTIES);
        EXPECT_EQ(Steps(), steps);
    }
    EXPECT_EQ(caretRow()->Justification(), before);

    // A tab of the row: the context menu's point picks it.
    dialogs.confirm = true;
    m_view->OnCommand(cmd::ID_INSERT_ROW_TAB);
    ASSERT_EQ(caretRow()->GetNumberOfTabs(), 1);
    // The right click keeps its point; the window's menu it opens is closed.
    QTimer::singleShot(50, [] {
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    });
    QTest::mouseClick(m_view.get(), Qt::RightButton, {}, QPoint(200, 360));
    steps = Steps();
    dialogs.tabJustification = CRowTab::kTabRight;
    m_view->OnCommand(cmd::ID_ROW_TAB_PROPERTIES);
    EXPECT_EQ(dialogs.tabsOpened, 1);
    EXPECT_EQ(caretRow()->GetTab(0)->justification, CRowTab::kTabRight);
    EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(CanvasTyping, PickUpTakesTheCaretCharactersFontForTheTextTypedNext)
{
    TypedLines recorder;
    ScopedService<IMacroRecorder> recording(&recorder);
    CWindow2D* name = EditName();
    CPelmar2dCGDLObject& dl = name->LegacyWindow().DLObject();
    CMyDisplayData& data = name->LegacyWindow().DisplayData();
    LOGFONTA shown{};
    EFFPAR effects;
    ASSERT_TRUE(data.GetFontEffect(data.ElementList().At(0), &shown, &effects));
    dl.Caret().font.lfHeight = shown.lfHeight + 17;
    recorder.lines.clear();
    m_view->OnCommand(cmd::ID_PICKUP_COLOR_FONT);
    EXPECT_EQ(dl.Caret().font.lfHeight, shown.lfHeight);
    EXPECT_EQ(recorder.lines,
              std::vector<QString>{QStringLiteral("ActiveCanvas.Selection.Execute(\"Pickup Color/Font\")\r\n")});

    // Nothing to pick up from: nothing recorded.
    Click({645, 440});
    ASSERT_EQ(m_document->GetSelectedNode(), NodeNamed("Plate"));
    recorder.lines.clear();
    m_view->OnCommand(cmd::ID_PICKUP_COLOR_FONT);
    EXPECT_TRUE(recorder.lines.empty());
}

TEST_F(CanvasTyping, RenumberTemplatesNumbersTheScenesFieldsInNodeOrderFromZero)
{
    TypedLines recorder;
    ScopedService<IMacroRecorder> recording(&recorder);
    CWindow2D* name = WindowNamed("Name");
    CWindow2D* title = WindowNamed("Title");
    for (auto [window, number] : {std::pair{name, 7}, std::pair{name, 9}, std::pair{title, 4}}) {
        tagTemplate0 settings;
        settings.text = QStringLiteral("field");
        settings.number = number;
        ASSERT_NE(window->InsertTemplate(&settings), nullptr);
    }
    // Whichever of the two comes first in the active transform's order.
    bool nameFirst = false;
    for (CNode* node = m_view->GetSceneNode(nullptr); node; node = m_view->GetSceneNode(node)) {
        if (node == NodeNamed("Name") || node == NodeNamed("Title")) {
            nameFirst = node == NodeNamed("Name");
            break;
        }
    }
    recorder.lines.clear();
    EXPECT_EQ(m_view->RenumberTemplates(), 3);
    auto numbers = [](CWindow2D& window) {
        std::vector<int32_t> out;
        const CMyElementOL& list = window.LegacyWindow().DisplayData().ElementList();
        for (int32_t region = 1; region < list.GetNumberOfTextRegions(); ++region)
            out.push_back(list.GetTextRegionPtr(region)->Number());
        return out;
    };
    if (nameFirst) {
        EXPECT_EQ(numbers(*name), (std::vector<int32_t>{0, 1}));
        EXPECT_EQ(numbers(*title), (std::vector<int32_t>{2}));
    } else {
        EXPECT_EQ(numbers(*title), (std::vector<int32_t>{0}));
        EXPECT_EQ(numbers(*name), (std::vector<int32_t>{1, 2}));
    }
    EXPECT_EQ(m_view->TextEntry().templateFieldCount, 3);
    EXPECT_EQ(recorder.lines,
              std::vector<QString>{QStringLiteral("ActiveCanvas.Selection.Execute(\"Renumber Templates\")\r\n")});
    // Through the command the same numbers again.
    m_view->OnCommand(cmd::ID_RENUMBER_TEMPLATES);
    EXPECT_EQ(m_view->TextEntry().templateFieldCount, 3);
}

// The colour-select dialog as confirmed: a solid colour with its
// transparency, or a ramp.
class ConfirmedColour : public views::IColorPicker
{
public:
    void SetColorCodeFlag(bool) override {}
    bool HasWindow() const override { return true; }
    void Show() override {}
    void Create() override {}
    bool IsPickingScreenColor() const override { return false; }
    void SetPickedColor(uint32_t, uint8_t) override {}
    bool IsSolidColor() const override { return solid; }
    uint32_t GetColorRef() const override { return colorRef; }
    int32_t GetTransparencyPercent() const override { return transparency; }
    std::unique_ptr<CBackground> MakeRampBackground() const override
    {
        return std::make_unique<CBackground>(CBackground::kRamp, colorRef, 1.0f);
    }
    void EditSelectionBackground(const CBackground*, uint32_t) override {}
    void EditCanvasBackground(uint32_t, bool) override {}
    bool solid = true;
    uint32_t colorRef = 0x00FF00;
    int32_t transparency = 0;
};

TEST_F(CanvasTyping, TheConfirmedColourDialogGivesTheWindowItsBackgroundAsOneStep)
{
    ConfirmedColour dialog;
    ScopedService<views::IColorPicker> dialogService(&dialog);
    CWindow2D* name = EditName();
    auto shown = [name] { return dynamic_cast<CBackground*>(name->GetBackgroundPrimitive()); };
    struct Case
    {
        int32_t transparency;
        float alpha;
    };
    // Percent to opacity 255 - t x 255 / 100 in whole steps; out of range held.
    const Case cases[] = {{0, 1.0f}, {100, 0.0f}, {50, 128.0f / 255.0f}, {150, 0.0f}, {-20, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transparency);
        dialog.transparency = c.transparency;
        const int32_t steps = Steps();
        ASSERT_TRUE(m_view->ApplyColorDialogBackground());
        ASSERT_NE(shown(), nullptr);
        EXPECT_EQ(shown()->GetColour(), 0x00FF00u);
        EXPECT_FLOAT_EQ(shown()->GetAlpha(), c.alpha);
        EXPECT_EQ(Steps(), steps + 1);
    }
    Undo(1);
    ASSERT_NE(shown(), nullptr);
    EXPECT_FLOAT_EQ(shown()->GetAlpha(), 0.0f) << "one step back: as the 150 % one left it";

    // A ramp, then without a text window the canvas takes the colour.
    dialog.solid = false;
    ASSERT_TRUE(m_view->ApplyColorDialogBackground());
    EXPECT_EQ(shown()->GetType(), CBackground::kRamp);
    Click({645, 440});
    ASSERT_EQ(m_document->GetSelectedNode(), NodeNamed("Plate"));
    dialog.solid = true;
    dialog.transparency = 100;
    EXPECT_TRUE(m_view->ApplyColorDialogBackground());
    auto* canvas = dynamic_cast<CBackground*>(m_document->GetBackgroundPrimitive());
    ASSERT_NE(canvas, nullptr);
    EXPECT_FLOAT_EQ(canvas->GetAlpha(), 0.0f);
}

// An element an edit moved to another row stays out of row order until a
// key that moves or deletes is let go; letting go of a letter leaves it.
TEST_F(CanvasTyping, LettingGoOfAnArrowPutsTheElementsInRowOrderALetterDoesNot)
{
    CWindow2D* name = EditName();
    QTest::keyClick(m_view.get(), Qt::Key_Return);
    QTest::keyClicks(m_view.get(), QStringLiteral("Z"));
    CMyDisplayData& data = name->LegacyWindow().DisplayData();
    ASSERT_EQ(data.RowOrder().size(), 2u);
    data.ElementList().At(0)->SetLine(static_cast<int16_t>(data.RowOrder().back()));
    const auto firstInOrder = [&data] { return data.ElementList().At(0)->Line() == data.RowOrder().front(); };
    ASSERT_FALSE(firstInOrder());
    QTest::keyRelease(m_view.get(), Qt::Key_Z);
    EXPECT_FALSE(firstInOrder());
    QTest::keyRelease(m_view.get(), Qt::Key_Left);
    EXPECT_TRUE(firstInOrder());
}

// The re-sort message sorts the edited window's rows, or a named window's
// of the scene; the template bar's refresh answers whether the caret is in
// a field.
TEST_F(CanvasTyping, TheSortAndTemplateBarMessagesReachTheWindowsTheyName)
{
    CWindow2D* name = EditName();
    QTest::keyClick(m_view.get(), Qt::Key_Return);
    QTest::keyClicks(m_view.get(), QStringLiteral("Z"));
    CMyDisplayData& data = name->LegacyWindow().DisplayData();
    ASSERT_EQ(data.RowOrder().size(), 2u);
    const auto send = [this](uint32_t message, uintptr_t wParam, std::unique_ptr<MessagePayload> payload) {
        intptr_t result = -1;
        EXPECT_TRUE(SendMessage(m_view->GetMessageReceiver(), message, wParam, 0, std::move(payload), 5000, &result));
        return result;
    };
    data.ElementList().At(0)->SetLine(static_cast<int16_t>(data.RowOrder().back()));
    EXPECT_EQ(send(msg::UWM_SORT_TEXT_ROWS, 0, nullptr), 1);
    EXPECT_EQ(data.ElementList().At(0)->Line(), data.RowOrder().front()) << "the edited window sorted";
    const auto naming = [](CWindow2D* window) {
        return MakePayload<views::TextWindowRequest>(views::TextWindowRequest{window});
    };
    EXPECT_EQ(send(msg::UWM_SORT_TEXT_ROWS, 0, naming(WindowNamed("Title"))), 1);
    CWindow2D stray;
    EXPECT_EQ(send(msg::UWM_SORT_TEXT_ROWS, 0, naming(&stray)), 0)
        << "a window of no scene of the view's";

    EXPECT_EQ(send(msg::UWM_REFRESH_TEXT_EDITING, 0, nullptr), 0) << "the caret is in no field";
    tagTemplate0 settings;
    settings.text = QStringLiteral("field");
    settings.number = 1;
    ASSERT_NE(name->InsertTemplate(&settings), nullptr);
    QTest::keyClick(m_view.get(), Qt::Key_Tab);
    EXPECT_EQ(send(msg::UWM_REFRESH_TEXT_EDITING, 1, nullptr), 1) << "the caret's field";
}

TEST_F(CanvasTyping, TabStepsThroughTheTemplateFieldsAndShiftTabBack)
{
    CWindow2D* name = EditName();
    tagTemplate0 settings;
    settings.text = QStringLiteral("field");
    settings.number = 1;
    ASSERT_NE(name->InsertTemplate(&settings), nullptr);
    QTest::keyClick(m_view.get(), Qt::Key_Tab);
    EXPECT_EQ(m_view->TextEntry().templateFieldCount, 1);
    EXPECT_EQ(m_view->TextEntry().templateField, 0);
    EXPECT_TRUE(name->LegacyWindow().DLObject().InTemplate());
    QTest::keyClick(m_view.get(), Qt::Key_Tab);
    EXPECT_EQ(m_view->TextEntry().templateField, 0) << "one field: Tab stays on it";
    QTest::keyClick(m_view.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(m_view->TextEntry().templateField, 0);
    EXPECT_EQ(m_document->GetSelectedNode(), NodeNamed("Name"));
}

TEST_F(CanvasTyping, AlignOnTopMakesTheTopsMeetAndSameWidthOnEqualWindowsChangesNothing)
{
    CNode* nameNode = NodeNamed("Name");
    CNode* titleNode = NodeNamed("Title");
    CWindow2D* name = WindowNamed("Name");
    CWindow2D* title = WindowNamed("Title");
    ASSERT_NE(name->GetWindowRect().Height(), title->GetWindowRect().Height());
    m_document->SelectNodes({nameNode, titleNode}, m_scene);
    m_document->SetSelectedNode(nameNode, m_scene);
    m_view->DrawNow();
    ASSERT_NE(TopOnScreen(*name), TopOnScreen(*title));
    m_view->OnCommand(cmd::ID_ALIGN_TOP);
    m_view->DrawNow();
    EXPECT_NEAR(TopOnScreen(*name), TopOnScreen(*title), 1);

    // Windows of one size keep it.
    title->SetWindowRect(name->GetWindowRect());
    const int32_t steps = Steps();
    m_view->OnCommand(cmd::ID_MAKE_SAME_WIDTH);
    EXPECT_EQ(title->GetWindowRect().Width(), name->GetWindowRect().Width());
    EXPECT_EQ(title->GetWindowRect().Height(), name->GetWindowRect().Height());
    EXPECT_EQ(Steps(), steps);
}

// An alignment of two windows is one step that puts both back; Make Same
// Width too, with every window's rectangle as it was.
TEST_F(CanvasTyping, AnAlignmentAndASameWidthAreEachOneStepUndoneWhole)
{
    CNode* nameNode = NodeNamed("Name");
    CNode* titleNode = NodeNamed("Title");
    CWindow2D* name = WindowNamed("Name");
    CWindow2D* title = WindowNamed("Title");
    m_document->SelectNodes({nameNode, titleNode}, m_scene);
    m_view->DrawNow();
    // The title (the current node) is the reference: the name moves.
    const int nameTop = TopOnScreen(*name);
    const int32_t steps = Steps();
    m_view->OnCommand(cmd::ID_ALIGN_TOP);
    ASSERT_EQ(Steps(), steps + 1);
    EXPECT_EQ(m_document->GetUndoList().EventAt(steps)->GetName(), QStringLiteral("Modified Name Position at frame 0"));
    m_view->DrawNow();
    ASSERT_NE(TopOnScreen(*name), nameTop);
    Undo(1);
    m_view->DrawNow();
    EXPECT_EQ(TopOnScreen(*name), nameTop);

    orvia::engine2d::Rect32 narrow = name->GetWindowRect();
    narrow.right -= 100;
    name->SetWindowRect(narrow);
    const orvia::engine2d::Rect32 titleRect = title->GetWindowRect();
    m_view->OnCommand(cmd::ID_MAKE_SAME_WIDTH);
    ASSERT_EQ(Steps(), steps + 1);
    EXPECT_EQ(m_document->GetUndoList().EventAt(steps)->GetName(),
              QStringLiteral("2D Windows Alignment for Width and Height"));
    EXPECT_GT(name->GetWindowRect().Width(), narrow.Width()) << "the name grows towards the title's width";
    Undo(1);
    EXPECT_EQ(name->GetWindowRect(), narrow);
    EXPECT_EQ(title->GetWindowRect(), titleRect);
}

// The window shows its text smaller than it lays it out, away from the
// canvas's corner: a click finds the character under the pointer all the same.
TEST_F(CanvasTyping, AClickPlacesTheCaretAtTheCharacterUnderThePointer)
{
    CWindow2D* title = WindowNamed("Title");
    const QString before = Text(*title);
    ASSERT_TRUE(before.startsWith(QStringLiteral("Live from")));
    Click({645, 440});
    ASSERT_EQ(m_document->GetSelectedNode(), NodeNamed("Plate"));
    Click({150, 410});
    ASSERT_GT(title->GetCanvasRect().left, 20);
    // Where the sixth character ("f") shows on the canvas: a click at its
    // left edge puts the caret before it, one at its right edge after it.
    EXPECT_EQ(title->GetEditState(), CWindow2D::kEditStateSelected) << "the first click selects the window";
    CPelmar2dCGWnd& engine = title->LegacyWindow();
    const engine2d::Rect32 shown = engine.ClientRectToView(engine.DisplayData().ElementList().At(5)->GetRect());
    const int32_t middle = (shown.top + shown.bottom) / 2;
    Click({shown.left + 1, middle});
    QTest::keyClick(m_view.get(), Qt::Key_X);
    EXPECT_EQ(Text(*title), before.left(5) + QStringLiteral("x") + before.mid(5));
    EXPECT_EQ(title->GetEditState(), CWindow2D::kEditStateTyping) << "a click into its text types";
    Undo(1);
    EXPECT_EQ(title->GetEditState(), CWindow2D::kEditStateSelected) << "an undone edit leaves it selected";
    QTest::keyClick(m_view.get(), Qt::Key_X);
    const engine2d::Rect32 after = engine.ClientRectToView(engine.DisplayData().ElementList().At(6)->GetRect());
    Click({after.right - 1, middle});
    QTest::keyClick(m_view.get(), Qt::Key_Z);
    EXPECT_EQ(Text(*title), before.left(5) + QStringLiteral("xfz") + before.mid(6));
}

TEST_F(CanvasTyping, TheEditedWindowShowsItsCaretAndSelectionOnTheCanvas)
{
    // The title's row has room after its text.
    CWindow2D* name = WindowNamed("Title");
    Click({150, 410});
    Click({150, 410});
    ASSERT_EQ(m_document->GetSelectedNode(), NodeNamed("Title"));
    QTest::keyClick(m_view.get(), Qt::Key_End);
    QTest::keyClicks(m_view.get(), QStringLiteral("ABC"));
    ASSERT_TRUE(Text(*name).endsWith(QStringLiteral("ABC")));
    const int32_t framesBefore = m_view->GetTextFramesDrawn();
    m_view->DrawNow();
    EXPECT_GT(m_view->GetTextFramesDrawn(), framesBefore);
    EXPECT_EQ(name->GetSelectMode(), CMfcglView::kTextFrameEdited);
    ExpectImageMatchesReference(TypedCanvasImage(*m_view), "views/caret_after_typing", 24);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(m_view.get(), Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_TRUE(name->LegacyWindow().TextSelected());
    m_view->DrawNow();
    ExpectImageMatchesReference(TypedCanvasImage(*m_view), "views/text_selection", 24);

    // Locked, the window shows its frame without a caret; another object
    // selected, no window is framed.
    m_view->SetTextEditLocked(true);
    m_view->DrawNow();
    EXPECT_EQ(name->GetSelectMode(), CMfcglView::kTextFrameShown);
    m_view->SetTextEditLocked(false);
    Click({645, 440});
    ASSERT_EQ(m_document->GetSelectedNode(), NodeNamed("Plate"));
    const int32_t framed = m_view->GetTextFramesDrawn();
    m_view->DrawNow();
    EXPECT_EQ(m_view->GetTextFramesDrawn(), framed);
}

} // namespace
} // namespace orvia::test

namespace orvia::test {

// "Animate Elements" on the selected text window: off, its characters go
// back to the window's drawing and leave the scene; on, they come back as
// nodes of their own keyed by the window's effect, so that a character's
// place changes as the message plays.
TEST_F(CanvasTyping, AnimateElementsPlacesTheWindowsCharactersKeyedOrTakesThemBack)
{
    C2DCharPrimitive::RegisterType();
    CTextEffectMaker maker;
    ScopedService<ITextEffectMaker> installed(&maker);
    CWindow2D* name = WindowNamed("Name");
    ASSERT_NE(name, nullptr);
    Click({200, 360});
    ASSERT_EQ(m_document->GetSelectedNode(), NodeNamed("Name"));
    CNode* owner = NodeNamed("Name");
    ASSERT_TRUE(owner->ResizeTransformation(static_cast<float>(owner->GetStartFrame() + 100), 0, 0));

    TextFXParams slide;
    slide.Reset();
    slide.bDefined = 1;
    slide.nDirection = TextFXParams::kLeftToRight;
    slide.nOffset = 35;
    slide.nDuration = 20;
    CWindow2D::TextFXBlock first{};
    std::memcpy(first.data(), &slide, sizeof slide);
    name->ApplyTextFX(&first, nullptr, 0);
    ASSERT_TRUE(name->UsesAdvancedEffects());

    const auto characters = [&] {
        std::vector<CNode*> nodes;
        for (const auto& element : name->LegacyWindow().DisplayData().ElementList().Elements()) {
            if (element->Kind() == 0 && !static_cast<CMyCharObj*>(element.get())->IsSpace() && element->Node())
                nodes.push_back(element->Node());
        }
        return nodes;
    };
    const auto state = [&] {
        cmd::CommandState s;
        EXPECT_TRUE(m_view->OnUpdateCommand(cmd::ID_ANIMATE_ELEMENTS, s));
        return s;
    };
    EXPECT_EQ(m_document->GetSelectedNode(), owner) << "the characters join the scene unselected";
    EXPECT_TRUE(state().enabled);
    EXPECT_TRUE(state().checked);

    m_view->OnCommand(cmd::ID_ANIMATE_ELEMENTS);
    EXPECT_FALSE(name->UsesAdvancedEffects());
    EXPECT_FALSE(state().checked);
    for (CNode* node : characters())
        EXPECT_FALSE(m_scene->ContainsNode(node)) << "the window draws its characters again";

    m_view->OnCommand(cmd::ID_ANIMATE_ELEMENTS);
    EXPECT_TRUE(name->UsesAdvancedEffects());
    EXPECT_TRUE(state().checked);
    const std::vector<CNode*> keyed = characters();
    ASSERT_FALSE(keyed.empty());
    const int32_t start = owner->GetStartFrame();
    for (CNode* node : keyed) {
        SCOPED_TRACE(node->GetName());
        EXPECT_TRUE(m_scene->ContainsNode(node));
        CAnimationState* atStart = node->GetAnimationState(start, 0, true);
        ASSERT_NE(atStart, nullptr);
        const double from = atStart->GetAttribute(attr::XPosition, false);
        CAnimationState* later = node->GetAnimationState(start + 60, 0, true);
        ASSERT_NE(later, nullptr);
        EXPECT_NE(from, later->GetAttribute(attr::XPosition, false)) << "the character slides in";
    }
}

// "Animate Elements" keeps the characters' nodes below the window's
// animated group "<node>.Animated": made behind the window node over its
// frames, kept by the window, gone again with the characters or with the
// window; a group of that name the scene already holds takes them instead.
TEST_F(CanvasTyping, AnimateElementsHangsTheCharactersBelowTheWindowsAnimatedGroup)
{
    C2DCharPrimitive::RegisterType();
    CTextEffectMaker maker;
    ScopedService<ITextEffectMaker> installed(&maker);
    CWindow2D* name = WindowNamed("Name");
    ASSERT_NE(name, nullptr);
    Click({200, 360});
    CNode* owner = NodeNamed("Name");
    ASSERT_EQ(m_document->GetSelectedNode(), owner);
    TextFXParams slide;
    slide.Reset();
    slide.bDefined = 1;
    slide.nDirection = TextFXParams::kLeftToRight;
    slide.nOffset = 35;
    slide.nDuration = 20;
    CWindow2D::TextFXBlock first{};
    std::memcpy(first.data(), &slide, sizeof slide);
    name->ApplyTextFX(&first, nullptr, 0);
    ASSERT_TRUE(name->UsesAdvancedEffects());
    const auto characters = [&] {
        std::vector<CNode*> nodes;
        for (const auto& element : name->LegacyWindow().DisplayData().ElementList().Elements()) {
            if (element->Kind() == 0 && !static_cast<CMyCharObj*>(element.get())->IsSpace() && element->Node())
                nodes.push_back(element->Node());
        }
        return nodes;
    };
    const auto expectBelow = [&](CNode* group) {
        const std::vector<CNode*> nodes = characters();
        ASSERT_FALSE(nodes.empty());
        for (CNode* node : nodes) {
            SCOPED_TRACE(node->GetName());
            EXPECT_TRUE(m_scene->ContainsNode(node));
            EXPECT_EQ(node->GetParent(), group);
        }
        EXPECT_EQ(name->GetLinkedNode(), group) << "the window keeps its group";
    };

    m_view->OnCommand(cmd::ID_ANIMATE_ELEMENTS);   // off
    ASSERT_FALSE(name->UsesAdvancedEffects());
    EXPECT_EQ(NodeNamed("Name.Animated"), nullptr);
    m_view->OnCommand(cmd::ID_ANIMATE_ELEMENTS);   // on
    ASSERT_TRUE(name->UsesAdvancedEffects());
    CNode* group = NodeNamed("Name.Animated");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetPrimitive()->GetTypeId(), ptype::Group);
    EXPECT_EQ(group->GetStartFrame(), owner->GetStartFrame());
    EXPECT_EQ(group->GetEndFrame(), owner->GetEndFrame());
    EXPECT_EQ(group->GetId() + 1, owner->GetId()) << "drawn directly behind the window";
    expectBelow(group);
    // A character typed now has its node at once, in the group too.
    const size_t before = characters().size();
    QTest::keyClicks(m_view.get(), QStringLiteral("Z"));
    EXPECT_EQ(characters().size(), before + 1) << "the typed character's node";
    expectBelow(group);

    // Off: the characters leave, and the emptied group with them.
    m_view->OnCommand(cmd::ID_ANIMATE_ELEMENTS);
    EXPECT_EQ(NodeNamed("Name.Animated"), nullptr);
    EXPECT_EQ(name->GetLinkedNode(), nullptr);
    for (CNode* node : characters())
        EXPECT_FALSE(m_scene->ContainsNode(node));

    // A group of that name in the scene (a stored message's) takes them.
    auto* stored = new CNode(new CPrimitive(false), m_scene, true);
    stored->SetName(QStringLiteral("Name.Animated"));
    ASSERT_GE(m_scene->AddLink(stored, nullptr, -1, true), 0);
    m_view->OnCommand(cmd::ID_ANIMATE_ELEMENTS);
    EXPECT_EQ(NodeNamed("Name.Animated"), stored);
    expectBelow(stored);

    // A long name is also found as the 20 characters older messages kept.
    m_view->OnCommand(cmd::ID_ANIMATE_ELEMENTS);   // off: the reused group goes too
    EXPECT_EQ(NodeNamed("Name.Animated"), nullptr);
    owner->SetName(QStringLiteral("Headline of the day"));
    auto* shortened = new CNode(new CPrimitive(false), m_scene, true);
    shortened->SetName(QStringLiteral("Headline of the day."));
    ASSERT_GE(m_scene->AddLink(shortened, nullptr, -1, true), 0);
    m_view->OnCommand(cmd::ID_ANIMATE_ELEMENTS);
    EXPECT_EQ(NodeNamed("Headline of the day.Animated"), nullptr) << "no second group";
    expectBelow(shortened);

    // The window's node leaves the scene: its group goes with it.
    m_scene->RemoveNodeChecked(owner, true, false);
    EXPECT_EQ(NodeNamed("Headline of the day."), nullptr);
}

// A template's new text, while its window's characters animate, brings new
// character nodes into the scene, and each is announced as a node made: the
// document selects the node it hears of, so the operator's selection moves
// to a new character of the template (the window node is no longer the
// selected one).
TEST_F(CanvasTyping, ATemplatesNewCharactersJoinTheSceneAnnouncedAndTakeTheSelection)
{
    C2DCharPrimitive::RegisterType();
    CTextEffectMaker maker;
    ScopedService<ITextEffectMaker> installed(&maker);
    CWindow2D* name = WindowNamed("Name");
    ASSERT_NE(name, nullptr);
    Click({200, 360});
    CNode* owner = NodeNamed("Name");
    ASSERT_EQ(m_document->GetSelectedNode(), owner);
    tagTemplate0 settings;
    settings.text = QStringLiteral("field");
    settings.number = 1;
    ASSERT_NE(name->InsertTemplate(&settings), nullptr);
    CLegacy2DElement* field = name->GetTemplateElement(1);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->RowBased(), nullptr);
    TextFXParams slide;
    slide.Reset();
    slide.bDefined = 1;
    slide.nDirection = TextFXParams::kLeftToRight;
    slide.nOffset = 35;
    slide.nDuration = 20;
    CWindow2D::TextFXBlock first{};
    std::memcpy(first.data(), &slide, sizeof slide);
    name->ApplyTextFX(&first, nullptr, 0);
    ASSERT_TRUE(name->UsesAdvancedEffects());
    ASSERT_EQ(m_document->GetSelectedNode(), owner) << "the effect's own characters join unselected";

    std::set<CNode*> before;
    for (CNode* node = m_scene->GetNextNode(nullptr); node; node = m_scene->GetNextNode(node))
        before.insert(node);
    // What the template text of automation does: the text, then the
    // template's effect nodes follow its new characters.
    ASSERT_TRUE(name->SetTemplateText(field->RowBased(), QStringLiteral("Breaking"), -1));
    m_view->RefreshTextFXNodes(*name, field->RowBased());
    std::vector<CNode*> added;
    for (CNode* node = m_scene->GetNextNode(nullptr); node; node = m_scene->GetNextNode(node))
        if (!before.count(node))
            added.push_back(node);
    ASSERT_FALSE(added.empty()) << "the template's characters have nodes";
    CNode* selected = m_document->GetSelectedNode();
    ASSERT_NE(selected, nullptr);
    EXPECT_NE(selected, owner);
    EXPECT_TRUE(std::find(added.begin(), added.end(), selected) != added.end())
        << "selected: " << selected->GetName();
    EXPECT_TRUE(dynamic_cast<C2DCharPrimitive*>(selected->GetPrimitive()) != nullptr);
}

TEST_F(CanvasTyping, MakeFullScreenSpreadsTheSelectedWindowOverTheCanvasAsOneStep)
{
    using Rect32 = orvia::engine2d::Rect32;
    CWindow2D* name = WindowNamed("Name");
    CNode* node = NodeNamed("Name");
    ASSERT_NE(name, nullptr);
    const auto sameRect = [](const Rect32& a, const Rect32& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    Click({200, 360});
    ASSERT_EQ(m_document->GetSelectedNode(), node);
    const int32_t steps = Steps();
    const Rect32 before = name->GetWindowRect();
    const double x = Position(node, attr::XPosition);
    const double y = Position(node, attr::YPosition);
    // Locked text editing leaves the window alone.
    m_view->SetTextEditLocked(true);
    m_view->OnCommand(cmd::ID_MAKE_FULL_SCREEN);
    EXPECT_FALSE(name->IsFullScreen());
    EXPECT_EQ(Steps(), steps);
    m_view->SetTextEditLocked(false);

    TypedLines recorder;
    ScopedService<IMacroRecorder> recording(&recorder);
    m_view->OnCommand(cmd::ID_MAKE_FULL_SCREEN);
    EXPECT_TRUE(name->IsFullScreen());
    CS canvas;
    m_buffer->GetResolution(&canvas);
    const Rect32 full{0, 0, canvas.width, canvas.height};
    EXPECT_TRUE(sameRect(name->GetWindowRect(), full));
    EXPECT_EQ(name->GetWidth(), canvas.width);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_TRUE(Position(node, attr::XPosition) != x || Position(node, attr::YPosition) != y)
        << "the node is keyed where the frame's corner meets the canvas's";
    EXPECT_EQ(recorder.lines,
              std::vector<QString>{QStringLiteral("ActiveCanvas.Selection.Toggle \"Make FullScreen\", true\r\n")});

    // The one step takes all of it back, the mark included.
    Undo(1);
    EXPECT_FALSE(name->IsFullScreen());
    EXPECT_TRUE(sameRect(name->GetWindowRect(), before));
    EXPECT_DOUBLE_EQ(Position(node, attr::XPosition), x);
    EXPECT_DOUBLE_EQ(Position(node, attr::YPosition), y);
}

} // namespace orvia::test
