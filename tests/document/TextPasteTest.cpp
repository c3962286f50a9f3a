// Paste into a selected text window: the clipboard's text goes in at the
// caret (a line break starts a row), a picture becomes an image in the text
// flow, nodes on the clipboard take precedence over both, and the paste
// commands enable by what the clipboard holds and what is selected. Also
// the window's text copied whole, from the caret or by row (to the
// clipboard and as a record target), a pop-on file read into the window,
// and a copied image's picture beside the copied nodes.

#include "document/DocumentCommands.h"
#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "document/message/MessageFrameDefaults.h"
#include "document/ports/DocumentChoices.h"
#include "document/ports/MessageFrame.h"
#include "document/ports/SceneClipboard.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ports/ImageClipboard.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneStreamSections.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/window/Window2D.h"

#include <QFile>

#include <memory>
#include <vector>

namespace orvia::test {
namespace {

using namespace orvia::cmd;

class TextClipboard : public ISceneClipboard
{
public:
    bool SetSceneData(const std::vector<uint8_t>& bytes) override
    {
        nodes = bytes;
        text.clear();
        return true;
    }
    bool SetText(const QString& copied) override
    {
        text = copied;
        nodes.clear();
        return true;
    }
    bool SetSceneDataWithPicture(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& dib) override
    {
        picture = dib;
        return SetSceneData(bytes);
    }
    bool HasSceneData() const override { return !nodes.empty(); }
    bool GetSceneData(std::vector<uint8_t>* bytes) const override
    {
        *bytes = nodes;
        return !nodes.empty();
    }
    bool HasText() const override { return !text.isEmpty(); }
    bool GetText(QString* out) const override
    {
        *out = text;
        return !text.isEmpty();
    }
    std::vector<uint8_t> nodes;
    std::vector<uint8_t> picture;
    QString text;
};

class ChosenRecord : public IDocumentDialogs
{
public:
    RecordChoice ChooseRecordTarget(const RecordDialogSetup& setup) override
    {
        offered = setup;
        return choice;
    }
    RecordDialogSetup offered;
    RecordChoice choice;
};

// A packed 24-bit DIB of a width x height picture of one colour.
std::vector<uint8_t> SolidDib(int32_t width, int32_t height)
{
    const int32_t stride = (width * 3 + 3) & ~3;
    std::vector<uint8_t> dib(40 + static_cast<size_t>(stride) * height, 0);
    auto put32 = [&dib](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            dib[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    put32(0, 40);
    put32(4, static_cast<uint32_t>(width));
    put32(8, static_cast<uint32_t>(height));
    dib[12] = 1;  // planes
    dib[14] = 24; // bits a pixel
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = dib.data() + 40 + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
            p[0] = 200; // blue
            p[1] = 40;
            p[2] = 10;
        }
    }
    return dib;
}

class PictureClipboard : public IImageClipboard
{
public:
    bool SetDib(const std::vector<uint8_t>&) override { return true; }
    bool HasDib() const override { return !dib.empty(); }
    bool GetDib(std::vector<uint8_t>* out) const override
    {
        *out = dib;
        return !dib.empty();
    }
    std::vector<uint8_t> dib;
};

class TextPasteTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        EnsureUiThread();
        static const bool registered = [] {
            CWindow2D::RegisterKinds();
            return true;
        }();
        (void)registered;
        m_scene = std::make_unique<CSceneGraph>(false);
        m_window = new CWindow2D(CWindow2D::kText);
        m_node = new CNode(m_window, m_scene.get(), true);
        ASSERT_GE(m_scene->AddLink(m_node, nullptr, -1, true), 0);
        m_window->SetSize(800, 200);
        m_window->SetWindowRect({0, 0, 800, 200});
        m_window->LegacyWindow().Resize({0, 0, 800, 200});
        m_doc = std::make_unique<CTimelineDoc>(std::make_unique<OneSceneFrameBuffers>(m_scene.get()));
    }
    void TearDown() override
    {
        m_doc.reset();
        m_scene.reset();
        SceneTest::TearDown();
    }
    void Select()
    {
        ASSERT_TRUE(m_doc->SetSelectedNode(m_node));
        m_doc->SetCurrentNode(m_node);
    }
    // The window's characters in order.
    QString WindowText()
    {
        CMyDisplayData& data = m_window->LegacyWindow().DisplayData();
        data.Layout();
        QString text;
        for (const auto& element : data.ElementList().Elements()) {
            if (element->Kind() != 0)
                continue;
            const char32_t code = static_cast<CMyCharObj*>(element.get())->Code();
            text += QString::fromUcs4(&code, 1);
        }
        return text;
    }
    int32_t CountPictures()
    {
        int32_t count = 0;
        for (const auto& element : m_window->LegacyWindow().DisplayData().ElementList().Elements())
            count += element->Kind() == engine2d::kElementImage ? 1 : 0;
        return count;
    }
    bool Enabled(uint32_t id)
    {
        CommandState state;
        EXPECT_TRUE(m_doc->OnUpdateCommand(id, state));
        return state.enabled;
    }

