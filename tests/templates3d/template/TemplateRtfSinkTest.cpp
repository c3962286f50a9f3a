// RTF read into a 3D template: the immediate commands the text manager
// hears, the chain of positional commands, colour runs and their colours on
// the character nodes, pictures embedded only from inside the media folder,
// and one character node per glyph, carried over by a relayout.

#include "templates3d/Templates3dTestSupport.h"

#include "platform/dispatch/HResult.h"
#include "platform/messaging/MessageQueue.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/NodeReleaseQueue.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/ports/TemplateCanvasHost.h"
#include "templates3d/ports/TemplateMediaFolders.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/template/TemplateTextCommands.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextPara.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <array>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace orvia::test {
namespace {

// The text manager's side, as a record of what it was told.
class RecordingCommands : public ITemplateTextCommands
{
public:
    void SetHold(int32_t frames) override { calls.push_back("hold " + std::to_string(frames)); }
    void SetSpeed(double pixels) override { calls.push_back("speed " + std::to_string(pixels)); }
    void Flush(bool clear) override { calls.push_back(clear ? "clear" : "flush"); }
    void SetLoop(const RtfEvent& command) override { calls.push_back("loop " + std::to_string(command.value.Int64())); }
    void MarkLoopStart() override { calls.push_back("loop start"); }
    void SetBackgroundMargin(int32_t axis, double value) override
    {
        calls.push_back("margin " + std::to_string(axis) + " " + std::to_string(static_cast<int>(value)));
    }
    std::vector<std::string> calls;
};

class MediaFolders : public ITemplateMediaFolders
{
public:
    QString GetMediaFolder(const QString& category) const override
    {
        return category == QStringLiteral("IMAGES") ? images : QString();
    }
    QString images;
};

// A small picture file (8 x 4 pixels, a portable pixmap whatever its name).
bool WritePicture(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes("P6\n8 4\n255\n");
    bytes.append(QByteArray(8 * 4 * 3, '\x7f'));
    return file.write(bytes) == bytes.size();
}

// The canvas view's side of a template's character nodes: it makes each
// character in the template's scene and lets the template attach it, and
// keeps what it was asked (it makes none for the code 'x', as when a
// character cannot be made).
class CharacterMakingView : public ITemplateCanvasView
{
public:
    CCharacterPrimitive* CreateTemplateChar(const TemplateCharRequest& request, C3DTemplate& owner) override
    {
        requests.push_back(request);
        if (request.code == 'x')
            return nullptr;
        auto* character = new CCharacterPrimitive(request.code, request.font, &owner, request.glyphId,
                                                  CCharacterPrimitive::kNoBuildParameter, request.scale,
                                                  static_cast<int32_t>(request.flags));
        new CNode(character, owner.GetSceneGraph(), true);
        EXPECT_TRUE(owner.AttachCharacter(character));
        return character;
    }
    int32_t LockRedraw(bool lock) override
    {
        holds += lock ? 1 : -1;
        maxHolds = std::max(maxHolds, holds);
        return holds;
    }
    bool MakeCurrent() override { return true; }
    void ReleaseContext() override {}
    bool ShowsScene(const CSceneGraph*) const override { return false; }
    const C3DTemplate* TemplateUnderEdit() const override { return nullptr; }
    bool ReleaseCharacters(C3DTemplate*, const std::vector<CCharacterPrimitive*>&, bool) override { return false; }

    std::vector<TemplateCharRequest> requests;
    int32_t holds = 0;
    int32_t maxHolds = 0;
};

class TemplateRtf : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_template = new C3DTemplate;
        m_node = new CNode(m_template, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        m_template->SetTextCommands(&m_commands);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        CCharacterPrimitive::ClearDefaultFontData();
    }
    void Parse(const std::string& body)
    {
        const std::string rtf = "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 " + body + "}";
        ASSERT_EQ(m_template->ParseRtf(rtf.c_str()), S_OK);
    }
    // The glyph nodes of the text, in character order.
    std::vector<CNode*> GlyphNodes() const
    {
        std::vector<CNode*> nodes;
        const CRichTextPara* para = m_template->GetPara();
        for (int32_t g = 0; g < para->GetGlyphCount(); ++g)
            nodes.push_back(para->GetGlyph(g)->GetNode());
        return nodes;
    }
    CCharacterPrimitive* CharacterOf(int32_t charIndex) const
    {
        const CRichTextPara* para = m_template->GetPara();
        CNode* node = para->GetGlyph(para->GetChar(charIndex)->GetFirstGlyph())->GetNode();
        return node ? dynamic_cast<CCharacterPrimitive*>(node->GetPrimitive()) : nullptr;
    }

