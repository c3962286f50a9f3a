// The font bar in the program's main window (Qt's offscreen platform): the
// canvas document pushes the selected text window's style into it, "Bld"
// makes the selected text bold through the document's hint, and its
// automation object logs its members on "KOVA".

#include "app/OrviaApp.h"
#include "automation/root/OrviaObject.h"
#include "document/TimelineDoc.h"
#include "document/ports/DocumentView.h"
#include "document/ports/FontTools.h"
#include "mainframe/MainFrame.h"
#include "platform/dispatch/HResult.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/fonts/FontFaceList.h"
#include "text/window/Window2D.h"
#include "ui/FontDlgBar.h"
#include "ui/MainFrameWnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class FontBarWindowHints : public orvia::IDocumentView
{
public:
    void OnUpdate(orvia::IDocumentView*, uint32_t hint, void* object) override
    {
        hints.push_back({hint, reinterpret_cast<intptr_t>(object)});
    }
    std::vector<std::pair<uint32_t, intptr_t>> hints;
};

class FontBarWindowProgram
{
public:
    FontBarWindowProgram() : app(argc(), argv()) {}
    ~FontBarWindowProgram()
    {
        if (root)
            root->Release();
    }
    bool Start()
    {
        const bool started = app.InitInstance();
        ::unsetenv("DISPLAY");
        root = new orvia::automation::COrviaObject;
        return started;
    }
    static int& argc()
    {
        static int count = 1;
        return count;
    }
    static char** argv()
    {
        static char name[] = "orvia";
        static char* values[] = {name, nullptr};
        return values;
    }
    orvia::test::LogCapture log;
    COrviaApp app;
    orvia::automation::COrviaObject* root = nullptr;
};

TEST(FontBarWindow, BoldOnTheBarMakesTheSelectedTextBold)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    FontBarWindowProgram program;
    ASSERT_TRUE(program.Start());
    CMainFrameWnd* window = program.app.GetMainWindow();
    CTimelineDoc* document = program.app.GetTimelineDoc();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(document, nullptr);
    auto* bar = dynamic_cast<orvia::ui::CFontDlgBar*>(window->GetFontBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(orvia::Service<orvia::IFontTools>(), bar) << "installed as the document's font tools";
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);

    const QStringList faces = orvia::FontFaceNames();
    ASSERT_FALSE(faces.isEmpty());
    auto* text = new CWindow2D(CWindow2D::kText);
    text->SetSize(320, 60);
    text->SetWindowRect({0, 0, 320, 60});
    text->LegacyWindow().Resize({0, 0, 320, 60});
    LOGFONTA font = text->LegacyWindow().DefaultFont();
    font.lfWeight = 400;
    font.lfHeight = 40;
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::strncpy(font.lfFaceName, faces.front().toLocal8Bit().constData(), sizeof font.lfFaceName - 1);
    ASSERT_EQ(text->SetCharFormat(&font), orvia::S_OK);
    text->LegacyWindow().DLObject().AddWideText(QStringLiteral("Scores"));
    auto* node = new CNode(text, scene, true);
    node->SetName(QStringLiteral("Scores"));
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    document->SelectNode(node, true, false, false);

    // The document shows the selected window's style in the bar.
    document->UpdateFontTools(true);
    EXPECT_EQ(bar->FontBox()->currentText(), faces.front());
    EXPECT_EQ(bar->SizeBox()->currentText(), QStringLiteral("40"));
    QAbstractButton* bold = bar->Button(orvia::ui::CFontDlgBar::kIdBold);
    ASSERT_NE(bold, nullptr);
    EXPECT_FALSE(bold->isChecked());

    EXPECT_EQ(document->GetNextTimelineNode(nullptr, scene), node);
    EXPECT_NE(document->GetMfcglView(), nullptr);
    FontBarWindowHints hints;
    document->AddView(&hints);
    bold->click();
    document->RemoveView(&hints);
    // The program's own notices may come in between: the bold hint is looked for.
    const auto boldHint = std::find_if(hints.hints.begin(), hints.hints.end(),
                                       [](const auto& hint) { return hint.first == 0x30009u; });
    ASSERT_NE(boldHint, hints.hints.end());
    EXPECT_EQ(boldHint->second, 1);
    EXPECT_GE(text->LegacyWindow().DefaultFont().lfWeight, 700) << "the text turned bold";
    EXPECT_GE(document->GetCurrentTextFont().lfWeight, 700);

    // The bar's automation object logs its members.
    orvia::CDispatchObject* automation = bar->Automation();
    orvia::Variant face;
    EXPECT_EQ(automation->InvokeByName(QStringLiteral("Face"), orvia::DISPATCH_PROPERTYGET, {}, &face), orvia::S_OK);
    if (orvia::CDispatchObject* swatch = orvia::DispatchOf(face))
        swatch->Release();
    automation->Release();
    const QString logged = QStringLiteral("CFontDlgBar::GetFace(this:");
    EXPECT_EQ(program.log.Count("KOVA", logged.toStdString()), 1u) << "the member's log line";
}

} // namespace