    std::unique_ptr<CSceneGraph> m_scene;
    std::unique_ptr<CTimelineDoc> m_doc;
    CWindow2D* m_window = nullptr;
    CNode* m_node = nullptr;
    TextClipboard m_clipboard;
    ScopedService<ISceneClipboard> m_clipboardService{&m_clipboard};
    PictureClipboard m_pictures;
    ScopedService<IImageClipboard> m_pictureService{&m_pictures};
    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
};

// The main frame as in play-out mode.
class PlayoutFrame : public MessageFrameDefaults
{
public:
    bool IsPlayoutMode() const override { return true; }
};

TEST_F(TextPasteTest, NothingIsPastedInPlayoutMode)
{
    Select();
    m_clipboard.text = QStringLiteral("Late news");
    {
        PlayoutFrame frame;
        ScopedService<IMessageFrame> frameService(&frame);
        for (const uint32_t id : {ID_EDIT_PASTE, ID_EDIT_PASTE_IN_PLACE, ID_EDIT_PASTE_SPECIAL})
            ASSERT_TRUE(m_doc->OnCommand(id));
        EXPECT_FALSE(m_doc->Paste(false, true));
        EXPECT_TRUE(WindowText().isEmpty());
        EXPECT_FALSE(m_doc->IsModified());
    }
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_PASTE));
    EXPECT_EQ(WindowText(), QStringLiteral("Late news"));
}

TEST_F(TextPasteTest, TextGoesInAtTheCaretOfTheSelectedWindow)
{
    m_clipboard.text = QStringLiteral("Evening\nNews");
    // Nothing selected: nothing pasted.
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_PASTE));
    EXPECT_TRUE(WindowText().isEmpty());
    Select();
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_PASTE));
    EXPECT_EQ(WindowText(), QStringLiteral("EveningNews"));
    EXPECT_EQ(m_window->LegacyWindow().DisplayData().GetRowCount(), 2);
    EXPECT_TRUE(m_doc->IsModified());
    // Paste Special pastes the same text again.
    m_clipboard.text = QStringLiteral(" at six");
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_PASTE_SPECIAL));
    EXPECT_EQ(WindowText(), QStringLiteral("EveningNews at six"));
}

TEST_F(TextPasteTest, APictureGoesInUnlessTextIsAllowedAndPresent)
{
    Select();
    m_pictures.dib = SolidDib(16, 8);
    m_clipboard.text = QStringLiteral("words");
    // Paste allows text: the text wins.
    ASSERT_TRUE(m_doc->Paste(false, true));
    EXPECT_EQ(CountPictures(), 0);
    EXPECT_EQ(WindowText(), QStringLiteral("words"));
    // Paste in Place allows no text: the picture goes in.
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_PASTE_IN_PLACE));
    EXPECT_EQ(CountPictures(), 1);
    // A clipboard without a readable picture pastes nothing.
    m_pictures.dib = {1, 2, 3};
    m_clipboard.text.clear();
    EXPECT_FALSE(m_doc->Paste(true, false));
    EXPECT_EQ(CountPictures(), 1);
}