    CSceneGraph m_scene{false};
    C3DTemplate* m_template = nullptr;
    CNode* m_node = nullptr;
    RecordingCommands m_commands;
};

TEST_F(TemplateRtf, ImmediateCommandsReachTheTextManager)
{
    const struct
    {
        const char* rtf;
        std::vector<std::string> calls;
    } cases[] = {
        {"\\now\\pause30 a", {"hold 30"}},
        {"\\resume a", {"hold 0"}},
        {"\\now\\speed11 a\\now\\speed40\\now\\speed-1\\now\\speed3", {"speed 24.000000", "speed 24.000000",
                                                                     "speed 0.000000", "speed 1.000000"}},
        {"\\now\\rate7 a", {"speed 7.000000"}},
        {"\\t5 a", {}},
        {"\\flush\\clear a", {"flush", "clear"}},
        {"\\loop3 a", {"loop 3"}},
        {"\\bkgx1\\bkgy2\\bkgz3 a", {"margin 0 1", "margin 1 2", "margin 2 3"}},
        {"\\qc a", {}},
    };
    for (const auto& c : cases) {
        m_commands.calls.clear();
        Parse(c.rtf);
        EXPECT_EQ(m_commands.calls, c.calls) << c.rtf;
    }
    // The alignment of the rich text is not the template's.
    EXPECT_EQ(m_template->GetJustification(), C3DTemplate::kDefaultJustification);
    CPrimitive* base = m_template;
    EXPECT_EQ(static_cast<IRtfSink*>(m_template)->OnParagraph(kRtfAlignCentre), E_NOTIMPL);
    EXPECT_EQ(base->GetTypeId(), C3DTemplate::kTypeId);

    // Offsets belong to the character just read.
    Parse("ab\\x-4\\y6");
    EXPECT_EQ(m_template->GetCharOffsets().at(1), (std::pair<int32_t, int32_t>{-4, 6}));
}

TEST_F(TemplateRtf, AnUnwrapLetsGoOfTheNodeOfEachBreakItTakesOut)
{
    // An unwrap takes every soft break out, a break read with the text too;
    // its glyph node stayed under the template with no glyph.
    for (const char* body : {"\\u2 ", "ab\\u2 cd", "\x02"}) {
        Parse(body);
        m_template->SetWordWrap(false);
        MessageQueue::ForCurrentThread()->DispatchAvailable();
        EXPECT_EQ(m_node->GetChildCount(), m_template->GetPara()->GetGlyphCount()) << body;
        for (CNode* child = m_node->GetNextChild(nullptr); child; child = m_node->GetNextChild(child)) {
            auto* character = dynamic_cast<CCharacterPrimitive*>(child->GetPrimitive());
            ASSERT_NE(character, nullptr);
            EXPECT_NE(character->GetGlyph(), nullptr) << body;
        }
    }
}

TEST_F(TemplateRtf, TheCommandChainHoldsTheFirstThenTheNewest)
{
    Parse("a\\event1 b\\event2 c\\event3");
    std::vector<std::pair<int64_t, int32_t>> chain;
    for (const RtfEvent* e = m_template->GetCommandChain(); e; e = e->pNext)
        chain.emplace_back(e->value.Int64(), e->nPosition);
    // The delimiting spaces are not text: each event belongs to the letter before it.
    EXPECT_EQ(chain, (std::vector<std::pair<int64_t, int32_t>>{{1, 0}, {3, 2}, {2, 1}}));
    EXPECT_EQ(static_cast<IRtfSink*>(m_template)->QueueEvent(nullptr), E_FAIL);
    EXPECT_EQ(static_cast<IRtfSink*>(m_template)->DoEvent(nullptr), E_FAIL);
    RtfEvent outside;
    outside.nKind = 15;
    EXPECT_EQ(static_cast<IRtfSink*>(m_template)->DoEvent(&outside), E_FAIL);
}

