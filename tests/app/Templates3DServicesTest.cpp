// The 3D text templates as the program publishes them to the parts above
// them: the canvas view finds a node's template and gives a font to the
// templates of a style, the document's font bar picks up a template's or a
// glyph's style, automation's field update replaces a template's text, and
// the scene's XMP rules read and push a template's text; the view's row
// shifts nudge a template's line.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/ports/TextStyleSource.h"
#include "mainframe/ports/ObjectMediaUpdates.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/XmpRuleRoles.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/EngineTypes.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextLine.h"
#include "text/richtext/RichTextPara.h"
#include "views/ports/Templates3D.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstring>

namespace {

LOGFONTA Face(const char* name)
{
    LOGFONTA font{};
    font.lfHeight = -40;
    font.lfWeight = 400;
    std::strncpy(font.lfFaceName, name, sizeof font.lfFaceName - 1);
    return font;
}

TEST(Templates3DServices, TheProgramsPartsReachTheTemplatesThroughTheirPorts)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    auto* headline = new C3DTemplate;
    auto* headlineNode = new CNode(headline, scene, true);
    headlineNode->SetName(QStringLiteral("Headline"));
    ASSERT_GE(scene->AddLink(headlineNode, nullptr, -1, true), 0);
    headline->SetDefaultFont(Face("DejaVu Serif"));
    headline->ReplaceText(QStringLiteral("Markets open\nhigher"));

    // The canvas view: the node's template, a font for the templates of a style.
    auto* views = orvia::Service<orvia::views::I3DTemplates>();
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(views->TemplateOfNode(*headlineNode), headline);
    CNode* glyphNode = headlineNode->GetNextChild(nullptr);
    ASSERT_NE(glyphNode, nullptr) << "the text has glyph nodes";
    EXPECT_EQ(views->TemplateOfNode(*glyphNode), headline);
    EFFPAR otherStyle = headline->GetEffectRecord();
    otherStyle.NewGuid();
    EXPECT_EQ(views->ReplaceFont(*scene, otherStyle, Face("DejaVu Sans Mono")), 0);
    EXPECT_STREQ(headline->GetDefaultFont().lfFaceName, "DejaVu Serif");
    EXPECT_EQ(views->ReplaceFont(*scene, headline->GetEffectRecord(), Face("DejaVu Sans")), 1);
    EXPECT_STREQ(headline->GetDefaultFont().lfFaceName, "DejaVu Sans");

    // The document's font bar: the template's style, a glyph's font.
    auto* styles = orvia::Service<orvia::ITextStyleSource>();
    ASSERT_NE(styles, nullptr);
    LOGFONTA font{};
    EFFPAR effects;
    ASSERT_TRUE(styles->ReadTextStyle(*headline, font, effects));
    EXPECT_STREQ(font.lfFaceName, "DejaVu Sans");
    EXPECT_TRUE(effects.SameGuid(headline->GetEffectRecord()));
    // The font went to every character: the glyphs were made again (the
    // nodes of the old ones wait for the user-interface thread to let go).
    CCharacterPrimitive* glyph = nullptr;
    for (CNode* child = headlineNode->GetNextChild(nullptr); child && !glyph;
         child = headlineNode->GetNextChild(child)) {
        auto* character = dynamic_cast<CCharacterPrimitive*>(child->GetPrimitive());
        if (character && character->GetGlyph())
            glyph = character;
    }
    ASSERT_NE(glyph, nullptr);
    LOGFONTA glyphFont{};
    ASSERT_TRUE(styles->ReadTextStyle(*glyph, glyphFont, effects));
    EXPECT_STREQ(glyphFont.lfFaceName, "DejaVu Sans");
    CPrimitive plain;
    EXPECT_FALSE(styles->ReadTextStyle(plain, font, effects));

