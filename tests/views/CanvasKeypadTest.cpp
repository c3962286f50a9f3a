// The keypad's message number on the canvas view: a digit pushes onto the
// number (a ninth pushes the first out), the decimal point clears it, a
// read makes the next digit start a new number; with alphanumeric names the
// digits build the title the same way; a number typed while a macro is
// recorded is marked for the Record command.

#include "views/MfcglView.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/message/MessageFrameDefaults.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/MacroRecording.h"

#include "support/WidgetApplication.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvia::test {
namespace {

class KeypadNamedFrame : public MessageFrameDefaults
{
public:
    bool IsNamedMessageMode() const override { return true; }
};

class KeypadRecorder : public IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString&) override {}
};

class CanvasKeypad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_view = std::make_unique<CMfcglView>(m_document.get());
    }
    void TearDown() override
    {
        m_view->DetachDocument();
        m_view.reset();
        m_document->OnCloseDocument();
        m_document.reset();
    }
    void Type(const char* keys)
    {
        for (const char* key = keys; *key; ++key)
            m_view->TypeMessageNumber(*key == '.' ? u'\r' : static_cast<char16_t>(*key));
    }

    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<CMfcglView> m_view;
};

TEST_F(CanvasKeypad, DigitsPushOntoTheNumberAndANinthPushesTheFirstOut)
{
    struct Case
    {
        int32_t start;
        const char* keys;
        int32_t number;
    };
    const Case cases[] = {
        {0, "1234", 1234},
        {12345678, "9", 23456789},
        {99999999, "0", 99999990},
        {5678, ".", 0},
        {0, "0", 0},
        {0, "x", 0},
    };
    for (const Case& c : cases) {
        m_document->SetMessageNumber(c.start);
        Type(c.keys);
        EXPECT_EQ(m_document->GetMessageNumber(), c.number) << c.start << " then " << c.keys;
    }
    // After a read the next digit starts a new number.
    m_document->SetMessageNumber(1234);
    m_document->SetNumberEntryRestart(true);
    Type("5");
    EXPECT_EQ(m_document->GetMessageNumber(), 5);
    EXPECT_FALSE(m_document->IsNumberEntryRestart());
}

TEST_F(CanvasKeypad, TheDigitCommandsAreTheViewsAndTheRecordingIsMarked)
{
    m_document->SetMessageNumber(0);
    for (const uint32_t command : {cmd::ID_KEYPAD_DIGIT_4, cmd::ID_KEYPAD_DIGIT_3, cmd::ID_KEYPAD_DIGIT_9}) {
        ASSERT_TRUE(CMfcglView::HandlesCommand(command));
        m_view->OnCommand(command);
    }
    EXPECT_EQ(m_document->GetMessageNumber(), 439);
    EXPECT_FALSE(m_document->WasMessageNumberTyped()) << "no macro recorded";
    KeypadRecorder recorder;
    ScopedService<IMacroRecorder> recording(&recorder);
    m_view->OnCommand(cmd::ID_KEYPAD_ENTRY_CLEAR_ALTERNATE);
    EXPECT_EQ(m_document->GetMessageNumber(), 0);
    EXPECT_TRUE(m_document->WasMessageNumberTyped());
}

TEST_F(CanvasKeypad, WithAlphanumericNamesTheDigitsBuildTheTitle)
{
    KeypadNamedFrame frame;
    ScopedService<IMessageFrame> named(&frame);
    struct Case
    {
        const char* start;
        const char* keys;
        const char* title;
    };
    const Case cases[] = {
        {"1234567", "89", "23456789"},
        {"0", "0", "0"},
        {"0", "7", "7"},
        {"Opener", "1", "Opener1"},
        {"Opener", ".", "0"},
    };
    for (const Case& c : cases) {
        m_document->SetMessageDescription(QString::fromLatin1(c.start));
        Type(c.keys);
        EXPECT_EQ(m_document->GetMessageDescription(), QString::fromLatin1(c.title)) << c.start << " then " << c.keys;
    }
    m_document->SetNumberEntryRestart(true);
    m_document->SetMessageDescription(QStringLiteral("Opener"));
    Type("3");
    EXPECT_EQ(m_document->GetMessageDescription(), QStringLiteral("3"));
}

} // namespace
} // namespace orvia::test