TEST_F(TemplateRtf, ColourRunsColourTheCharacterNodes)
{
    // The reader's calls for "\cf1 ab\cf0 c", red being colour 1.
    IRtfSink* sink = m_template;
    ASSERT_EQ(sink->BeginRtf(), S_OK);
    EXPECT_EQ(sink->SetColor(kRtfColorText, 0xFF0000FFu), S_OK);
    EXPECT_EQ(sink->AddText(u"ab"), S_OK);
    EXPECT_EQ(sink->SetColor(kRtfColorText, 0xFF000000u), S_OK);
    EXPECT_EQ(sink->AddText(u"c"), S_OK);
    EXPECT_EQ(sink->SetColor(4, 0u), E_INVALIDARG);
    uint32_t current = 0;
    EXPECT_EQ(sink->GetColor(kRtfColorText, -1, &current), S_OK);
    EXPECT_EQ(current, 0xFF000000u);
    // A colour at the start overwrites the default run instead of adding one.
    const auto runs = m_template->GetColourRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs.begin()->first, 0);
    EXPECT_EQ(runs.begin()->second, (std::array<int32_t, 4>{static_cast<int32_t>(0xFF0000FFu), -1, -1, 0}));
    EXPECT_EQ(runs.rbegin()->first, 2);
    ASSERT_EQ(sink->EndRtf(), S_OK);
    EXPECT_TRUE(m_template->GetColourRuns().empty());

    CCharacterPrimitive* first = CharacterOf(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetSurfaceColour(1), static_cast<double>(0xFF0000FFu));
    // No colour (-1) arrives as 4294967295.0.
    EXPECT_EQ(first->GetSurfaceColour(2), 4294967295.0);
    EXPECT_EQ(first->GetSurfaceColour(4), 0.0);
    EXPECT_EQ(CharacterOf(2)->GetSurfaceColour(1), static_cast<double>(0xFF000000u));
}

TEST_F(TemplateRtf, EveryGlyphGetsANodeAndABreakIsAnInvisibleCarriageReturn)
{
    Parse("ab\\u2 cd\\par e");
    const CRichTextPara* para = m_template->GetPara();
    ASSERT_EQ(para->GetText().size(), 7);
    const std::vector<CNode*> nodes = GlyphNodes();
    ASSERT_EQ(nodes.size(), 7u);
    for (CNode* node : nodes) {
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetParent(), m_node);
        EXPECT_TRUE(m_scene.ContainsNode(node));
    }
    CCharacterPrimitive* soft = CharacterOf(2);
    ASSERT_NE(soft, nullptr);
    EXPECT_EQ(soft->GetCharCode(), 13);
    EXPECT_EQ(soft->GetGlyphId(), 2);
    double transparency = 0.0;
    ASSERT_TRUE(soft->GetOwnerNode()->GetKey(attr::Transparency, 0, &transparency, nullptr, nullptr));
    EXPECT_EQ(transparency, 100.0);
    EXPECT_EQ(CharacterOf(5)->GetCharCode(), 13);
    EXPECT_EQ(CharacterOf(0)->GetCharCode(), 'a');
}

TEST_F(TemplateRtf, TheCanvasViewMakesTheNodesTheRichTextAsksForInTextOrder)
{
    CharacterMakingView view;
    ScopedService<ITemplateCanvasView> installed{&view};
    Parse("ab\\u2 cxd\\par e");
    const CRichTextPara* para = m_template->GetPara();
    ASSERT_EQ(para->GetText().size(), 8);
    // One request per glyph, in the order of the text; a soft break is asked
    // for as a paragraph end with glyph id 2.
    std::vector<int32_t> codes;
    for (const TemplateCharRequest& request : view.requests)
        codes.push_back(request.code);
    EXPECT_EQ(codes, (std::vector<int32_t>{'a', 'b', 13, 'c', 'x', 'd', 13, 'e'}));
    EXPECT_EQ(view.requests[2].glyphId, 2);
    EXPECT_EQ(view.requests[2].secondIndex, 0);
    EXPECT_NE(view.requests[0].font, nullptr);
    EXPECT_EQ(view.maxHolds, 1) << "the view's redraw is held while the nodes are made";
    EXPECT_EQ(view.holds, 0);
    // The character the view could not make leaves its glyph without a node;
    // the others have theirs under the template.
    const int32_t x = static_cast<int32_t>(para->GetText().indexOf(QLatin1Char('x')));
    EXPECT_EQ(para->GetGlyph(para->GetChar(x)->GetFirstGlyph())->GetNode(), nullptr);
    for (int32_t i = 0; i < para->GetCharCount(); ++i) {
        if (i == x)
            continue;
        CCharacterPrimitive* character = CharacterOf(i);
        ASSERT_NE(character, nullptr) << i;
        EXPECT_EQ(character->GetOwnerNode()->GetParent(), m_node);
    }
    // A second relayout asks only for the glyph that still has none.
    view.requests.clear();
    m_template->RelayoutText();
    ASSERT_EQ(view.requests.size(), 1u);
    EXPECT_EQ(view.requests[0].code, 'x');
}

