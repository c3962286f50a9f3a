// IRtfSink: ParseRtf around the reader, the interface's own answers, the
// input limit, event chains and the writer counterpart.

#include "RecordingRtfSink.h"

#include "text/rtf/KeyboardLanguage.h"
#include "text/rtf/RtfText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvia::test {
namespace {

using Lines = std::vector<std::string>;

// Only the required operations: the interface answers the rest.
class MinimalSink : public IRtfSink
{
public:
    HRESULT OnParagraph(int32_t) override { return S_OK; }
    HRESULT GetCharFormat(int32_t, LOGFONTA*) override { return E_INVALIDARG; }
    HRESULT GetFontByName(const char*, LOGFONTA*) override { return E_INVALIDARG; }
    HRESULT SetCharFormat(const LOGFONTA*) override { return S_OK; }
    HRESULT GetColor(int32_t, int32_t, uint32_t*) override { return E_INVALIDARG; }
    HRESULT SetColor(int32_t, uint32_t) override { return S_OK; }
    HRESULT AddText(const char16_t* text) override
    {
        text_ += text;
        return S_OK;
    }
    std::u16string text_;
};

TEST(RtfSinkTest, ParseRtfWrapsTheParseInBeginAndEnd)
{
    RecordingRtfSink sink;
    EXPECT_EQ(sink.ParseRtf("{\\rtf1 Hi}"), S_OK);
    EXPECT_EQ(sink.log, (Lines{"B", "P0", "THi", "P0", "P0", "E"}));
}

TEST(RtfSinkTest, MalformedTextDeliversWhatCameBeforeTheFault)
{
    RecordingRtfSink sink;
    EXPECT_EQ(sink.ParseRtf("{\\rtf1 Hi\\'zz more}"), S_OK);
    EXPECT_EQ(sink.Lines("TBE"), (Lines{"B", "THi", "E"}));
}

TEST(RtfSinkTest, RefusedInputDeliversNothing)
{
    RecordingRtfSink sink;
    EXPECT_EQ(sink.ParseRtf(nullptr), E_POINTER);
    EXPECT_EQ(sink.ParseRtf(nullptr, 10), E_POINTER);

    std::string large(kMaxRtfInputBytes + 1, 'a');
    EXPECT_EQ(sink.ParseRtf(large.c_str()), E_INVALIDARG);
    EXPECT_EQ(sink.ParseRtf(large.c_str(), large.size()), E_INVALIDARG);
    EXPECT_TRUE(sink.log.empty());

    // At the limit, or longer but ended by a zero byte in time, it reads.
    large[kMaxRtfInputBytes] = '\0';
    EXPECT_EQ(sink.ParseRtf(large.c_str(), large.size()), S_OK);
    EXPECT_EQ(sink.Text().size(), kMaxRtfInputBytes);
}

TEST(RtfSinkTest, LengthBoundsTheText)
{
    RecordingRtfSink sink;
    EXPECT_EQ(sink.ParseRtf("abcdef", 3), S_OK);
    EXPECT_EQ(sink.Text(), u"abc");
}

TEST(RtfSinkTest, InterfaceAnswersNotImplementedAndTheReaderCopes)
{
    MinimalSink sink;
    RtfEvent event;
    RtfObjectRecord object;
    EXPECT_EQ(sink.QueueEvent(&event), E_NOTIMPL);
    EXPECT_EQ(sink.DoEvent(&event), E_NOTIMPL);
    EXPECT_EQ(sink.InsertObject(&object), E_NOTIMPL);
    EXPECT_EQ(sink.BeginRtf(), E_NOTIMPL);
    EXPECT_EQ(sink.EndRtf(), E_NOTIMPL);

    EXPECT_EQ(sink.ParseRtf("a\\pause\\trans T;\\t1\\img x;\\inva1 b"), S_OK);
    EXPECT_EQ(sink.text_, u"ab");
}

TEST(RtfSinkTest, NewRecordsStartAsTheSinkExpects)
{
    const RtfEvent event;
    EXPECT_EQ(event.nAnchor, 0);
    EXPECT_EQ(event.nFrameOffset, 0);
    EXPECT_EQ(event.nKind, 0);
    EXPECT_EQ(event.value.Type(), VT_EMPTY);
    EXPECT_EQ(event.pNext, nullptr);
    EXPECT_EQ(event.bRightToLeft, 0);
    EXPECT_EQ(event.nPosition, -1);

    const RtfObjectRecord object;
    EXPECT_EQ(object.szName[0], '\0');
    EXPECT_EQ(object.nInvalidate, 0);
    EXPECT_EQ(object.nKind, kRtfObjectImage);
}

TEST(RtfSinkTest, DeleteChainFreesEveryRecord)
{
    // Every record holds a copy of one shared text: the text is ours alone
    // again only when every record of the chain was destroyed.
    const QString text = QString::fromLatin1("text ") + QString::number(42);
    ASSERT_TRUE(text.isDetached());
    RtfEvent* head = nullptr;
    for (int i = 0; i < 3; ++i) {
        auto* event = new RtfEvent;
        event->value = Variant::FromString(text);
        event->pNext = head;
        head = event;
    }
    ASSERT_FALSE(text.isDetached()) << "the records share the text";
    RtfEvent::DeleteChain(head);
    EXPECT_TRUE(text.isDetached()) << "a record of the chain was not freed";
    RtfEvent::DeleteChain(nullptr);  // an empty chain is nothing to do
}

TEST(RtfSinkTest, ParseRtfPutsTheKeyboardLanguageBack)
{
    RecordingRtfSink sink;
    ASSERT_EQ(CurrentKeyboardLanguage(), kDefaultKeyboardLanguage);
    EXPECT_EQ(sink.ParseRtf("{\\lang1049 a}\\lang1032 b}}}"), S_OK);
    EXPECT_EQ(CurrentKeyboardLanguage(), kDefaultKeyboardLanguage);
}

TEST(RtfSinkTest, WideToRtfTextReadsBackTheSame)
{
    const QString text = QStringLiteral("Caf\u00e9 \u20ac \u0416 ") + QString::fromUtf16(u"\U0001F600");
    const std::string rtf = WideToRtfText(text);
    EXPECT_EQ(rtf, "Caf\xe9 \\u8364  \\u1046  \\u55357 \\u56832 ");

    RecordingRtfSink sink;
    EXPECT_EQ(sink.ParseRtf(rtf.c_str()), S_OK);
    EXPECT_EQ(QString::fromStdU16String(sink.Text()), text);
}

} // namespace
} // namespace orvia::test
