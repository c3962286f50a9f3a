// The properties window through the program: two 3D templates with typed
// characters, both selected in the timeline; the bevel page's type and
// depth slider reach both templates as one undo step, and "Wireframe" on
// "Rendering" reaches their characters. "Enable" gives both templates the
// 3D edge and border effect and takes it away again; "<< Text" shows the
// program's text edit page; play-out mode greys every page but the
// playout page, which is the document's current style; Copy in the main
// window is the window's own while it is the active child.

#include "app/OrviaApp.h"
#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/undo/UndoList.h"
#include "platform/egl/EglContext.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/app/InProcessProgram.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextPara.h"
#include "ui/MainFrameWnd.h"
#include "ui/PropertiesWindow.h"
#include "ui/properties/BevelPropPage.h"
#include "ui/properties/RenderPropPage.h"
#include "ui/properties/StyleView.h"
#include "ui/properties/PlayoutPropPg.h"
#include "ui/properties/TextEditPageHost.h"
#include "ui/StylePropSheet.h"
#include "ui/texttools/TextEditPropPage.h"
#include "templates3d/edge/EdgeBorderTypes.h"
#include <QCheckBox>
#include <QPushButton>
#include "views/MfcglView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSlider>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

CCharacterPrimitive* BevelTestGlyph(const C3DTemplate& target)
{
    const CRichTextPara* para = target.GetPara();
    const CRichTextChar* c = para ? para->GetChar(0) : nullptr;
    const CRichTextGlyph* glyph = c ? para->GetGlyph(c->GetFirstGlyph()) : nullptr;
    return glyph && glyph->GetNode() ? dynamic_cast<CCharacterPrimitive*>(glyph->GetNode()->GetPrimitive()) : nullptr;
}

double BevelTestDepth(C3DTemplate& target)
{
    double value = -1.0;
    target.GetSurfaceDouble(1, 0, 0, &value);
    return value;
}

class PropertiesWindowBevel : public orvia::test::InProcessProgramTest
{
};