TEST_F(TemplateRtf, ARelayoutKeepsTheNodesOfUnchangedCharacters)
{
    Parse("abc");
    const std::vector<CNode*> before = GlyphNodes();
    m_template->RelayoutText();
    EXPECT_EQ(GlyphNodes(), before);
    EXPECT_TRUE(m_template->RemovedNodes().Nodes().empty());

    // One changed code releases exactly its node.
    auto edited = std::make_unique<CRichTextPara>(*m_template->GetPara());
    edited->DeleteChars(1, 1);
    edited->InsertText(1, QStringLiteral("x"));
    m_template->RelayoutText(std::move(edited));
    const std::vector<CNode*> after = GlyphNodes();
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[2], before[2]);
    EXPECT_NE(after[1], before[1]);
    EXPECT_EQ(m_template->RemovedNodes().Nodes(), std::list<CNode*>{before[1]});
    m_template->CommitNodeChanges();
    MessageQueue::ForCurrentThread()->DispatchAvailable();
    EXPECT_EQ(m_node->GetChildCount(), 3);

    // With formats compared, the same code in another format is another node.
    m_template->SetCompareFormats(true);
    auto restyled = std::make_unique<CRichTextPara>(*m_template->GetPara());
    CharFormat2A bold = restyled->GetCharFormat(0);
    bold.wWeight = 700;
    restyled->SetCharFormat(0, 1, bold);
    m_template->RelayoutText(std::move(restyled));
    EXPECT_NE(GlyphNodes()[0], after[0]);
    EXPECT_EQ(GlyphNodes()[2], after[2]);
}

// A glyph node's X and Y keys at the start of its transformations are the
// glyph's place after every relayout: a wider letter moves the ones after it
// and leaves the row; a glyph node with a second transformation has the
// place written into both.
TEST_F(TemplateRtf, AnEditWritesTheNewPlacesIntoTheGlyphNodes)
{
    Parse("abc def");
    const auto keyAt = [](CNode* node, int32_t attribute, CTransformation* transformation) {
        KeyFrame key;
        EXPECT_TRUE(transformation && transformation->GetKeyData(attribute, 0, key));
        return key.value;
    };
    const auto expectPlaces = [&](const char* when) {
        SCOPED_TRACE(when);
        const CRichTextPara* para = m_template->GetPara();
        for (int32_t i = 0; i < para->GetGlyphCount(); ++i) {
            const CRichTextGlyph* glyph = para->GetGlyph(i);
            CNode* node = glyph->GetNode();
            if (!node)
                continue;
            QString name;
            while (node->GetNextTransformation(name)) {
                CTransformation* transformation = node->FindTransformation(name);
                EXPECT_DOUBLE_EQ(keyAt(node, attr::XPosition, transformation), glyph->GetPosition()[0]) << i;
                EXPECT_DOUBLE_EQ(keyAt(node, attr::YPosition, transformation), glyph->GetPosition()[1]) << i;
            }
        }
    };
    expectPlaces("as read");
    CNode* last = m_template->GetPara()->GetGlyph(6)->GetNode();
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(last->AddTransformation(QStringLiteral("Update"), true, nullptr, last->GetStartFrame()));
    ASSERT_EQ(last->GetTransformationCount(), 2);
    const double before = m_template->GetPara()->GetGlyph(6)->GetPosition()[0];

    auto edited = std::make_unique<CRichTextPara>(*m_template->GetPara());
    edited->DeleteChars(1, 1);
    edited->InsertText(1, QStringLiteral("W"));
    m_template->RelayoutText(std::move(edited));
    EXPECT_GT(m_template->GetPara()->GetGlyph(6)->GetPosition()[0], before) << "a wider letter moves the rest";
    EXPECT_EQ(m_template->GetPara()->GetGlyph(6)->GetNode(), last);
    expectPlaces("after the edit");
}