TEST_F(TextPasteTest, NodesOnTheClipboardComeFirst)
{
    Select();
    m_clipboard.text = QStringLiteral("text");
    m_clipboard.nodes = {0xFF, 0xFF, 0xFF}; // not a node stream: the node paste fails
    EXPECT_FALSE(m_doc->Paste(false, true));
    EXPECT_TRUE(WindowText().isEmpty());
}

TEST_F(TextPasteTest, PasteCommandsEnableByClipboardAndSelection)
{
    struct Case
    {
        const char* label;
        bool select;
        bool nodes;
        bool picture;
        bool text;
        bool paste;
        bool special;
    };
    const Case cases[] = {
        {"empty clipboard", true, false, false, false, false, false},
        {"nodes, nothing selected", false, true, false, false, true, false},
        {"picture, no text window", false, false, true, false, false, false},
        {"picture into a window", true, false, true, false, true, false},
        {"text, no text window", false, false, false, true, false, false},
        {"text into a window", true, false, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_doc->ClearTimelineSelection();
        m_doc->SetCurrentNode(nullptr);
        if (c.select)
            Select();
        m_clipboard.nodes = c.nodes ? std::vector<uint8_t>{1} : std::vector<uint8_t>{};
        m_pictures.dib = c.picture ? SolidDib(4, 4) : std::vector<uint8_t>{};
        m_clipboard.text = c.text ? QStringLiteral("t") : QString();
        EXPECT_EQ(Enabled(ID_EDIT_PASTE), c.paste);
        EXPECT_EQ(Enabled(ID_EDIT_PASTE_IN_PLACE), c.paste);
        EXPECT_EQ(Enabled(ID_EDIT_PASTE_SPECIAL), c.special);
        EXPECT_EQ(Enabled(ID_EDIT_PASTE_SPECIAL_SPARE), c.special);
    }
}

TEST_F(TextPasteTest, CopyTakesTheSelectedTextElseTheNodes)
{
    Select();
    m_clipboard.text = QStringLiteral("Evening News");
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_PASTE));
    // No text selection: the node is copied.
    m_clipboard.text.clear();
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_COPY));
    EXPECT_FALSE(m_clipboard.nodes.empty());
    EXPECT_TRUE(m_clipboard.text.isEmpty());
    // "News" selected (Shift and four steps left): that text alone.
    m_window->LegacyWindow().SetKeyState(true, false);
    ASSERT_TRUE(m_window->LegacyWindow().OnKeyDown(0x25, 4));
    m_window->LegacyWindow().SetKeyState(false, false);
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_COPY));
    EXPECT_EQ(m_clipboard.text, QStringLiteral("News"));
    EXPECT_TRUE(m_clipboard.nodes.empty());
}

TEST_F(TextPasteTest, CutTakesTheSelectedTextOutOfTheWindowAndLeavesTheNode)
{
    Select();
    m_clipboard.text = QStringLiteral("Evening News");
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_PASTE));
    m_doc->SetModified(false);
    // "News" selected (Shift and four steps left).
    m_window->LegacyWindow().SetKeyState(true, false);
    ASSERT_TRUE(m_window->LegacyWindow().OnKeyDown(0x25, 4));
    m_window->LegacyWindow().SetKeyState(false, false);
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_CUT));
    EXPECT_EQ(m_clipboard.text, QStringLiteral("News"));
    EXPECT_EQ(WindowText(), QStringLiteral("Evening "));
    EXPECT_TRUE(m_scene->ContainsNode(m_node));
    EXPECT_TRUE(m_doc->IsModified());
    // Without a text selection the window's node itself is cut.
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_CUT));
    EXPECT_FALSE(m_clipboard.nodes.empty());
    EXPECT_FALSE(m_scene->ContainsNode(m_node));
    m_node = nullptr;
}

