// Reactions of hot spots: the activation's names and its firing, the
// macro's text on its way to the main frame, their streams, and the
// factory by kind.

#include "TouchSceneFixture.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "touch/reactions/ActivationReaction.h"
#include "touch/reactions/MacroReaction.h"
#include "touch/reactions/ReactionFactory.h"
#include "transitions/rules/TransitionRulesMgr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orvia::touch::CActivationReaction;
using orvia::touch::CMacroReaction;

std::vector<uint8_t> Stored(CReaction& reaction)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        reaction.Serialize(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return {data.begin(), data.end()};
}

void Load(CReaction& reaction, const std::vector<uint8_t>& bytes)
{
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive ar(&file, CArchive::load);
    reaction.Serialize(ar);
}

class ReactionsTest : public orvia::test::TouchSceneTest
{
};

TEST_F(ReactionsTest, ActivationNamesAreNeverEmptyNorTwice)
{
    CActivationReaction reaction(m_scene.get());
    EXPECT_TRUE(reaction.AddTransition(QStringLiteral("Logo Out")));
    EXPECT_FALSE(reaction.AddTransition(QStringLiteral("Logo Out")));
    EXPECT_FALSE(reaction.AddTransition(QString()));
    EXPECT_TRUE(reaction.AddTransition(QStringLiteral("logo out")));
    EXPECT_EQ(reaction.Transitions(), (QStringList{QStringLiteral("Logo Out"), QStringLiteral("logo out")}));
    EXPECT_FALSE(reaction.RemoveTransition(QStringLiteral("Logo In")));
    EXPECT_TRUE(reaction.RemoveTransition(QStringLiteral("logo out")));
    EXPECT_EQ(reaction.Transitions(), QStringList{QStringLiteral("Logo Out")});
}

TEST_F(ReactionsTest, ActivationActivatesTheLastKnownNameUnlessTheOutputExports)
{
    CActivationReaction reaction(m_scene.get());
    reaction.AddTransition(QStringLiteral("Logo Out"));
    reaction.AddTransition(QStringLiteral("Nowhere"));
    m_output.exporting = true;
    reaction.Execute();
    EXPECT_NE(m_scene->GetActiveTransformName(), QStringLiteral("Logo Out"));
    m_output.exporting = false;
    reaction.Execute();
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Logo Out"));
}

TEST_F(ReactionsTest, ActivationWithoutOwnerDoesNothing)
{
    CActivationReaction reaction(nullptr);
    reaction.AddTransition(QStringLiteral("Logo Out"));
    reaction.Execute();
    EXPECT_NE(m_scene->GetActiveTransformName(), QStringLiteral("Logo Out"));
}

TEST_F(ReactionsTest, ActivationStreamKeepsTheNamesAsStored)
{
    CActivationReaction reaction(m_scene.get());
    reaction.AddTransition(QStringLiteral("A"));
    reaction.AddTransition(QStringLiteral("Logo Out"));
    const std::vector<uint8_t> bytes = Stored(reaction);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 2);
    CActivationReaction read(m_scene.get());
    Load(read, bytes);
    EXPECT_EQ(read.Transitions(), reaction.Transitions());

    // A count past the data ends in the archive's end of file.
    std::vector<uint8_t> overCounted = bytes;
    overCounted[3] = 0x7F;
    CActivationReaction damaged(m_scene.get());
    try {
        Load(damaged, overCounted);
        ADD_FAILURE() << "an over-counted stream was read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

TEST_F(ReactionsTest, MacroReplacesEverySceneIndexPlaceholder)
{
    CMacroReaction reaction(m_scene.get());
    reaction.SetMacro(QStringLiteral("Play {THIS_SCENE_INDEX}, {THIS_SCENE_INDEX}"));
    // Not a play item yet: the placeholder stays.
    EXPECT_EQ(reaction.ExpandedMacro(), reaction.GetMacro());
    m_scene->AttachSceneElements(nullptr);
    const QString index = QString::number(m_scene->GetSerial());
    EXPECT_EQ(reaction.ExpandedMacro(), QStringLiteral("Play %1, %1").arg(index));
}

TEST_F(ReactionsTest, MacroWithoutMainFramePostsNothing)
{
    CMacroReaction reaction(m_scene.get());
    reaction.SetMacro(QStringLiteral("x = 1"));
    EXPECT_FALSE(reaction.RunMacro());
    CMacroReaction orphan(nullptr);
    EXPECT_FALSE(orphan.RunMacro());
}

TEST_F(ReactionsTest, MacroStreamOfANewerVersionIsRefused)
{
    CMacroReaction reaction(m_scene.get());
    reaction.SetMacro(QStringLiteral("MsgBox \"Hi\""));
    std::vector<uint8_t> bytes = Stored(reaction);
    CMacroReaction read(nullptr);
    Load(read, bytes);
    EXPECT_EQ(read.GetMacro(), reaction.GetMacro());

    bytes[0] = 2;
    CMacroReaction newer(nullptr);
    try {
        Load(newer, bytes);
        ADD_FAILURE() << "version 2 was read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    }

    // Version 1 with two empty texts: an empty macro.
    const std::vector<uint8_t> empty = {1, 0, 0, 0, 0, 0};
    CMacroReaction blank(nullptr);
    blank.SetMacro(QStringLiteral("old"));
    Load(blank, empty);
    EXPECT_TRUE(blank.GetMacro().isEmpty());
}

TEST_F(ReactionsTest, FactoryMakesAndCopiesEachKind)
{
    EXPECT_EQ(orvia::touch::CreateReaction(3, m_scene.get()), nullptr);
    EXPECT_EQ(orvia::touch::CreateReaction(-1, m_scene.get()), nullptr);
    for (int32_t kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<CReaction> made = orvia::touch::CreateReaction(kind, m_scene.get());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetKind(), kind);
        EXPECT_STREQ(made->GetTypeName(), ReactionTypeName(kind));
        std::unique_ptr<CReaction> copy = orvia::touch::CloneReaction(*made);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetKind(), kind);
    }
    CActivationReaction names(m_scene.get());
    names.AddTransition(QStringLiteral("Logo Out"));
    const auto copy = orvia::touch::CloneReaction(names);
    EXPECT_EQ(dynamic_cast<CActivationReaction&>(*copy).Transitions(), names.Transitions());
    EXPECT_EQ(dynamic_cast<CActivationReaction&>(*copy).GetOwner(), m_scene.get());
}

} // namespace
