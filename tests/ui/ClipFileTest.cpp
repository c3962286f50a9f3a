// The clip control panel's clip and its clip control files (".ccf"): what
// is saved and recalled, the file's bytes, a missing or damaged file, and
// a failed save that leaves the old file whole.

#include "ClipPanelFixture.h"

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "scene/primitive/ClipData.h"
#include "ui/controls/TimeCode.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

namespace orvia::test {
namespace {

class ClipFileTest : public ClipPanelFixture
{
protected:
    ClipFileTest() { decks.states[1] = 2; }

    QString PathOf(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
    QCheckBox& Box(int32_t id) const { return *static_cast<QCheckBox*>(view->Control(id)); }
    ui::CTimeCode& Field(int32_t id) const { return *static_cast<ui::CTimeCode*>(view->Control(id)); }
    QByteArray Bytes(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
};

TEST_F(ClipFileTest, PlayToEndSavesMinusOneAndRecallsShowingZero)
{
    MakePanel();
    static_cast<QLineEdit*>(view->Control(CClipFileView::kClipId))->setText(QStringLiteral("tape"));
    Field(CClipFileView::kInPoint).SetFrames(30);
    Field(CClipFileView::kOutPoint).SetFrames(90);
    Box(CClipFileView::kPlayToEnd).setChecked(true);
    const QString path = PathOf("clip.ccf");
    ASSERT_TRUE(view->SaveToFile(path, false));
    EXPECT_EQ(view->Clip().GetOutPoint(), -1);
    EXPECT_EQ(view->Clip().GetInPoint(), 30);
    EXPECT_EQ(view->FileStem(), folder.filePath(QStringLiteral("clip")));

    Box(CClipFileView::kPlayToEnd).setChecked(false);
    Field(CClipFileView::kOutPoint).SetFrames(77);
    ASSERT_TRUE(view->RecallFromFile(path));
    EXPECT_TRUE(Box(CClipFileView::kPlayToEnd).isChecked());
    EXPECT_EQ(Field(CClipFileView::kOutPoint).GetFrames(), 0);
    EXPECT_EQ(Field(CClipFileView::kInPoint).GetFrames(), 30);
    EXPECT_EQ(view->DeviceLabel(), QStringLiteral("* Port  1 : STOP (deck 1)"));
    EXPECT_TRUE(decks.Called("Load 1 tape 0 0 0"));
    EXPECT_TRUE(prompts.Records().empty());
}

TEST_F(ClipFileTest, ALoopOnADeckPortIsSavedOff)
{
    MakePanel();
    Box(CClipFileView::kLoop).setChecked(true);
    ASSERT_TRUE(view->SavePanelToClip());
    EXPECT_FALSE(view->Clip().GetLoop());
}

TEST_F(ClipFileTest, AnEmptyNameFieldGivesAnEmptyPath)
{
    MakePanel();
    EXPECT_TRUE(view->BuildClipFilePath().isEmpty());
}

TEST_F(ClipFileTest, AFileIsTheClipRecordByteForByte)
{
    MakePanel();
    static_cast<QLineEdit*>(view->Control(CClipFileView::kClipId))->setText(QStringLiteral("tape"));
    Field(CClipFileView::kInPoint).SetFrames(10);
    Field(CClipFileView::kOutPoint).SetFrames(40);
    const QString path = PathOf("record.ccf");
    ASSERT_TRUE(view->SaveToFile(path, false));
    CClipData clip = view->Clip();
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        clip.Serialize(ar);
        ar.Close();
    }
    const QByteArray expected(reinterpret_cast<const char*>(memory.GetData().data()),
                              static_cast<qsizetype>(memory.GetData().size()));
    EXPECT_EQ(Bytes(path), expected);
    EXPECT_EQ(clip.GetDuration(), 30);
    EXPECT_EQ(clip.GetDeviceName(), "Zarn");
}

TEST_F(ClipFileTest, AMissingOrDamagedFileIsSaidAndChangesNothing)
{
    MakePanel();
    const QString missing = PathOf("none.ccf");
    EXPECT_FALSE(view->RecallFromFile(missing));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, missing + QStringLiteral(" does not exist."));

    const QString damaged = PathOf("damaged.ccf");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x05\x00\x00\x00\x01", 5);
    file.close();
    const CClipData before = view->Clip();
    EXPECT_FALSE(view->RecallFromFile(damaged));
    EXPECT_EQ(prompts.Count(), 2u);
    EXPECT_EQ(view->Clip(), before);
}

TEST_F(ClipFileTest, AFailedSaveLeavesTheOldFileWhole)
{
    MakePanel();
    // A name of the longest length a folder takes: the file is there, but
    // no temporary file beside it can be named, so the next save fails.
    const QString path = folder.filePath(QString(251, QLatin1Char('k')) + QStringLiteral(".ccf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old clip");
    file.close();
    static_cast<QLineEdit*>(view->Control(CClipFileView::kClipId))->setText(QStringLiteral("another clip"));
    EXPECT_FALSE(view->SaveToFile(path, false));
    EXPECT_EQ(Bytes(path), QByteArray("old clip"));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_TRUE(prompts.Records()[0].text.startsWith(QStringLiteral("Cannot save ") + path));
}

} // namespace
} // namespace orvia::test