TEST_F(TextPasteTest, CuttingAnotherNodeTakesTheSelectedTextOfASelectedWindowNotTheWindow)
{
    Select();
    m_clipboard.text = QStringLiteral("Evening News");
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_PASTE));
    m_window->LegacyWindow().SetKeyState(true, false);
    ASSERT_TRUE(m_window->LegacyWindow().OnKeyDown(0x25, 4));
    m_window->LegacyWindow().SetKeyState(false, false);
    // A second node current, the window still selected beside it: the walk
    // takes the window's text first, then the node, and does not come back
    // to delete the window.
    CNode* logo = MakeNode(0, QStringLiteral("Logo"), m_scene.get());
    ASSERT_GE(m_scene->AddLink(logo, nullptr, -1, true), 0);
    m_doc->SelectNode(logo, false, true, false);
    ASSERT_EQ(m_doc->GetSelectedNode(), logo);
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_CUT));
    EXPECT_FALSE(m_scene->ContainsNode(logo));
    EXPECT_TRUE(m_scene->ContainsNode(m_node));
    EXPECT_EQ(WindowText(), QStringLiteral("Evening "));
    // Delete alone leaves the window's text selection be: the window goes.
    m_window->LegacyWindow().SetKeyState(true, false);
    ASSERT_TRUE(m_window->LegacyWindow().OnKeyDown(0x25, 2));
    m_window->LegacyWindow().SetKeyState(false, false);
    ASSERT_TRUE(m_doc->SetSelectedNode(m_node));
    EXPECT_EQ(m_doc->DeleteSelectedNodes(false), 1);
    EXPECT_FALSE(m_scene->ContainsNode(m_node));
    m_node = nullptr;
}

TEST_F(TextPasteTest, TheWindowsTextIsCopiedWholeFromTheCaretOrByRow)
{
    Select();
    m_clipboard.text = QStringLiteral("Evening News\nat six");
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_PASTE));
    CPelmar2dCGDLObject& list = m_window->LegacyWindow().DLObject();
    // The caret after "Evening " on the first row, "News" selected.
    ASSERT_TRUE(list.MoveCaretPos(8));
    list.Caret().hasAnchor = true;
    list.Caret().anchorRow = list.Caret().row;
    list.Caret().anchorColumn = 12;
    const engine2d::CaretState before = list.Caret();
    struct Case
    {
        int32_t kind;
        const char* text;
    };
    const Case cases[] = {
        {CTimelineDoc::kCopyAllText, "Evening News\rat six"},
        {CTimelineDoc::kCopyToEnd, "News\rat six"},
        {CTimelineDoc::kCopyCurrentRow, "Evening News"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        QString copied;
        ASSERT_TRUE(m_doc->CopyWindowText(c.kind, &copied));
        EXPECT_EQ(copied, QString::fromUtf8(c.text));
        // The operator's caret and selection are as they were.
        EXPECT_EQ(list.Caret().row, before.row);
        EXPECT_EQ(list.Caret().column, before.column);
        EXPECT_TRUE(list.Caret().hasAnchor);
        EXPECT_EQ(list.Caret().anchorColumn, before.anchorColumn);
    }
    EXPECT_FALSE(m_doc->CopyWindowText(3, nullptr));
    m_doc->ClearTimelineSelection();
    m_doc->SetCurrentNode(nullptr);
    EXPECT_FALSE(m_doc->CopyWindowText(CTimelineDoc::kCopyAllText, nullptr));
}

TEST_F(TextPasteTest, TheRecordDialogWritesTheWindowsTextAsAFile)
{
    ChosenRecord dialogs;
    ScopedService<IDocumentDialogs> dialogService(&dialogs);
    TempDir dir;
    const QString path = QString::fromStdString(dir.file("row.txt"));
    dialogs.choice.accepted = true;
    dialogs.choice.kind = CTimelineDoc::kCopyCurrentRow;
    dialogs.choice.path = path;
    // Without a text window the text targets cannot be chosen.
    EXPECT_FALSE(m_doc->RecordSpecial(false, path));
    EXPECT_FALSE(dialogs.offered.IsEnabled(CTimelineDoc::kCopyAllText));
    EXPECT_FALSE(QFile::exists(path));
    Select();
    m_clipboard.text = QStringLiteral("Sport\nWeather \u00e9t\u00e9");
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_PASTE));
    ASSERT_TRUE(m_doc->RecordSpecial(false, path));
    EXPECT_TRUE(dialogs.offered.IsEnabled(CTimelineDoc::kCopyCurrentRow));
    QFile row(path);
    ASSERT_TRUE(row.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(row.readAll()), QStringLiteral("Weather \u00e9t\u00e9"));
    row.close();
    dialogs.choice.kind = CTimelineDoc::kCopyAllText;
    ASSERT_TRUE(m_doc->RecordSpecial(false, path));
    ASSERT_TRUE(row.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(row.readAll()), QStringLiteral("Sport\r\nWeather \u00e9t\u00e9"));
}

