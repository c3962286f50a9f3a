// "Pickup" on the template bars of the running program: the bar asks the
// canvas view for the font of the text at its caret. In the "2D Text
// Template" bar that is the font of the character typed before the caret of
// the edited text window (not the caret's later font); with no text edited
// the bar keeps its font. In the "3D Template Properties" bar it is the
// selected template's font. A record that does apply a font still goes to
// the selected text window.

#include "app/OrviaApp.h"
#include "core/preferences/Preferences.h"
#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "platform/egl/EglContext.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/app/InProcessProgram.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/window/Window2D.h"
#include "ui/MainFrameWnd.h"
#include "ui/properties/PropertyBars.h"
#include "ui/properties/Template3DBarDialog.h"
#include "ui/properties/TemplateBarDialog.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

orvia::LogFontA PickupAppFont(const char* face, int32_t height)
{
    orvia::LogFontA font{};
    font.lfHeight = height;
    font.lfWeight = 400;
    std::strncpy(font.lfFaceName, face, sizeof(font.lfFaceName) - 1);
    return font;
}

class TemplateBarPickupApp : public orvia::test::InProcessProgramTest
{
};

TEST_F(TemplateBarPickupApp, PickupTakesTheFontOfTheTextAtTheCaret)
{
    ASSERT_NE(orvia::EglContext::Root(), nullptr) << orvia::EglContext::RootError();
    CMainFrameWnd* window = App().GetMainWindow();
    CMfcglView* view = App().GetCanvasView();
    CTimelineDoc* document = App().GetTimelineDoc();
    ASSERT_NE(view, nullptr);
    auto* bars = dynamic_cast<orvia::ui::CPropertyBars*>(orvia::Service<orvia::views::IPropertyBar>());
    ASSERT_NE(bars, nullptr);
    orvia::ui::CTemplateBarDialog* bar = bars->TemplateBar(*view);
    orvia::ui::C3DTemplateBarDialog* bar3D = bars->Template3DBar(*view);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar3D, nullptr);
    window->show();
    QApplication::processEvents();
    auto* pickup = bar->findChild<QPushButton*>(QStringLiteral("Pickup"));
    ASSERT_NE(pickup, nullptr);

    // Nothing edited: the bar keeps its font.
    const QString before = orvia::engine2d::FaceNameOf(bar->FieldFont());
    pickup->click();
    EXPECT_EQ(orvia::engine2d::FaceNameOf(bar->FieldFont()), before) << "no text at a caret";

    auto* text = dynamic_cast<CWindow2D*>(view->InsertObject(CWindow2D::kText, nullptr, nullptr, 0));
    ASSERT_NE(text, nullptr);
    QApplication::processEvents();
    ASSERT_EQ(view->GetActiveTextWindow(true), text) << "the new window is edited";
    CPelmar2dCGDLObject& engine = text->LegacyWindow().DLObject();
    engine.SetFont(PickupAppFont("DejaVu Serif", -72));
    ASSERT_EQ(engine.AddWideText(QStringLiteral("Hi")), 0);
    engine.SetFont(PickupAppFont("DejaVu Sans Mono", -20));

    pickup->click();
    EXPECT_EQ(orvia::engine2d::FaceNameOf(bar->FieldFont()), QStringLiteral("DejaVu Serif"))
        << "the character before the caret gives its font";
    EXPECT_EQ(bar->FieldFont().lfHeight, -72);
    EXPECT_EQ(orvia::engine2d::FaceNameOf(engine.CurrentFont()), QStringLiteral("DejaVu Serif"))
        << "the caret took it up too";

    // Applying through the same message still applies.
    orvia::LogFontA applied = PickupAppFont("DejaVu Sans", -30);
    EFFPAR effects = bar->FieldEffects();
    effects.applyMode = 1;
    document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, text->GetOwnerNode());
    EXPECT_EQ(view->OnViewMessage(orvia::msg::UWM_APPLY_FONT, reinterpret_cast<uintptr_t>(&applied),
                                  reinterpret_cast<intptr_t>(&effects), nullptr),
              1)
        << "the selected window takes the font";
    EXPECT_EQ(orvia::engine2d::FaceNameOf(text->LegacyWindow().DefaultFont()), QStringLiteral("DejaVu Sans"));

    // The 3D bar: the selected template's font.
    App().GetMainFrame()->Preferences().Set(orvia::PrefInt::Show3DTemplateDialog, 1);
    CSceneGraph* scene = document->GetCurrentScene();
    auto* made = new C3DTemplate;
    auto* node = new CNode(made, scene, true);
    node->SetName(QStringLiteral("Headline"));
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    scene->AddTimelineNode(node);
    made->ApplyDefaultFont(PickupAppFont("DejaVu Serif", -48));
    made->ReplaceText(QStringLiteral("Headline"));
    document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, node);
    ASSERT_EQ(bar3D->Template(), made);
    ASSERT_EQ(view->GetActiveTextWindow(true), nullptr);
    auto* pickup3D = bar3D->findChild<QPushButton*>(QStringLiteral("Pickup"));
    ASSERT_NE(pickup3D, nullptr);
    pickup3D->click();
    EXPECT_TRUE(bar3D->PickupFont());
    EXPECT_EQ(orvia::engine2d::FaceNameOf(bar3D->FieldFont()), QStringLiteral("DejaVu Serif"));
    document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, nullptr);
}

} // namespace
