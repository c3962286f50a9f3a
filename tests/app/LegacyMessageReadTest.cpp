// The root object's read of a legacy message into the canvas: the program
// with its windows on Qt's offscreen platform, a text window on its canvas
// and a recording translator. Without a translator nothing is cleared and
// the read fails; with one the canvas is emptied before the translator gets
// the view, the message and the font folder (text only, followed through
// by-reference variants).

#include "app/OrviaApp.h"

#include "automation/ports/ActiveCanvasView.h"
#include "automation/ports/LegacyMessageTranslator.h"
#include "automation/root/OrviaObject.h"
#include "document/TimelineDoc.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "views/MfcglView.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace legacy_message_read_test {

using namespace orvia;

// What the translator saw of each read, and the canvas at that moment.
class RecordingTranslator : public automation::ILegacyMessageTranslator
{
public:
    explicit RecordingTranslator(CTimelineDoc& document) : m_document(document) {}
    void ReadMessage(automation::IActiveCanvasView& view, const QString& message, const QString& fontFolder) override
    {
        const CSceneGraph* scene = m_document.GetCurrentScene();
        reads.push_back({&view, message, fontFolder, scene ? scene->NodeCount() : -1,
                         m_document.GetDisplayName()});
    }
    struct Read
    {
        automation::IActiveCanvasView* view;
        QString message;
        QString fontFolder;
        int32_t nodesAtRead;
        QString nameAtRead;
    };
    std::vector<Read> reads;

private:
    CTimelineDoc& m_document;
};

Variant ReadVaranox(CDispatchObject& root, const QString& message, const Variant& fontFolder)
{
    Variant result;
    EXPECT_EQ(root.InvokeByName(QStringLiteral("ReadVaranox"), DISPATCH_METHOD,
                                {Variant::FromString(message), fontFolder}, &result),
              S_OK);
    return result;
}

TEST(LegacyMessageRead, ClearsTheCanvasOnlyWhenATranslatorReads)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine;
    test::LogCapture log;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    {
        CTimelineDoc* document = app.GetTimelineDoc();
        CMfcglView* view = GetActiveMfcglView();
        ASSERT_NE(document, nullptr);
        ASSERT_NE(view, nullptr);
        CSceneGraph* scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        const int32_t emptyCanvas = scene->NodeCount();
        auto* root = new automation::COrviaObject;

        // An operator's canvas: a text window and a message name.
        const auto fillCanvas = [&] {
            view->OnInsertTextWindow();
            document->SetDisplayName(QStringLiteral("Weather"));
            ASSERT_GT(scene->NodeCount(), emptyCanvas);
        };
        fillCanvas();
        const int32_t filledCanvas = scene->NodeCount();

        // No translator (the program's own withdrawn): nothing can be read,
        // so the canvas stays as it is and the caller hears FALSE.
        {
            ScopedService<automation::ILegacyMessageTranslator> withdrawn(nullptr);
            EXPECT_EQ(ReadVaranox(*root, QStringLiteral("MSG 1"), Variant::FromString(QStringLiteral("/fonts"))),
                      Variant::FromBool(false));
            EXPECT_EQ(scene->NodeCount(), filledCanvas);
            EXPECT_EQ(document->GetDisplayName(), QStringLiteral("Weather"));
            EXPECT_TRUE(log.Count("Plugin", "no legacy message translator is installed") == 1u);
        }

        RecordingTranslator translator(*document);
        ScopedService<automation::ILegacyMessageTranslator> installed(&translator);
        Variant text = Variant::FromString(QStringLiteral("/legacy/fonts"));
        Variant refToText = Variant::FromByRef(&text);
        Variant number = Variant::FromI4(7);
        struct Case
        {
            const char* what;
            Variant folder;
            QString expected;
        };
        const Case cases[] = {
            {"text", Variant::FromString(QStringLiteral("/fonts")), QStringLiteral("/fonts")},
            {"by reference", Variant::FromByRef(&text), QStringLiteral("/legacy/fonts")},
            {"reference to a reference", Variant::FromByRef(&refToText), QStringLiteral("/legacy/fonts")},
            {"a number", Variant::FromI4(7), QString()},
            {"a number by reference", Variant::FromByRef(&number), QString()},
            {"missing", Variant(), QString()},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            if (scene->NodeCount() == emptyCanvas)
                fillCanvas();
            translator.reads.clear();
            EXPECT_EQ(ReadVaranox(*root, QStringLiteral("MSG 2"), c.folder), Variant::FromBool(true));
            ASSERT_EQ(translator.reads.size(), 1u);
            const RecordingTranslator::Read& read = translator.reads.front();
            EXPECT_NE(read.view, nullptr);
            EXPECT_EQ(read.message, QStringLiteral("MSG 2"));
            EXPECT_EQ(read.fontFolder, c.expected);
            // Cleared before the translator reads: only the content of a
            // new message, and the old message's name forgotten.
            EXPECT_EQ(read.nodesAtRead, emptyCanvas);
            EXPECT_TRUE(read.nameAtRead.isEmpty());
        }

        // A playing scene is not cleared under the output; the translator
        // still reads.
        fillCanvas();
        const int32_t playing = scene->NodeCount();
        scene->SetPlayStateWord(scene->GetPlayStateWord() | 0x4u);
        translator.reads.clear();
        EXPECT_EQ(ReadVaranox(*root, QStringLiteral("MSG 3"), Variant()), Variant::FromBool(true));
        ASSERT_EQ(translator.reads.size(), 1u);
        EXPECT_EQ(translator.reads.front().nodesAtRead, playing);
        scene->SetPlayStateWord(scene->GetPlayStateWord() & ~0x4u);

        root->Release();
    }
    EXPECT_EQ(app.ExitInstance(), 0);
    orvia::ServiceOrDefault<PromptService>().SetPresenter(nullptr);
}

} // namespace legacy_message_read_test
