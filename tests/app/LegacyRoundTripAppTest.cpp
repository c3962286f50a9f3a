// A legacy message out of the canvas and back in, in the running program:
// the export's refusals (no text window of legacy fonts: no file; a file
// that cannot take every byte: a failed export), a text window with a data
// field read back with the field's characters in the field and the free
// characters where the cells put them, and exported again to the same
// bytes; the view's legacy messages for fields, the caret and the palette.

#include "app/OrviaApp.h"

#include "automation/root/OrviaObject.h"
#include "mainframe/MainFrame.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "support/ProgramArguments.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"
#include "views/MfcglView.h"
#include "views/legacy/VnxFontSet.h"
#include "views/legacy/VnxMessage.h"
#include "views/legacy/VnxMessages.h"

#include "support/ScopedTemporaryFolder.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"
#include "support/legacy/LegacyFontBytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace legacy_round_trip_app_test {

using namespace orvia;

constexpr uint32_t kFontCodes = 128;

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString FreeText(CWindow2D& window)
{
    QString text;
    for (const auto& element : window.LegacyWindow().DisplayData().ElementList().Elements()) {
        const auto* character = dynamic_cast<const CMyCharObj*>(element.get());
        if (character && !character->IsDeleted()) {
            const char32_t code = character->Code();
            text.append(QString::fromUcs4(&code, 1));
        }
    }
    return text;
}

bool Prompted(const PromptCollector& prompts, const QString& text)
{
    for (const PromptRecord& record : prompts.Records()) {
        if (record.text == text)
            return true;
    }
    return false;
}

std::vector<CLegacyRowBased*> Fields(CWindow2D& window)
{
    std::vector<CLegacyRowBased*> fields;
    int32_t number = 0;
    for (CLegacyRowBased* field = window.GetNextTemplate(nullptr, &number, 0, nullptr); field;
         field = window.GetNextTemplate(field, &number, 0, nullptr))
        fields.push_back(field);
    return fields;
}