TEST_F(PropertiesWindowBevel, BevelAndRenderingReachEveryTemplateSelectedInTheTimeline)
{
    ASSERT_NE(orvia::EglContext::Root(), nullptr) << orvia::EglContext::RootError();
    CMfcglView* view = App().GetCanvasView();
    CTimelineDoc* document = App().GetTimelineDoc();
    ASSERT_NE(view, nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);

    LOGFONTA face{};
    face.lfHeight = -200;
    face.lfWeight = 400;
    std::strncpy(face.lfFaceName, "DejaVu Sans", sizeof face.lfFaceName - 1);
    C3DTemplate* templates[2] = {};
    CNode* nodes[2] = {};
    for (int i = 0; i < 2; ++i) {
        templates[i] = new C3DTemplate;
        nodes[i] = new CNode(templates[i], scene, true);
        ASSERT_GE(scene->AddLink(nodes[i], nullptr, -1, true), 0);
        templates[i]->SetDefaultFont(face);
        templates[i]->ApplyDefaultFont(face);
        document->SelectNode(nodes[i], true, false, false);
        ASSERT_EQ(view->GetActiveTemplate(), templates[i]);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier, QStringLiteral("W"));
        QApplication::sendEvent(view, &press);
        ASSERT_NE(BevelTestGlyph(*templates[i]), nullptr) << i;
    }
    // A click picks the first, a Ctrl+click adds the second: the canvas
    // view's pick notice, with the selection toggle while Ctrl is held.
    document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, nodes[0]);
    document->SetSelectionToggle(true);
    document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, nodes[1]);
    document->SetSelectionToggle(false);
    ASSERT_TRUE(document->IsTimelineNode(nodes[0]));
    ASSERT_TRUE(document->IsTimelineNode(nodes[1]));

    QMdiSubWindow* frame = App().GetPropertiesFrame();
    ASSERT_NE(frame, nullptr);
    auto* properties = dynamic_cast<CStyleView*>(frame->widget());
    ASSERT_NE(properties, nullptr);
    CBevelPropPage* bevel = properties->Pages()->BevelPage();
    properties->ActivatePage(CPropertiesWindow::kBevelPageId);
    ASSERT_TRUE(properties->IsPageActive(CPropertiesWindow::kBevelPageId)) << "a 3D template enables the page";
    const int steps = document->GetUndoList().UndoableCount();
    bevel->TypeButton(1)->click();
    bevel->BevelDepthSlider()->setValue(40);
    for (C3DTemplate* target : templates)
        EXPECT_DOUBLE_EQ(BevelTestDepth(*target), 1.0);
    EXPECT_GT(document->GetUndoList().UndoableCount(), steps);

    // In play-out mode (no password set) the pages' edits are not heard.
    CMainFrameWnd* window = App().GetMainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_TOGGLE_PLAYOUT_MODE));
    ASSERT_TRUE(properties->IsPlayoutMode());
    CStylePropSheet* sheet = properties->Sheet();
    EXPECT_EQ(sheet->currentWidget(), properties->Pages()->PlayoutPage());
    EXPECT_FALSE(sheet->IsPageEnabled(bevel));
    EXPECT_FALSE(sheet->IsPageEnabled(properties->Pages()->RenderPage()));
    EXPECT_EQ(document->GetCurrentStyle(), properties->GetCurrentStyle());
    EXPECT_NE(document->GetCurrentStyle(), nullptr);
    bevel->BevelDepthSlider()->setValue(20);
    EXPECT_DOUBLE_EQ(BevelTestDepth(*templates[0]), 1.0);
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_TOGGLE_PLAYOUT_MODE));
    EXPECT_FALSE(properties->IsPlayoutMode());
    EXPECT_TRUE(sheet->IsPageEnabled(bevel));
    EXPECT_TRUE(sheet->IsPageEnabled(properties->Pages()->RenderPage()));

    // "Enable" on the bevel page: the edge and border effect on every 3D
    // template of the timeline, then off again.
    properties->ActivatePage(CPropertiesWindow::kBevelPageId);
    bevel->EdgeEnableBox()->click();
    EXPECT_TRUE(bevel->EdgeEnableBox()->isChecked());
    for (C3DTemplate* target : templates)
        EXPECT_NE(target->FindEffectByKind(orvia::edge::kEffectKind), nullptr);
    EXPECT_EQ(document->GetLastChangeSource(), 8);
    bevel->EdgeEnableBox()->click();
    EXPECT_FALSE(bevel->EdgeEnableBox()->isChecked());
    for (C3DTemplate* target : templates)
        EXPECT_EQ(target->FindEffectByKind(orvia::edge::kEffectKind), nullptr);
    // "<< Text" shows the program's text edit page; F6 goes back.
    bevel->TextPageButton()->click();
    CTextEditPageHost* textEdit = properties->Pages()->TextEditPage();
    ASSERT_NE(textEdit, nullptr);
    EXPECT_EQ(sheet->currentWidget(), textEdit);
    EXPECT_EQ(textEdit->Page(), orvia::ui::CTextEditPropPage::GetActive());
    EXPECT_NE(textEdit->Page(), nullptr);
    properties->ToggleStylePages();
    EXPECT_EQ(sheet->currentWidget(), bevel);

    // While the window is the active child, the main window's Copy is the
    // font effects page's (nothing to copy on its face line).
    frame->mdiArea()->setActiveSubWindow(frame);
    ASSERT_EQ(frame->mdiArea()->activeSubWindow(), frame);
    bool copyable = true;
    ASSERT_TRUE(properties->EditCommandState(orvia::cmd::ID_EDIT_COPY, copyable));
    EXPECT_EQ(window->IsCommandEnabled(orvia::cmd::ID_EDIT_COPY), copyable);
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_EDIT_COPY));

    properties->ActivatePage(CPropertiesWindow::kRenderPageId);
    properties->Pages()->RenderPage()->Button(CRenderPropPage::Setting::PolygonMode, 1)->click();
    for (C3DTemplate* target : templates)
        EXPECT_EQ(BevelTestGlyph(*target)->GetPolygonMode(), 0x1B01u) << "\"Wireframe\" reaches the characters";
}

} // namespace
