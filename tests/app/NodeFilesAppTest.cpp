// Node-object files in the running program: File > Export Nodes writes the
// canvas scene's nodes to a ".orn" file (the version word 2 first) over an
// older file, with its macro line and the "Export all Transitions" box kept
// in the preferences; after New Canvas, File > Import Nodes merges them
// into the new message. A failed write leaves the older file whole, a
// damaged file merges nothing, and a cancelled dialog records nothing.

#include "app/OrviaApp.h"

#include "core/preferences/Preferences.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "support/AnsweringPresenter.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "ui/MainFrameWnd.h"
#include "ui/dialogs/NodeFileDialog.h"

#include "MenuPick.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace node_files_app_test {

using namespace orvia;

class LineRecorder : public IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.append(line); }
    QStringList lines;
};

bool SceneHasNode(CSceneGraph& scene, const QString& name)
{
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        if (node->GetNodeName() == name)
            return true;
    }
    return false;
}

// Answers the node file dialog that the next command opens: `answer` gets
// the dialog and says whether to accept it.
void AnswerNodeDialog(std::function<bool(CNodeFileDialog&)> answer, QString* title)
{
    QTimer::singleShot(0, [answer = std::move(answer), title] {
        auto* dialog = dynamic_cast<CNodeFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "the command opens the node file dialog";
        *title = dialog->windowTitle();
        QDialog& box = *dialog;
        if (answer(*dialog))
            box.accept();
        else
            box.reject();
    });
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(OrviaAppNodeFiles, ExportNodesThenImportThemIntoAnotherMessage)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    test::LogCapture log;
    test::TempDir folder;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    {
        CMainFrameWnd* window = app.GetMainWindow();
        CMainFrame* frame = app.GetMainFrame();
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(window, nullptr);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(document, nullptr);
        CSceneGraph* scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        auto* node = new CNode(new C2DObjectPrimitive, scene, true);
        node->SetName(QStringLiteral("Station Logo"));
        ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
        // As an insert leaves it: on the timeline, which the export writes.
        scene->AddTimelineNode(node);

        LineRecorder recorder;
        ScopedService<IMacroRecorder> recording(&recorder);
        frame->Preferences().Set(PrefInt::ConfirmOnOverwrite, 0);
        frame->Preferences().Set(PrefInt::ExportAllTransitions, 0);

        // An older file of that name is replaced.
        const QString path = QString::fromStdString(folder.file("logo.orn"));
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("an older node file");
        }
        QString title;
        bool boxOffAtFirst = false;
        AnswerNodeDialog(
            [&](CNodeFileDialog& dialog) {
                EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite)) << "CONFIRMONOVERWRITE is off";
                boxOffAtFirst = dialog.ExportAllTransitionsBox() && !dialog.ExportAllTransitions();
                dialog.ExportAllTransitionsBox()->setChecked(true);
                dialog.selectFile(path);
                return true;
            },
            &title);
        ASSERT_TRUE(test::PickMenuItem(*window, cmd::ID_EXPORT_NODES, QStringLiteral("&File")));
        EXPECT_EQ(title, QStringLiteral("Export Orvia Node Object"));
        EXPECT_TRUE(boxOffAtFirst) << "the box starts from the preference";
        EXPECT_EQ(frame->Preferences().Get(PrefInt::ExportAllTransitions), 1);
        const QByteArray written = FileBytes(path);
        ASSERT_GT(written.size(), 4);
        EXPECT_EQ(written.left(4), QByteArray("\x02\x00\x00\x00", 4)) << "the file starts with the word 2";
        EXPECT_EQ(recorder.lines, QStringList{QStringLiteral("ActiveCanvas.Scene.ExportNodes \"%1\", true\r\n").arg(path)});
        EXPECT_EQ(QDir(QString::fromStdString(folder.path())).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("logo.orn")})
            << "no part file is left beside it";

        // A write that cannot finish leaves the file as it was.
        EXPECT_FALSE(frame->ExportNodesToFile(QString::fromStdString(folder.path()) + QStringLiteral("/none/x.orn")));
        EXPECT_FALSE(frame->ExportNodesToFile(QString()));
        EXPECT_EQ(FileBytes(path), written);

        // A second message: New Canvas clears the scene.
        auto answers = std::make_shared<test::AnsweringPresenter>(IDYES);
        ServiceOrDefault<PromptService>().SetHeadless(false);
        ServiceOrDefault<PromptService>().SetPresenter(answers);
        ASSERT_TRUE(test::PickMenuItem(*window, cmd::ID_NEW_CANVAS, QStringLiteral("&File")));
        ServiceOrDefault<PromptService>().SetHeadless(true);
        scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        ASSERT_FALSE(SceneHasNode(*scene, QStringLiteral("Station Logo")));

        // Cancelled: nothing merged, nothing recorded.
        recorder.lines.clear();
        AnswerNodeDialog([](CNodeFileDialog&) { return false; }, &title);
        ASSERT_TRUE(test::PickMenuItem(*window, cmd::ID_IMPORT_NODES, QStringLiteral("&File")));
        EXPECT_TRUE(recorder.lines.isEmpty());
        EXPECT_FALSE(SceneHasNode(*scene, QStringLiteral("Station Logo")));

        AnswerNodeDialog(
            [&](CNodeFileDialog& dialog) {
                EXPECT_EQ(dialog.ExportAllTransitionsBox(), nullptr);
                dialog.selectFile(path);
                return true;
            },
            &title);
        ASSERT_TRUE(test::PickMenuItem(*window, cmd::ID_IMPORT_NODES, QStringLiteral("&File")));
        EXPECT_EQ(title, QStringLiteral("Recall Orvia Node Object"));
        EXPECT_TRUE(SceneHasNode(*document->GetCurrentScene(), QStringLiteral("Station Logo")))
            << "the nodes merge into the new message";
        EXPECT_EQ(recorder.lines, QStringList{QStringLiteral("Orvia.Open \"%1\"\r\n").arg(path)});

        // A damaged file merges nothing.
        const QString damaged = QString::fromStdString(folder.file("damaged.orn"));
        {
            QFile file(damaged);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(written.left(written.size() / 2));
        }
        const int32_t before = document->GetCurrentScene()->NodeCount();
        EXPECT_FALSE(frame->ImportNodeObjects(damaged));
        EXPECT_FALSE(frame->ImportNodeObjects(QString::fromStdString(folder.file("missing.orn"))));
        EXPECT_EQ(document->GetCurrentScene()->NodeCount(), before);
    }
    app.ExitInstance();
}

} // namespace node_files_app_test
