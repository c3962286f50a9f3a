// The legacy character generator's exchange in the running program: "Export
// To Varanox!" from the main window's menu writes the canvas as a legacy
// message and uploads it to a loopback FTP server (local save off: the file
// passes through the temporary folder and is gone afterwards); the root
// object's ReadVaranox reads that message back into a text window of the
// canvas with its characters and its legacy fonts.

#include "app/OrviaApp.h"

#include "automation/root/OrviaObject.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/undo/UndoEvent.h"
#include "document/undo/UndoList.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "support/ProgramArguments.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"
#include "ui/MainFrameWnd.h"
#include "ui/legacy/RGBFTPSaveDialog.h"
#include "views/MfcglView.h"
#include "views/legacy/VnxFontSet.h"
#include "views/legacy/VnxMessage.h"
#include "views/legacy/VnxMessages.h"

#include "support/FtpTestServer.h"
#include "support/LogCapture.h"
#include "support/ScopedTemporaryFolder.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace legacy_exchange_app_test {

using namespace orvia;

void PutBe16(QByteArray& bytes, uint32_t value)
{
    bytes.append(static_cast<char>((value >> 8) & 0xFF));
    bytes.append(static_cast<char>(value & 0xFF));
}

// A legacy font file of 128 codes (docs/formats/legacy-font.md).
QByteArray LegacyFont(const QByteArray& name)
{
    QByteArray bytes;
    PutBe16(bytes, 0);
    PutBe16(bytes, 500);
    bytes.append(4, '\xFF');
    bytes.append(name);
    bytes.append(60 - name.size(), '\0');
    bytes.append(68, '\0');
    PutBe16(bytes, 128);
    PutBe16(bytes, 16);
    PutBe16(bytes, 0);
    PutBe16(bytes, 0);
    for (int code = 0; code < 128; ++code) {
        bytes.append('\0');
        bytes.append('\x08');
        PutBe16(bytes, 0);
        PutBe16(bytes, static_cast<uint32_t>(code * 16));
        bytes.append(4, '\0');
    }
    PutBe16(bytes, 0);
    PutBe16(bytes, 128 * 16);
    bytes.append(128 * 16, '\x7E');
    return bytes;
}

int CountUndoEvents(CTimelineDoc& document, int32_t kind)
{
    const CUndoList& undo = document.GetUndoList();
    int count = 0;
    for (int i = 0; i < undo.Count(); ++i)
        count += undo.EventAt(i)->GetKind() == kind ? 1 : 0;
    return count;
}

int CountCharacters(CWindow2D& window)
{
    int count = 0;
    for (const auto& element : window.LegacyWindow().DisplayData().ElementList().Elements())
        count += dynamic_cast<const CMyCharObj*>(element.get()) && !element->IsDeleted() ? 1 : 0;
    return count;
}