TEST_F(TextPasteTest, APoponFileIsReadIntoTheSelectedWindow)
{
    const QString page = QString::fromStdString(testDataDir() + "/document/page.pop");
    LogCapture log;
    EXPECT_FALSE(m_doc->ReadPoponFile(page));
    EXPECT_EQ(log.Count("Main", "Please select a 2D window before reading the popon file"), 1u);
    Select();
    m_clipboard.text = QStringLiteral("kept");
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_PASTE));
    m_doc->SetModified(false);
    TempDir dir;
    const QString damaged = QString::fromStdString(dir.file("damaged.pop"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xd0\xcf\x11\xe0 not a compound file");
    file.close();
    for (const QString& bad : {damaged, QString::fromStdString(dir.file("missing.pop"))}) {
        EXPECT_FALSE(m_doc->ReadPoponFile(bad));
        EXPECT_EQ(log.Count("Main", ("Could not read popon file " + bad).toStdString()), 1u);
        EXPECT_EQ(WindowText(), QStringLiteral("kept"));
        EXPECT_FALSE(m_doc->IsModified());
    }
    ASSERT_TRUE(m_doc->ReadPoponFile(page));
    EXPECT_EQ(log.Count("Main", ("Read popon file " + page).toStdString()), 1u);
    EXPECT_EQ(WindowText(), QStringLiteral("Line oneLine two"));
    EXPECT_TRUE(m_doc->IsModified());
}

TEST_F(TextPasteTest, ACopiedImageTakesItsPictureAlong)
{
    auto* image = new C2DObjectPrimitive();
    ASSERT_TRUE(image->ImportDib(SolidDib(6, 4).data(), SolidDib(6, 4).size(), false));
    auto* imageNode = new CNode(image, m_scene.get(), true);
    ASSERT_GE(m_scene->AddLink(imageNode, nullptr, -1, true), 0);
    // Only the text window selected: nodes alone.
    Select();
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_COPY));
    EXPECT_FALSE(m_clipboard.nodes.empty());
    EXPECT_TRUE(m_clipboard.picture.empty());
    // With the image among the selected nodes its picture goes beside them.
    m_doc->SelectNode(imageNode, false, true, false);
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_COPY));
    EXPECT_FALSE(m_clipboard.nodes.empty());
    ASSERT_GE(m_clipboard.picture.size(), 40u);
    EXPECT_EQ(m_clipboard.picture[4], 6); // the picture's width
}

} // namespace
} // namespace orvia::test

namespace orvia::test {
namespace {

// Delete Background applies to the selected text window's background, and
// without a selected text window to the message's own.
TEST_F(TextPasteTest, DeleteBackgroundAppliesToTheSelectedWindowElseToTheMessage)
{
    EXPECT_FALSE(Enabled(cmd::ID_DELETE_BACKGROUND)) << "no background anywhere";
    m_doc->SetBackgroundPrimitive(std::make_unique<CPrimitive>(false), true);
    EXPECT_TRUE(Enabled(cmd::ID_DELETE_BACKGROUND)) << "the message's background";
    Select();
    EXPECT_FALSE(Enabled(cmd::ID_DELETE_BACKGROUND)) << "the selected window has none";
    CPrimitive solid(false);
    m_window->SetBackground(&solid, 2);
    EXPECT_TRUE(Enabled(cmd::ID_DELETE_BACKGROUND));
    m_window->SetBackground(nullptr, 2);
    EXPECT_FALSE(Enabled(cmd::ID_DELETE_BACKGROUND));
}

} // namespace
} // namespace orvia::test
