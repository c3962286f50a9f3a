// The browser's legacy font slots in the running program: a font key that
// no font style answers applies its slot's font, which becomes the
// program's current text font (the canvas document's, the properties
// window's and the font bar's), and the canvas window comes to the top;
// the slot view's "&Custom Font Editor" opens the main frame's editor on
// the slot's font file.

#include "app/OrviaApp.h"

#include "assetbrowser/browserviews/BrowserListBox.h"
#include "assetbrowser/legacy/VaranoxFontSlots.h"
#include "assetbrowser/legacy/VaranoxIconView.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ports/FontEditorServer.h"
#include "mainframe/ports/LegacyFontKeys.h"
#include "platform/services/ServiceSlot.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "support/legacy/LegacyFontBytes.h"
#include "document/ports/FontTools.h"
#include "ui/FontDlgBar.h"
#include "ui/MainFrameWnd.h"
#include "ui/properties/StyleDoc.h"
#include "ui/properties/StyleFrame.h"
#include "views/MfcglView.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace legacy_font_slots_app_test {

struct RecordedEditor
{
    std::vector<QString> opened;
};

class RecordingEditorSession : public orvia::IFontEditorSession
{
public:
    explicit RecordingEditorSession(RecordedEditor& record) : m_record(record) {}
    QString OpenState(int32_t* state) override
    {
        *state = 1;
        return {};
    }
    QString OpenFont(const QString& text, int32_t, int32_t) override
    {
        m_record.opened.push_back(text);
        return {};
    }
    QString OpenRecord(const QString&, int32_t, int32_t, int32_t) override { return {}; }

private:
    RecordedEditor& m_record;
};

class RecordingEditorServer : public orvia::IFontEditorServer
{
public:
    explicit RecordingEditorServer(RecordedEditor& record) : m_record(record) {}
    std::unique_ptr<orvia::IFontEditorSession> CreateEditor() override
    {
        return std::make_unique<RecordingEditorSession>(m_record);
    }

private:
    RecordedEditor& m_record;
};

QString FaceOf(const LOGFONTA& font)
{
    return QString::fromLatin1(font.lfFaceName, qsizetype(qstrnlen(font.lfFaceName, sizeof font.lfFaceName)));
}

TEST(LegacyFontSlotsApp, AFontKeyMakesTheSlotsFontTheProgramsAndTheMenuOpensTheFontEditor)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    orvia::test::LogCapture log;
    orvia::test::TempDir dir;
    const QString path = QString::fromStdString(dir.file("BODY.7"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(orvia::test::LegacyFontBytes("Body", false));
    }

    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    CMfcglView* canvas = app.GetCanvasView();
    if (!canvas)
        GTEST_SKIP() << "OpenGL cannot start here: no canvas view";
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    ASSERT_NE(document, nullptr);
    app.GetMainWindow()->show();

    auto* slots = dynamic_cast<orvia::assetbrowser::CVaranoxFontSlots*>(orvia::Service<orvia::ILegacyFontKeys>());
    ASSERT_NE(slots, nullptr) << "the program's slots are the font keys' legacy fonts";
    slots->SelectSlot(0);
    ASSERT_TRUE(slots->LoadFontFile(path));

    // Another window is active when the key comes.
    QMdiSubWindow* properties = app.GetPropertiesFrame();
    ASSERT_NE(properties, nullptr);
    QMdiArea* workspace = properties->mdiArea();
    ASSERT_NE(workspace, nullptr);
    workspace->setActiveSubWindow(properties);
    ASSERT_NE(workspace->activeSubWindow(), canvas->FrameWindow());

    orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->ApplyFontKey(QStringLiteral("Alt + 1")), 1);
    EXPECT_EQ(FaceOf(document->GetCurrentTextFont()), "Body");
    auto* style = dynamic_cast<CStyleFrame*>(properties);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(FaceOf(style->Document().CurrentFont()), "Body") << "the properties window's current font";
    EXPECT_EQ(workspace->activeSubWindow(), canvas->FrameWindow()) << "the canvas window came to the top";
    EXPECT_EQ(slots->SelectedSlot(), 0);
    auto* fontBar = dynamic_cast<orvia::ui::CFontDlgBar*>(orvia::Service<orvia::IFontTools>());
    ASSERT_NE(fontBar, nullptr);
    EXPECT_EQ(fontBar->FontBox()->currentText(), "Body") << "the font bar shows the font";

    // "&Custom Font Editor" on the slot: the main frame's editor opens the file.
    RecordedEditor record;
    RecordingEditorServer server(record);
    orvia::IFontEditorServer* programs = orvia::Service<orvia::IFontEditorServer>();
    orvia::InstallService<orvia::IFontEditorServer>(&server);
    {
        orvia::assetbrowser::CBrowserVaranoxIconView view(nullptr);
        view.OnInitialUpdate();
        view.List()->SetCurrentItem(0);
        view.OpenFontEditor();
    }
    orvia::InstallService<orvia::IFontEditorServer>(programs);
    EXPECT_EQ(record.opened, std::vector<QString>{path});

    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace legacy_font_slots_app_test