TEST(OrviaAppLegacyRoundTrip, WhatTheExportWroteReadsBackAndExportsToTheSameBytes)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const test::ScopedTemporaryFolder temporaryFolder;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    test::TempDir fonts;
    {
        QFile font(QString::fromStdString(fonts.file("HEAD.123")));
        ASSERT_TRUE(font.open(QIODevice::WriteOnly));
        font.write(test::LegacyFontBytes("Headline", true, kFontCodes, 16));
    }
    test::TempDir out;
    const QString folder = QString::fromStdString(out.path());
    CRegistryStore& registry = ServiceOrDefault<CRegistryStore>();
    registry.WriteProfileInt(QStringLiteral("VNXFNTSaveOptions"), QStringLiteral("SkipWarnings"), 0);

    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    {
        CMfcglView* view = app.GetCanvasView();
        if (!view)
            GTEST_SKIP() << "OpenGL cannot start here: no canvas view";
        auto* set = dynamic_cast<legacy::CVnxFontSet*>(Service<ILegacyFontTable>());
        ASSERT_NE(set, nullptr);
        set->SetFontFolder(QString::fromStdString(fonts.path()));

        {
            // No text window of legacy fonts on the canvas: the error, no file.
            PromptCollector prompts(PromptCollector::Scope::Process);
            QString title;
            EXPECT_FALSE(view->ExportVaranoxMessage(folder + QStringLiteral("/.0001"), title));
            EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/.0001")));
            EXPECT_TRUE(Prompted(prompts, QStringLiteral("Error on Export - No Text Window Available")));
        }
        registry.WriteProfileInt(QStringLiteral("VNXFNTSaveOptions"), QStringLiteral("SkipWarnings"), 1);

        // "Hi" in the legacy font and a data field holding "Bob".
        set->LoadSlot(0, QStringLiteral("HEAD.123"), true);
        ASSERT_NE(set->Font(0), nullptr);
        view->OnInsertTextWindow();
        auto* text = dynamic_cast<CWindow2D*>(view->GetActiveTextWindow(false));
        ASSERT_NE(text, nullptr);
        text->AttachLegacyFonts(set);
        CPelmar2dCGDLObject& typing = text->LegacyWindow().DLObject();
        typing.SetFont(set->Font(0)->logFont);
        typing.HandleChar(U'H');
        typing.HandleChar(U'i');
        tagTemplate0 field;
        field.placement = {200, 10, 400, 50};
        field.number = 1;
        field.name = QStringLiteral("Name");
        field.font = set->Font(0)->logFont;
        field.text = QStringLiteral("Bob");
        field.options = tagTemplate0::kOptionWordWrap | tagTemplate0::kOptionAutoErase;
        ASSERT_NE(typing.AddLegacy2D(&field), nullptr);

        {
            // A file that cannot take every byte is a failed export.
            PromptCollector prompts(PromptCollector::Scope::Process);
            QString title;
            EXPECT_FALSE(view->ExportVaranoxMessage(QStringLiteral("/dev/full"), title));
            EXPECT_TRUE(Prompted(prompts, QStringLiteral("Error writing output file\n")));
        }

        ASSERT_EQ(view->OnViewMessage(msg::UWM_VIEW_EXPORT_LEGACY_MESSAGE, 42, 0, MakePayload<QString>(folder)), 1);
        const QString first = folder + QStringLiteral("/.0042");
        const QByteArray written = FileBytes(first);
        {
            // An export over an older one that cannot be written whole (no
            // file may grow past a few bytes, as on a full disk) fails and
            // keeps the older export.
            PromptCollector prompts(PromptCollector::Scope::Process);
            intptr_t answer = 1;
            {
                test::ScopedFileSizeLimit full(16);
                ASSERT_TRUE(full.Held());
                answer = view->OnViewMessage(msg::UWM_VIEW_EXPORT_LEGACY_MESSAGE, 42, 0, MakePayload<QString>(folder));
            }
            EXPECT_EQ(answer, 0);
            EXPECT_EQ(FileBytes(first), written);
            EXPECT_TRUE(Prompted(prompts, QStringLiteral("Error writing output file\n")));
        }
        QString error;
        const auto message = legacy::ReadVnxMessage(reinterpret_cast<const uint8_t*>(written.constData()),
                                                    static_cast<size_t>(written.size()), &error);
        ASSERT_TRUE(message) << error.toStdString();
        ASSERT_FALSE(message->rows.empty());
        QString cells;
        for (const legacy::VnxCell& cell : message->rows[0].cells)
            cells.append(QChar(cell.code));
        EXPECT_EQ(cells, QStringLiteral("HiBob")) << "the field's characters are cells of its row";
        ASSERT_EQ(message->tabs.size(), 1u);
        EXPECT_EQ(message->tabs[0].options, 0x14) << "word wrap and auto erase";

        // Read back: the free characters in the window, the field's in the field.
        auto* root = new automation::COrviaObject;
        Variant result;
        ASSERT_EQ(root->InvokeByName(QStringLiteral("ReadVaranox"), DISPATCH_METHOD,
                                     {Variant::FromString(first), Variant::FromString(QString::fromStdString(fonts.path()))},
                                     &result),
                  S_OK);
        EXPECT_EQ(result, Variant::FromBool(true));
        auto* read = dynamic_cast<CWindow2D*>(view->GetActiveTextWindow(false));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(FreeText(*read), QStringLiteral("Hi"));
        const std::vector<CLegacyRowBased*> readFields = Fields(*read);
        ASSERT_EQ(readFields.size(), 1u);
        EXPECT_EQ(readFields[0]->GetUnicodeText(), QStringLiteral("Bob"));
        EXPECT_EQ(readFields[0]->Name(), QStringLiteral("Name"));
        EXPECT_EQ(readFields[0]->Options(), tagTemplate0::kOptionWordWrap | tagTemplate0::kOptionAutoErase);

        // Exported again: the same bytes.
        test::TempDir again;
        const QString second = QString::fromStdString(again.path());
        ASSERT_EQ(view->OnViewMessage(msg::UWM_VIEW_EXPORT_LEGACY_MESSAGE, 42, 0, MakePayload<QString>(second)), 1);
        const QByteArray rewritten = FileBytes(second + QStringLiteral("/.0042"));
        qsizetype differs = 0;
        while (differs < rewritten.size() && differs < written.size() && rewritten[differs] == written[differs])
            ++differs;
        EXPECT_EQ(rewritten.size(), written.size());
        EXPECT_EQ(differs, written.size()) << "the first byte that differs";

        // Fields by justification code: 1 centres (2), 2 right (4), 3 left (1).
        legacy::VnxFieldRecords records;
        for (uint32_t code = 1; code <= 3; ++code) {
            legacy::VnxFieldRecord record;
            record.left = static_cast<int16_t>(20 + 120 * code);
            record.right = static_cast<int16_t>(record.left + 100);
            record.top = 300;
            record.bottom = 330;
            record.number = static_cast<uint8_t>(code + 1);
            record.name = QByteArray("F") + QByteArray::number(code);
            record.flags = code << 6;
            records.push_back(record);
        }
        ASSERT_EQ(view->OnViewMessage(msg::UWM_VIEW_LEGACY_FIELDS, 3, 0,
                                      MakePayload<legacy::VnxFieldRecords>(std::move(records))),
                  1);
        const std::vector<CLegacyRowBased*> justified = Fields(*read);
        ASSERT_EQ(justified.size(), 4u);
        EXPECT_EQ(justified[1]->Justification(), 2);
        EXPECT_EQ(justified[2]->Justification(), 4);
        EXPECT_EQ(justified[3]->Justification(), 1);

        // The caret goes to the character at or after the row's column
        // plus 7: at the "i" from its own X less 7, at the "H" one before.
        const CMyCharObj* letterI = nullptr;
        const CMyCharObj* letterH = nullptr;
        for (const auto& element : read->LegacyWindow().DisplayData().ElementList().Elements()) {
            if (const auto* character = dynamic_cast<const CMyCharObj*>(element.get())) {
                (character->Code() == U'H' ? letterH : letterI) = character;
            }
        }
        ASSERT_NE(letterH, nullptr);
        ASSERT_NE(letterI, nullptr);
        for (const auto& [column, x] : {std::pair{letterI->GetX() - 7, letterI->GetX()},
                                        std::pair{letterI->GetX() - 8, letterH->GetX()}}) {
            // Another font until the caret reaches a character of the legacy one.
            read->LegacyWindow().DLObject().SetFont(LOGFONTA{});
            legacy::VnxCaretRequest caret;
            caret.column = static_cast<int16_t>(column);
            caret.row = 0;
            ASSERT_EQ(view->OnViewMessage(msg::UWM_VIEW_LEGACY_CARET, 0, 0,
                                          MakePayload<legacy::VnxCaretRequest>(caret)),
                      1);
            EXPECT_EQ(read->LegacyWindow().DLObject()._GetCaret().x, x) << "column " << column;
            EXPECT_STREQ(read->LegacyWindow().DLObject().CurrentFont().lfFaceName, set->Font(0)->logFont.lfFaceName);
        }

        // The font bar's slots 1 to 8 take the legacy entries 4, 6, 2, 3, 5, 1, 7, 0.
        legacy::VnxPaletteRequest palette;
        for (uint32_t block = 0; block < 8; ++block)
            palette.palette[block * legacy::kVnxPaletteBlockWords + 2] = 0x10 + block;
        ASSERT_EQ(view->OnViewMessage(msg::UWM_VIEW_LEGACY_PALETTE, 0, 0,
                                      MakePayload<legacy::VnxPaletteRequest>(palette)),
                  1);
        CMainFrame* frame = Service<CMainFrame>();
        ASSERT_NE(frame, nullptr);
        const int order[] = {4, 6, 2, 3, 5, 1, 7, 0};
        for (int slot = 0; slot < 8; ++slot) {
            const ROVUColorGradient::Entry* entry = frame->GetPalettes().GetEntry(0, slot);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->color, 0x10u + static_cast<uint32_t>(order[slot])) << "slot " << slot + 1;
            EXPECT_EQ(entry->alpha, 255);
        }
        root->Release();
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace legacy_round_trip_app_test
