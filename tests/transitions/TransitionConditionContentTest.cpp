// The content condition's record: what it writes, and how each older version
// reads.

#include "transitions/TransitionConditionContent.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Stored(const std::function<void(CArchive&)>& store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return Bytes(data.begin(), data.end());
}

int LoadInto(CTransitionConditionContent& condition, const Bytes& bytes)
{
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        condition.Serialize(ar);
        return -1;
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
}

TEST(TransitionConditionContent, RoundTripsEveryField)
{
    for (bool byObjectId : {false, true}) {
        SCOPED_TRACE(byObjectId);
        CTransitionConditionContent condition;
        condition.SetContentType(3);
        condition.SetNames("Title{Lower Third},Logo");
        condition.SetContent(QStringLiteral("M\u00fcnchen \u2013 live"));
        condition.SetCompareFunctionType(4);
        condition.SetMatchAnything(true);
        condition.SetCheckScenesExternal(true);
        condition.SetHostName("studio-b");
        condition.SetMatchByObjectId(byObjectId);
        const Bytes bytes = Stored([&](CArchive& ar) { condition.Serialize(ar); });
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(bytes[0], byObjectId ? 7 : 6);

        CTransitionConditionContent loaded;
        ASSERT_EQ(LoadInto(loaded, bytes), -1);
        EXPECT_EQ(loaded.GetContentType(), 3);
        EXPECT_EQ(loaded.GetNames(), "Title{Lower Third},Logo");
        EXPECT_EQ(loaded.GetContent(), condition.GetContent());
        EXPECT_EQ(loaded.GetCompareFunctionType(), 4);
        EXPECT_TRUE(loaded.GetMatchAnything());
        EXPECT_FALSE(loaded.GetMatchNothing());
        EXPECT_FALSE(loaded.GetCheckScenesInternal());
        EXPECT_TRUE(loaded.GetCheckScenesExternal());
        EXPECT_EQ(loaded.GetHostName(), "studio-b");
        EXPECT_EQ(loaded.GetMatchByObjectId(), byObjectId);
        EXPECT_EQ(Stored([&](CArchive& ar) { loaded.Serialize(ar); }), bytes);
    }
}

TEST(TransitionConditionContent, TheEditorsConditionIsDescribedAndCopiedWhole)
{
    CTransitionConditionContent condition;
    condition.SetCompareFunctionType(2);
    condition.SetHostName("studio-b");
    condition.SetForPrimitive(QStringLiteral("Title{Lower Third}"), QString());
    EXPECT_EQ(condition.GetNames(), "Title{Lower Third}");
    EXPECT_TRUE(condition.GetCheckScenesInternal()) << "a primitive's own scene";
    EXPECT_TRUE(condition.GetMatchAnything()) << "no content matches anything";
    condition.SetForPrimitive(QStringLiteral("Title{Lower Third}"), QStringLiteral("Goal"));
    EXPECT_FALSE(condition.GetMatchAnything());

    const orvia::ITransitionCondition::Description description = condition.Describe();
    EXPECT_EQ(description.names, QStringLiteral("Title{Lower Third}"));
    EXPECT_EQ(description.content, QStringLiteral("Goal"));
    EXPECT_EQ(description.mode, 2) << "the compare function";

    std::unique_ptr<orvia::ITransitionCondition> copy = condition.Clone();
    auto* content = dynamic_cast<CTransitionConditionContent*>(copy.get());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(Stored([&](CArchive& ar) { content->Serialize(ar); }),
              Stored([&](CArchive& ar) { condition.Serialize(ar); }));
}

// An old record: version, the three type flags (or fewer), names, content,
// compare function and the flags its version has.
Bytes OldRecord(uint32_t version, std::vector<uint8_t> typeFlags, const std::string& names)
{
    return Stored([&](CArchive& ar) {
        ar << version;
        for (uint8_t flag : typeFlags)
            ar << flag;
        ar << names;
        ar << QStringLiteral("x");
        ar << static_cast<uint32_t>(1);
        if (version >= 2)
            ar << static_cast<uint8_t>(1) << static_cast<uint8_t>(0);
        if (version >= 3)
            ar << static_cast<uint8_t>(1) << static_cast<uint8_t>(1);
    });
}

TEST(TransitionConditionContent, OldVersionsReadTheirOwnFields)
{
    const struct
    {
        uint32_t version;
        std::vector<uint8_t> flags;
        int32_t initialType;
        int32_t type;
    } cases[] = {
        {3, {1, 1, 1}, 3, 2}, // changed wins
        {3, {1, 1, 0}, 3, 0}, // then content
        {3, {1, 0, 0}, 3, 1}, // then file path
        {3, {0, 0, 0}, 3, 3}, // none: the type stays
        {1, {0, 1}, 3, 0},    // version 1 has no changed flag
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        CTransitionConditionContent loaded;
        loaded.SetContentType(c.initialType);
        ASSERT_EQ(LoadInto(loaded, OldRecord(c.version, c.flags, "Name(Node)")), -1);
        EXPECT_EQ(loaded.GetContentType(), c.type);
        EXPECT_EQ(loaded.GetNames(), "Name{Node}");
        EXPECT_EQ(loaded.GetCompareFunctionType(), 1);
        EXPECT_EQ(loaded.GetMatchAnything(), c.version >= 2);
        EXPECT_EQ(loaded.GetCheckScenesInternal(), c.version >= 3);
        EXPECT_TRUE(loaded.GetHostName().empty());
    }
}

TEST(TransitionConditionContent, TruncatedRecordsEndInEndOfFile)
{
    CTransitionConditionContent condition;
    condition.SetNames("A,B");
    condition.SetMatchByObjectId(true);
    const Bytes bytes = Stored([&](CArchive& ar) { condition.Serialize(ar); });
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE(size);
        CTransitionConditionContent loaded;
        EXPECT_EQ(LoadInto(loaded, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size))),
                  CArchiveException::endOfFile);
    }
}

} // namespace
