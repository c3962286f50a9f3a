// The playlist body's bytes: what a store writes, what a load makes of old
// and damaged bodies.

#include "effects/cuts/CutEffectParams.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "playlist/lines/PlayListBody.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace playlist_body_test {

using orvia::playlist::CPlayListBody;
using orvia::playlist::CPlayListLine;
using orvia::playlist::StandardColumns;
namespace field = orvia::playlist::field;

QByteArray StoreBody(CPlayListBody& body)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        body.Serialize(ar, false);
        ar.Close();
    }
    const auto data = file.GetData();
    return QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
}

void LoadBody(CPlayListBody& body, const QByteArray& bytes, bool oldFormat)
{
    CMemFile file(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                           static_cast<std::size_t>(bytes.size())));
    CArchive ar(&file, CArchive::load);
    body.Serialize(ar, oldFormat);
}

int LoadCause(CPlayListBody& body, const QByteArray& bytes, bool oldFormat)
{
    try {
        LoadBody(body, bytes, oldFormat);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

QByteArray Word(uint32_t value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// A kind's parameter record alone.
QByteArray ParamsRecord(const QString& kind)
{
    auto params = orvia::CCutEffectParams::CreateParams(kind);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        params->Serialize(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
}

// The text lines of one line's ten fields (an old body: no effect block).
QByteArray OldLine(const std::vector<const char*>& texts)
{
    QByteArray bytes;
    for (int i = 0; i < field::kStandardCount; ++i)
        bytes += QByteArray(i < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(i)] : "") + "\n";
    return bytes;
}

TEST(PlayListBodyStore, AnEmptyBodyIsItsVersionItsCountAndTheGroupRecord)
{
    CPlayListBody body(StandardColumns(4));
    EXPECT_EQ(StoreBody(body), QByteArray::fromHex("03000000") + "0\n" + "0\n");
}

TEST(PlayListBodyStore, ATransitionLineCarriesItsEffectBlockAndBothNamedRecords)
{
    CPlayListBody body(StandardColumns(4));
    CPlayListLine& line = body.AppendLine();
    line.SetFieldText(field::kEffect, "Dissolve/Push");
    line.SetFieldText(field::kFileName, "42");
    line.ParseTransitionPair("Dissolve/Push");
    QByteArray expected = QByteArray::fromHex("03000000") + "1\n";
    expected += "\n" "\n" "\n" "Dissolve/Push\n" + QByteArray(40, '\xFF') + "   \n" "42\n"
        "00:00:00:00\n" "00:00:00:00\n" "\n" "  \n";
    // In: not drawn last; the record is the version 2, 15 frames, then
    // width, height, interpolation and ease.
    expected += Word(1) + QByteArray("\x08" "Dissolve") + Word(2) + Word(15) + Word(0) + Word(0) + Word(0) + Word(0);
    // Out: drawn last; the name as a narrow string.
    expected += Word(0x10001) + QByteArray("\x04" "Push") + ParamsRecord(QStringLiteral("Push"));
    expected += "0\n";
    EXPECT_EQ(StoreBody(body).toHex().toStdString(), expected.toHex().toStdString());
}

TEST(PlayListBodyStore, CellTextsLoseTheirLineBreaksSoLaterFieldsKeepTheirPlace)
{
    CPlayListBody body(StandardColumns(4));
    body.AppendLine().SetFieldText(field::kFileName, "first\r\nsecond\n");
    body.Line(0)->SetFieldText(field::kChannel, "2");
    CPlayListBody read(StandardColumns(4));
    LoadBody(read, StoreBody(body), false);
    ASSERT_EQ(read.LineCount(), 1);
    EXPECT_EQ(read.Line(0)->Text(field::kFileName), "firstsecond");
    EXPECT_EQ(read.Line(0)->Text(field::kChannel), "2");
}

TEST(PlayListBodyStore, ANamedSideWithoutParametersWritesDefaultsAndReadsBackInStep)
{
    CPlayListBody body(StandardColumns(4));
    body.AppendLine().SetFieldText(field::kEffect, "Wipe/Hinge");
    body.AppendLine().SetFieldText(field::kFileName, "after");
    // A load empties the Speed of lines without a squeeze.
    body.Line(0)->SetFieldText(field::kSpeed, "");
    body.Line(1)->SetFieldText(field::kSpeed, "");
    const QByteArray bytes = StoreBody(body);
    CPlayListBody read(StandardColumns(4));
    LoadBody(read, bytes, false);
    ASSERT_EQ(read.LineCount(), 2);
    ASSERT_NE(read.Line(0)->InParams(), nullptr);
    ASSERT_NE(read.Line(0)->OutParams(), nullptr);
    EXPECT_EQ(read.Line(0)->InParams()->GetKind(), QStringLiteral("Wipe"));
    EXPECT_FALSE(read.Line(0)->InParams()->m_bPrimary);
    EXPECT_TRUE(read.Line(0)->OutParams()->m_bPrimary);
    EXPECT_EQ(read.Line(1)->Text(field::kFileName), "after");
    EXPECT_EQ(StoreBody(read), bytes);
}

TEST(PlayListBodyStore, OnlyTheSidesWithParametersHaveRecords)
{
    struct Case
    {
        const char* effect;
        bool in;
        bool out;
    };
    for (const Case& c : {Case{"Dissolve/None", true, false}, Case{"None/None", false, false},
                          Case{"None/Static", false, true}, Case{"Sqz-In/Dissolve", false, true},
                          Case{"Dissolve(LE)/Page Turn", true, true}}) {
        CPlayListBody body(StandardColumns(4));
        body.AppendLine().SetFieldText(field::kEffect, c.effect);
        CPlayListBody read(StandardColumns(4));
        LoadBody(read, StoreBody(body), false);
        ASSERT_EQ(read.LineCount(), 1) << c.effect;
        EXPECT_EQ(read.Line(0)->InParams() != nullptr, c.in) << c.effect;
        EXPECT_EQ(read.Line(0)->OutParams() != nullptr, c.out) << c.effect;
    }
}

TEST(PlayListBodyLoad, AnOldBodyHasNoVersionAndNoEffectBlocks)
{
    const QByteArray bytes = "2\n" + OldLine({"", "Preload", "", "", "5", "12"})
        + OldLine({"", "Timecode", "00:00:00:00", "Sqz-In", "7", "13", "01:02:03:04"}) + "0\n";
    CPlayListBody body(StandardColumns(4));
    LoadBody(body, bytes, true);
    ASSERT_EQ(body.LineCount(), 2);
    EXPECT_EQ(body.Line(0)->Text(field::kControl), "Skip");
    EXPECT_EQ(body.Line(0)->Text(field::kSpeed), "") << "no squeeze: the speed goes";
    EXPECT_FALSE(body.Line(0)->IsEnabled(field::kSpeed));
    EXPECT_EQ(body.Line(1)->Text(field::kParameter), "01:02:03:04") << "the old time code place";
    EXPECT_EQ(body.Line(1)->Text(field::kInTime), "00:00:00:00");
    EXPECT_EQ(body.Line(1)->Text(field::kSpeed), "7");
    EXPECT_TRUE(body.Line(1)->IsEnabled(field::kSpeed));
}

TEST(PlayListBodyLoad, ATimecodeLineWithItsOwnTimeKeepsIt)
{
    const QByteArray bytes = "1\n" + OldLine({"", "Timecode", "00:00:10:00", "", "", "", "01:00:00:00"}) + "0\n";
    CPlayListBody body(StandardColumns(4));
    LoadBody(body, bytes, true);
    EXPECT_EQ(body.Line(0)->Text(field::kParameter), "00:00:10:00");
    EXPECT_EQ(body.Line(0)->Text(field::kInTime), "00:00:00:00");
}

// What a load rule makes of a line reads back as it is: a "Preload" behind a
// stray carriage return becomes "Skip" at once, and a Timecode line without
// an in time takes the zero time code, not an empty one that the next read
// would fill.
TEST(PlayListBodyLoad, TheLoadRulesGiveLinesThatReadBackAsTheyAreStored)
{
    struct Case
    {
        const char* what;
        QByteArray line;
        int field;
        const char* expected;
    };
    const Case cases[] = {
        {"Preload with a carriage return", OldLine({"", "Preload\r", "", "", "", "a"}), field::kControl, "Skip"},
        {"Timecode without an in time", OldLine({"", "Timecode", "", "", "", "b", ""}), field::kParameter,
         "00:00:00:00"},
    };
    for (const Case& c : cases) {
        CPlayListBody body(StandardColumns(4));
        LoadBody(body, "1\n" + c.line + "0\n", true);
        ASSERT_EQ(body.LineCount(), 1) << c.what;
        EXPECT_EQ(body.Line(0)->Text(c.field), c.expected) << c.what;
        const QByteArray stored = StoreBody(body);
        CPlayListBody again(StandardColumns(4));
        LoadBody(again, stored, false);
        EXPECT_EQ(StoreBody(again), stored) << c.what;
    }
}

TEST(PlayListBodyLoad, AGpiInputOfAGlobalActionIsReportedWithItsLineNumber)
{
    const QByteArray bytes = "3\n" + OldLine({"", "GPI", "3 - Input"}) + OldLine({"", "GPI", "5 - Input"})
        + OldLine({"", "Delay", "5 - Input"}) + "0\n";
    CPlayListBody body(StandardColumns(4));
    body.isGlobalGpi = [](int32_t gpi) { return gpi == 5; };
    std::vector<std::pair<int32_t, int32_t>> conflicts;
    body.onGpiConflict = [&conflicts](int32_t gpi, int32_t line) { conflicts.emplace_back(gpi, line); };
    LoadBody(body, bytes, true);
    EXPECT_EQ(body.LineCount(), 3);
    EXPECT_EQ(conflicts, (std::vector<std::pair<int32_t, int32_t>>{{5, 2}}));
}

TEST(PlayListBodyLoad, BadBodiesAreRefusedWithTheLinesReadSoFarKept)
{
    CPlayListBody later(StandardColumns(4));
    EXPECT_EQ(LoadCause(later, QByteArray::fromHex("04000000") + "0\n0\n", false), CArchiveException::badIndex);

    CPlayListBody noCount(StandardColumns(4));
    EXPECT_EQ(LoadCause(noCount, QByteArray::fromHex("03000000"), false), CArchiveException::badSchema);

    CPlayListBody truncated(StandardColumns(4));
    const QByteArray twoLines = "2\n" + OldLine({"", "End", "", "", "", "first"}) + "\n\nhalf\n";
    EXPECT_EQ(LoadCause(truncated, twoLines, true), CArchiveException::badSchema);
    ASSERT_EQ(truncated.LineCount(), 2) << "the line being read when the body ended is there too";
    EXPECT_EQ(truncated.Line(0)->Text(field::kFileName), "first");

    CPlayListBody noBlock(StandardColumns(4));
    EXPECT_EQ(LoadCause(noBlock, QByteArray::fromHex("03000000") + "1\n\n\n\nNone\n" + QByteArray(12, 'x'), false),
              CArchiveException::badSchema);
}

TEST(PlayListBodyLoad, AHugeLineCountEndsWhereTheBytesEnd)
{
    CPlayListBody body(StandardColumns(4));
    EXPECT_EQ(LoadCause(body, "2000000000\n" + OldLine({"", "End"}), true), CArchiveException::badSchema);
    EXPECT_EQ(body.LineCount(), 2);
}

TEST(PlayListBodyLoad, AStoredBodyReadsBackToTheSameBytes)
{
    CPlayListBody body(StandardColumns(4));
    body.InsertDefaultLines(3);
    body.Line(1)->SetFieldText(field::kControl, "Wait For Key");
    body.Line(1)->SetFieldText(field::kEffect, "Sqz-Out");
    body.Line(1)->SetFieldText(field::kSpeed, "12");
    body.Line(2)->SetFieldText(field::kEffect, "Push/Wipe");
    body.Line(2)->ParseTransitionPair("Push/Wipe");
    body.Line(2)->InParams()->m_nFrames = 40;
    body.Line(2)->Field(field::kEffect)->effectBlock[3] = 0x01020304;
    for (int row = 0; row < 3; ++row) {
        if (row != 1)
            body.Line(row)->SetFieldText(field::kSpeed, "");
    }
    const QByteArray bytes = StoreBody(body);
    CPlayListBody read(StandardColumns(4));
    LoadBody(read, bytes, false);
    EXPECT_EQ(read.Line(2)->InParams()->m_nFrames, 40);
    EXPECT_EQ(read.Line(2)->Field(field::kEffect)->effectBlock[3], 0x01020304u);
    EXPECT_EQ(StoreBody(read), bytes);
}

} // namespace playlist_body_test