TEST_F(TemplateRtf, TenThousandOneLetterWordsEachGetANode)
{
    std::string words;
    for (int i = 0; i < 10000; ++i)
        words += "a ";
    Parse(words);
    EXPECT_EQ(m_template->GetPara()->GetCharCount(), 20000);
    EXPECT_EQ(m_node->GetChildCount(), m_template->GetPara()->GetGlyphCount());
}

TEST_F(TemplateRtf, ANewDocumentReleasesTheOldNodesThroughTheReleaseQueue)
{
    Parse("abc");
    Parse("de");
    EXPECT_EQ(m_scene.GetNodeReleaseQueue().GetPendingCount(), 3u);
    MessageQueue::ForCurrentThread()->DispatchAvailable();
    EXPECT_EQ(m_node->GetChildCount(), 2);
}

TEST_F(TemplateRtf, PicturesComeOnlyFromInsideTheImagesFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Images")));
    const QString images = root.filePath(QStringLiteral("Images"));
    ASSERT_TRUE(WritePicture(images + QStringLiteral("/logo.png")));
    ASSERT_TRUE(WritePicture(root.filePath(QStringLiteral("secret.png"))));
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("secret.png")), images + QStringLiteral("/link.png")));
    MediaFolders folders;
    folders.images = images;
    ScopedService<ITemplateMediaFolders> installed(&folders);

    IRtfSink* sink = m_template;
    const struct
    {
        std::string name;
        int32_t kind;
        HRESULT expected;
    } cases[] = {
        {"logo.png", kRtfObjectImage, S_OK},
        {"../secret.png", kRtfObjectImage, E_FAIL},
        {"..\\secret.png", kRtfObjectImage, E_FAIL},
        {root.filePath(QStringLiteral("secret.png")).toStdString(), kRtfObjectImage, E_FAIL},
        {(images + QStringLiteral("/logo.png")).toStdString(), kRtfObjectImage, S_OK},
        {"link.png", kRtfObjectImage, E_FAIL},
        {"missing.png", kRtfObjectImage, E_FAIL},
        {"logo.png", 7, E_FAIL},
        {"logo.png", kRtfObjectMovie, E_FAIL},   // no movie folder
    };
    for (const auto& c : cases) {
        ASSERT_EQ(sink->BeginRtf(), S_OK);
        RtfObjectRecord record;
        std::snprintf(record.szName, sizeof record.szName, "%s", c.name.c_str());
        record.nKind = c.kind;
        EXPECT_EQ(sink->InsertObject(&record), c.expected) << c.name;
        ASSERT_EQ(sink->EndRtf(), S_OK);
        EXPECT_EQ(m_template->GetPara()->GetCharCount(), c.expected == S_OK ? 1 : 0) << c.name;
    }
    // A flip book is accepted and inserts nothing; an empty name changes nothing.
    Parse("{\\flip logo.png;}\\inva1 a");
    EXPECT_EQ(m_template->GetPara()->GetText(), QStringLiteral("a"));
    EXPECT_EQ(sink->InsertObject(nullptr), E_FAIL);

    // The placeholder is the symbol font's "n" of a picture.
    ASSERT_EQ(sink->BeginRtf(), S_OK);
    RtfObjectRecord record;
    std::snprintf(record.szName, sizeof record.szName, "logo.png");
    ASSERT_EQ(sink->InsertObject(&record), S_OK);
    EXPECT_EQ(m_template->GetEmbeddedFiles().at(0), QDir(images).canonicalPath() + QStringLiteral("/logo.png"));
    const CRichTextChar* placeholder = m_template->GetPara()->GetChar(0);
    EXPECT_EQ(placeholder->GetCode(), u'n');
    EXPECT_EQ(placeholder->GetKind(), CRichTextChar::kPicture);
    EXPECT_EQ(m_template->GetPara()->GetCharFormat(0).FaceName(), "Wingdings");
    ASSERT_EQ(sink->EndRtf(), S_OK);
}

} // namespace
} // namespace orvia::test