    // Automation's field update and the XMP rules replace the text.
    auto* updates = orvia::Service<orvia::IObjectMediaUpdates>();
    ASSERT_NE(updates, nullptr);
    EXPECT_EQ(updates->SetTemplateText(*headline, QStringLiteral("Markets close")), 0);
    EXPECT_EQ(headline->GetText(), QStringLiteral("Markets close"));
    EXPECT_EQ(updates->SetTemplateText(*headline, QStringLiteral("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0 Rich}")), 0);
    EXPECT_EQ(headline->GetText(), QStringLiteral("Rich")) << "rich text through the update path";
    auto* role = dynamic_cast<orvia::IXmpTargetRole*>(static_cast<CPrimitive*>(headline));
    ASSERT_NE(role, nullptr);
    role->SetXmpText(QStringLiteral("{guid}"), QStringLiteral("Rates steady\nfor now"));
    EXPECT_EQ(role->GetXmpText(QStringLiteral("{guid}")), QStringLiteral("Rates steady"));
    EXPECT_EQ(role->GetXmpTargetKind(QStringLiteral("{guid}")), orvia::IXmpTargetRole::Kind::kTemplate);
    EXPECT_EQ(role->GetXmpElementName(QStringLiteral("{guid}")), QStringLiteral("Headline"));

    // The canvas view's row shifts nudge the caret's line: the line keeps
    // the shift; directions 5 and 6 move nothing.
    CRichTextPara* para = headline->GetPara();
    ASSERT_NE(para, nullptr);
    headline->SetSelection(0, 0);
    ASSERT_NE(para->GetLine(0), nullptr);
    EXPECT_TRUE(views->ShiftTemplateRow(*headline, 2, false));
    EXPECT_GT(para->GetLine(0)->GetOffset()[0], 0.0) << "moved right";
    EXPECT_FALSE(views->ShiftTemplateRow(*headline, 5, false));

    // The nudge keys move the selected characters, their glyph offsets
    // keeping the shift; code 5 moves nothing.
    headline->SetSelection(1, 3);
    CRichTextGlyph* second = para->GetGlyph(para->GetChar(1)->GetFirstGlyph());
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(views->NudgeTemplate(*headline, 11));
    EXPECT_GT(second->GetOffset()[0], 0.0) << "ten steps right";
    EXPECT_FALSE(views->NudgeTemplate(*headline, 5));

    // A picked glyph node joins the selection, which then spans from the
    // first picked character to the last; picked again it leaves; a kept
    // selection takes no pick.
    auto nodeOf = [&](int32_t index) { return para->GetGlyph(para->GetChar(index)->GetFirstGlyph())->GetNode(); };
    headline->SetSelection(0, 0);
    ASSERT_TRUE(views->PickTemplateGlyph(*headline, *nodeOf(0)));
    ASSERT_TRUE(views->PickTemplateGlyph(*headline, *nodeOf(2)));
    int32_t first = -1;
    int32_t end = -1;
    headline->GetSelectionRange(&first, &end);
    EXPECT_EQ(std::pair(first, end), std::pair(0, 3));
    EXPECT_TRUE(headline->IsNodeSelected(nodeOf(1)));
    ASSERT_TRUE(views->PickTemplateGlyph(*headline, *nodeOf(2)));
    ASSERT_TRUE(views->PickTemplateGlyph(*headline, *nodeOf(1)));
    ASSERT_TRUE(views->PickTemplateGlyph(*headline, *nodeOf(0)));
    headline->GetSelectionRange(&first, &end);
    EXPECT_EQ(std::pair(first, end), std::pair(0, 0)) << "the last one left: a caret at it";
    EXPECT_TRUE(headline->IsSelectionEmpty());
    headline->SetKeepSelection(true);
    EXPECT_FALSE(views->PickTemplateGlyph(*headline, *nodeOf(0)));
    headline->SetKeepSelection(false);
    EXPECT_FALSE(views->PickTemplateGlyph(*headline, *headlineNode)) << "not a glyph node";
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
