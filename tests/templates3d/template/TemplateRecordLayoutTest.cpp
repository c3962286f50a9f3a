// The stored 3D template record field by field: version 16 as this program
// writes it and version 17 with its size-to-fit links (golden bytes from a
// writer of the documented layout, editor record version 3), an empty link
// list dropped to version 16, a caret character stored with the default
// character's font, and the font properties set before the record.

#include "templates3d/RecordBytes.h"
#include "templates3d/Templates3dTestSupport.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/textfx/TextFXPair.h"
#include "text/richtext/RichTextPara.h"

#include "platform/dispatch/Variant.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/scene/FakePropertyManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace orvia::test {
namespace {

// The parts of a template record these tests choose; the rest as a new
// template holds it.
struct StoredTemplate
{
    uint32_t version = 16;
    uint32_t flags = C3DTemplate::kInitialFlags;
    RecordBytes defaultChar;   // empty: none
    RecordBytes caretChar;     // empty: none
    LogFontA font;
    QString text = QStringLiteral("Breaking news");
    RecordBytes paragraph;     // empty: a new paragraph of `text`
    int32_t mode = C3DTemplateEditor::kCrawl;
    double rate = 0.02;
    std::array<double, 4> box{-1.0, 1.0, 0.5, -0.5};
    bool wordWrap = true;
    const TextFXPair* effects = nullptr;
    int32_t tiling = 4;
    std::vector<QString> links;   // with version 17
};

RecordBytes ParagraphBytes(const QString& text)
{
    CRichTextPara para;
    para.SetText(text);
    return StoreRecord([&](CArchive& ar) { para.Serialize(ar); });
}

// The template's fields after its base record, in the documented order.
RecordBytes WriteTemplateFields(const StoredTemplate& t, const C3DTemplate& fresh)
{
    return StoreRecord([&](CArchive& ar) {
        ar << t.version << uint8_t{!t.defaultChar.empty()} << uint8_t{!t.caretChar.empty()};
        const uint8_t reserved[8] = {};
        ar.Write(reserved, sizeof(reserved));
        ar.WriteCount(0);
        for (const RecordBytes* character : {&t.defaultChar, &t.caretChar})
            if (!character->empty())
                ar.Write(character->data(), character->size());
        ar << uint32_t{0};                                          // no movie
        ar << C3DTemplate::GetDefaultJustification();
        ar << std::string() << std::string() << std::string() << int32_t{0} << int32_t{0} << int32_t{0};
        ar << t.flags << int32_t{0};                                // flags, template id
        ar << fresh.GetObjectName().toStdString();                  // node name
        ar << t.font.lfHeight << t.font.lfWidth << t.font.lfEscapement << t.font.lfOrientation << t.font.lfWeight;
        ar << t.font.lfItalic << t.font.lfUnderline << t.font.lfStrikeOut << t.font.lfCharSet
           << t.font.lfOutPrecision << t.font.lfClipPrecision << t.font.lfQuality << t.font.lfPitchAndFamily;
        ar.Write(t.font.lfFaceName, sizeof(t.font.lfFaceName));
        ar.Write(static_cast<const EffparRecord*>(&fresh.GetEffectRecord()), EFFPAR::kRecordSize);
        // The editor record, version 3.
        const C3DTemplateEditor& editor = fresh.Editor();
        ar << uint32_t{3} << 0.0 << 0.0;
        for (double edge : t.box)
            ar << edge;
        ar << editor.GetVerticalTypingCopy() << editor.GetJustificationCopy();
        for (double component : editor.GetOrigin())
            ar << component;
        ar << t.mode << int32_t{0};
        for (uint8_t language : editor.GetLanguage())
            ar << language;
        ar << editor.GetOptionWord() << t.rate << C3DTemplateEditor::kDefaultFrameRate;
        // The paragraph's own record (richtext-para.md).
        const RecordBytes paragraph = t.paragraph.empty() ? ParagraphBytes(t.text) : t.paragraph;
        ar.Write(paragraph.data(), paragraph.size());
        ar << int32_t{0};                                           // no default offset
        ar << int32_t{1} << int32_t{0} << 0.0 << 0.0;               // digits, viewport, world heights
        ar << uint8_t{t.wordWrap} << int32_t{0} << int32_t{0} << 1.0 << 1.0;
        ar << uint32_t{t.effects ? 1u : 0u};
        if (t.effects)
            t.effects->Store(ar);
        ar << t.tiling;
        if (t.version >= 17) {
            ar << static_cast<uint32_t>(t.links.size());
            for (const QString& link : t.links)
                ar << link;
        }
    });
}

// A stored template record: a base record, then the fields.
RecordBytes WriteTemplate(const StoredTemplate& t)
{
    C3DTemplate fresh;
    const RecordBytes base = StoreRecord([&](CArchive& ar) { fresh.CPrimitive::Serialize(ar); });
    RecordBytes bytes = base;
    const RecordBytes fields = WriteTemplateFields(t, fresh);
    bytes.insert(bytes.end(), fields.begin(), fields.end());
    return bytes;
}

// What the template stores after its base record.
RecordBytes StoredFields(C3DTemplate& source)
{
    const RecordBytes whole = StoreRecord([&](CArchive& ar) { source.Serialize(ar); });
    const RecordBytes base = StoreRecord([&](CArchive& ar) { source.CPrimitive::Serialize(ar); });
    EXPECT_TRUE(std::equal(base.begin(), base.end(), whole.begin()));
    return RecordBytes(whole.begin() + static_cast<long>(base.size()), whole.end());
}

void ExpectSameBytes(const RecordBytes& actual, const RecordBytes& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    const auto differs = std::mismatch(actual.begin(), actual.end(), expected.begin());
    EXPECT_EQ(differs.first, actual.end()) << "first difference at byte " << (differs.first - actual.begin());
}

LogFontA Font(const char* face, int32_t height)
{
    LogFontA font;
    font.lfHeight = height;
    std::strncpy(font.lfFaceName, face, sizeof(font.lfFaceName) - 1);
    return font;
}

TEST(TemplateRecordLayout, VersionSixteenIsStoredFieldByField)
{
    StoredTemplate expected;
    expected.font = Font("DejaVu Serif", -36);
    TextFXPair pair;
    pair.in.FillPreset(3);
    expected.effects = &pair;

    C3DTemplate source;
    source.SetDefaultFont(expected.font);
    source.Editor().SetBox(-1.0, 1.0, 0.5, -0.5);
    source.Editor().SetMode(C3DTemplateEditor::kCrawl);
    source.Editor().SetRate(0.02);
    source.GetPara()->SetText(expected.text);
    source.SetWordWrap(true);
    source.SetTextEffects(&pair.in, nullptr);
    source.SetTilingMode(4);
    expected.flags = source.GetTemplateFlags();
    expected.paragraph = StoreRecord([&](CArchive& ar) { source.GetPara()->Serialize(ar); });
    ExpectSameBytes(StoredFields(source), WriteTemplateFields(expected, source));
}

TEST(TemplateRecordLayout, VersionSeventeenKeepsItsLinksAndAnEmptyListStoresSixteen)
{
    StoredTemplate linked;
    linked.version = 17;
    linked.flags = C3DTemplate::kInitialFlags | C3DTemplate::kFitLinksPresent;
    linked.font = Font("DejaVu Sans", -40);
    linked.links = {QStringLiteral("Lower third"), QStringLiteral("Strap")};
    C3DTemplate loaded;
    LoadRecord(WriteTemplate(linked), [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_NE(loaded.GetFitLinks(), nullptr);
    EXPECT_EQ(loaded.Editor().GetMode(), C3DTemplateEditor::kCrawl);
    EXPECT_EQ(loaded.Editor().GetBox(), linked.box);
    EXPECT_EQ(loaded.GetTilingMode(), 4);
    linked.paragraph = StoreRecord([&](CArchive& ar) { loaded.GetPara()->Serialize(ar); });
    ExpectSameBytes(StoredFields(loaded), WriteTemplateFields(linked, loaded));

    StoredTemplate empty = linked;
    empty.links.clear();
    C3DTemplate emptied;
    LoadRecord(WriteTemplate(empty), [&](CArchive& ar) { emptied.Serialize(ar); });
    StoredTemplate sixteen = empty;
    sixteen.version = 16;
    sixteen.flags = C3DTemplate::kInitialFlags;
    sixteen.paragraph = StoreRecord([&](CArchive& ar) { emptied.GetPara()->Serialize(ar); });
    ExpectSameBytes(StoredFields(emptied), WriteTemplateFields(sixteen, emptied));
    EXPECT_EQ(emptied.GetFitLinks(), nullptr);
}

TEST(TemplateRecordLayout, ACaretCharacterWithoutFontDataIsStoredWithTheDefaultCharactersFont)
{
    CFontData* font = AcquireFont("DejaVu Sans");
    ASSERT_NE(font, nullptr);
    CCharacterPrimitive defaultChar(-1, font, nullptr, CCharacterPrimitive::kNoGlyphId,
                                    CCharacterPrimitive::kNoBuildParameter, 1.0, 0);
    defaultChar.SetSceneCharacter(false);
    CCharacterPrimitive caretChar(-2, 0);
    ReleaseCachedFont(font);
    StoredTemplate stored;
    stored.font = Font("DejaVu Sans", -48);
    stored.defaultChar = StoreRecord([&](CArchive& ar) { defaultChar.Serialize(ar); });
    stored.caretChar = StoreRecord([&](CArchive& ar) { caretChar.Serialize(ar); });
    C3DTemplate loaded;
    LoadRecord(WriteTemplate(stored), [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_NE(loaded.GetDefaultCharacter()->GetFontData(), nullptr);
    EXPECT_EQ(loaded.GetCaretCharacter()->GetFontData(), nullptr);

    const RecordBytes again = StoreRecord([&](CArchive& ar) { loaded.Serialize(ar); });
    C3DTemplate reloaded;
    LoadRecord(again, [&](CArchive& ar) { reloaded.Serialize(ar); });
    ASSERT_NE(reloaded.GetCaretCharacter()->GetFontData(), nullptr);
    EXPECT_STREQ(reloaded.GetCaretCharacter()->GetFontData()->FDLogFont().lfFaceName, "DejaVu Sans");
}

TEST(TemplateRecordLayout, StoringSetsTheFontPropertiesBeforeTheBaseRecordCarriesThem)
{
    FakePropertyManager properties;
    properties.byContainer = true;
    CSceneGraph scene{false};
    scene.SetPropertyManager(&properties);
    auto* source = new C3DTemplate;
    auto* node = new CNode(source, &scene, true);
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    source->SetDefaultFont(Font("DejaVu Sans", -40));
    source->GetPara()->SetText(QStringLiteral("News"));
    (void)StoreRecord([&](CArchive& ar) {
        ar.m_pDocument = &scene;   // a message file's archive: its document stores the containers
        source->Serialize(ar);
    });

    Variant names;
    ASSERT_TRUE(source->GetInternalProperty(QStringLiteral("_2D Font Names"), &names, -1));
    const QString files = names.String();
    ASSERT_FALSE(files.isEmpty());
    EXPECT_TRUE(files.endsWith(QLatin1Char('\t'))) << "a tab after each file";
    EXPECT_TRUE(files.contains(QStringLiteral("DejaVuSans")));
    for (const QString& file : files.split(QLatin1Char('\t'), Qt::SkipEmptyParts))
        EXPECT_EQ(files.count(file + QLatin1Char('\t')), 1) << "each file once";
    Variant caches;
    ASSERT_TRUE(source->GetInternalProperty(QStringLiteral("_3D Font Caches"), &caches, -1));
    const QString cached = caches.String();
    EXPECT_TRUE(cached.isEmpty() || cached.endsWith(QLatin1Char(','))) << "a comma after each cache";
    scene.Clear(CSceneGraph::kClearAll);
}

} // namespace
} // namespace orvia::test