TEST(OrviaAppLegacyExchange, TheMenuUploadsTheCanvasAndReadVaranoxReadsItBack)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    // The export's temporary files go to a folder of this test's own.
    const test::ScopedTemporaryFolder temporaryFolder;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    test::LogCapture log;
    test::FtpTestServer server;
    ASSERT_TRUE(server.Running()) << server.Error();
    server.MakeFolder("msgs");
    test::TempDir fonts;
    {
        QFile font(QString::fromStdString(fonts.file("HEAD.123")));
        ASSERT_TRUE(font.open(QIODevice::WriteOnly));
        font.write(LegacyFont("Headline"));
    }
    // The export's warnings (the palette question among them) stay quiet.
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("VNXFNTSaveOptions"), QStringLiteral("SkipWarnings"), 1);

    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    {
        CMainFrameWnd* window = app.GetMainWindow();
        ASSERT_NE(window, nullptr);
        CMfcglView* view = app.GetCanvasView();
        if (!view)
            GTEST_SKIP() << "OpenGL cannot start here: no canvas view";
        auto* set = dynamic_cast<legacy::CVnxFontSet*>(Service<ILegacyFontTable>());
        ASSERT_NE(set, nullptr) << "start-up makes the legacy font set";
        set->SetFontFolder(QString::fromStdString(fonts.path()));
        set->LoadSlot(0, QStringLiteral("HEAD.123"), true);
        ASSERT_NE(set->Font(0), nullptr);

        // A text window in the legacy font: "Hi".
        view->OnInsertTextWindow();
        auto* text = dynamic_cast<CWindow2D*>(view->GetActiveTextWindow(false));
        ASSERT_NE(text, nullptr);
        text->AttachLegacyFonts(set);
        CPelmar2dCGDLObject& typing = text->LegacyWindow().DLObject();
        typing.SetFont(set->Font(0)->logFont);
        typing.HandleChar(U'H');
        typing.HandleChar(U'i');
        // And one data field.
        tagTemplate0 field;
        field.placement = {40, 100, 240, 140};
        field.number = 1;
        field.name = QStringLiteral("Name");
        ASSERT_NE(typing.AddLegacy2D(&field), nullptr);

        PromptCollector prompts(PromptCollector::Scope::Process);
        bool exported = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<ui::CRGBFTPSaveDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->LocalEnableBox()->setChecked(false);
            dialog->FtpEnableBox()->setChecked(true);
            dialog->IpAddressBox()->setCurrentText(QStringLiteral("127.0.0.1:%1").arg(server.Port()));
            dialog->UserNameEdit()->setText(QString::fromLatin1(test::FtpTestServer::kUser));
            dialog->PasswordEdit()->setText(QString::fromLatin1(test::FtpTestServer::kPassword));
            dialog->FtpFolderBox()->setCurrentText(QStringLiteral("msgs"));
            dialog->MessageNumberEdit()->setText(QStringLiteral("42"));
            exported = dialog->OnExport();
            if (dialog->isVisible())
                dialog->reject();
        });
        EXPECT_TRUE(window->OnCommand(cmd::ID_EXPORT_TO_VARANOX));
        EXPECT_TRUE(exported);
        EXPECT_FALSE(QFile::exists(QDir::tempPath() + QStringLiteral("/0042")))
            << "without local save the file is gone after the upload";
        const QString uploaded = QString::fromStdString(server.PathOf("msgs/.0042"));
        QFile file(uploaded);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the message reached the machine's folder";
        const QByteArray bytes = file.readAll();
        QString error;
        const auto message = legacy::ReadVnxMessage(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                                    static_cast<size_t>(bytes.size()), &error);
        ASSERT_TRUE(message) << error.toStdString();
        EXPECT_EQ(message->textBlock[10], 123) << "slot 0 is font number 123";
        ASSERT_FALSE(message->rows.empty());
        ASSERT_EQ(message->rows[0].cells.size(), 2u);
        EXPECT_EQ(message->rows[0].cells[0].code, 'H');
        EXPECT_EQ(message->rows[0].cells[1].code, 'i');

        // Read back through the root object: a fresh text window with the
        // two characters in the legacy font.
        auto* root = new automation::COrviaObject;
        Variant result;
        ASSERT_EQ(root->InvokeByName(QStringLiteral("ReadVaranox"), DISPATCH_METHOD,
                                     {Variant::FromString(uploaded),
                                      Variant::FromString(QString::fromStdString(fonts.path()))},
                                     &result),
                  S_OK);
        EXPECT_EQ(result, Variant::FromBool(true));
        for (const std::string& line : log.Lines("Plugin"))
            EXPECT_EQ(line.find("ReadVaranox:"), std::string::npos) << line;
        auto* read = dynamic_cast<CWindow2D*>(view->GetActiveTextWindow(false));
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->HasLegacyFonts());
        EXPECT_EQ(CountCharacters(*read), 2);
        EXPECT_NE(set->Font(0), nullptr) << "the message's font came from the font folder";
        CTimelineDoc* document = view->GetDocument();
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(CountUndoEvents(*document, CUndoEvent::kKindEditText), 1) << "the field is an edit of its own";
        int32_t number = 0;
        CLegacyRowBased* readField = read->GetNextTemplate(nullptr, &number, 0, nullptr);
        ASSERT_NE(readField, nullptr);
        LOGFONTA fieldFont{};
        EFFPAR fieldEffects;
        readField->TextFont(fieldFont, fieldEffects);
        EXPECT_STREQ(fieldFont.lfFaceName, set->Font(0)->logFont.lfFaceName) << "the field's legacy font, slot 0";

        // A message read over the selected text window replaces it, and the
        // history keeps no ordinary edit of the canvas it replaced.
        ASSERT_EQ(view->OnViewMessage(msg::UWM_VIEW_LEGACY_PREPARE, 0, 0,
                                      MakePayload<legacy::VnxPrepareRequest>(legacy::VnxPrepareRequest{})),
                  1);
        auto* replaced = dynamic_cast<CWindow2D*>(view->GetActiveTextWindow(false));
        ASSERT_NE(replaced, nullptr);
        EXPECT_EQ(CountCharacters(*replaced), 0) << "a fresh window for an empty message";
        EXPECT_EQ(CountUndoEvents(*document, CUndoEvent::kKindEditText), 0);
        EXPECT_EQ(CountUndoEvents(*document, CUndoEvent::kKindDelNode), 0);

        root->Release();
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace legacy_exchange_app_test
