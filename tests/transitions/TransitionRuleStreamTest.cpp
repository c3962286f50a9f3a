// The rule and rules-manager records: what they write byte for byte, how
// older rule versions and the older condition records read, and what a
// damaged record gives.

#include "RuleBytes.h"
#include "transitions/TransitionConditionContent.h"
#include "transitions/TransitionConditionName.h"
#include "transitions/TransitionConditionNumTemplates.h"
#include "transitions/rules/TransitionRule.h"
#include "transitions/rules/TransitionRulesMgr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using orvia::test::LoadRuleBytes;
using orvia::test::RuleBytes;
using orvia::test::StoredRuleBytes;

void Append(RuleBytes& bytes, std::initializer_list<uint8_t> more)
{
    bytes.insert(bytes.end(), more);
}

void AppendDword(RuleBytes& bytes, uint32_t value)
{
    Append(bytes, {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                   static_cast<uint8_t>(value >> 24)});
}

void AppendText(RuleBytes& bytes, const std::string& text)
{
    bytes.push_back(static_cast<uint8_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

TEST(TransitionRuleStream, ANewRuleIsVersionTenByteForByte)
{
    CTransitionRule rule;
    RuleBytes expected;
    AppendDword(expected, 10);
    AppendDword(expected, 0);             // no conditions
    for (int i = 0; i < 10; ++i)
        AppendText(expected, "");         // the ten responses
    Append(expected, {0, 0, 0});          // Else, If, Immediate
    AppendText(expected, "");             // name
    Append(expected, {0, 0, 0, 0, 0});    // update, event, read, play, all outputs
    Append(expected, {1, 1, 0});          // stop on response, enabled, network
    AppendText(expected, "");             // host
    Append(expected, {0, 0});             // simple, complex
    EXPECT_EQ(StoredRuleBytes([&](CArchive& ar) { rule.Serialize(ar); }), expected);
}

TEST(TransitionRuleStream, EveryFieldRoundTrips)
{
    CTransitionRule rule;
    rule.SetName("  Breaking news ");
    rule.SetHasIfResponse(true);
    rule.SetHasElseResponse(true);
    rule.SetHasImmediateResponse(true);
    rule.SetUpdateResponses("Flash In", " Quick Out ", "Soft In", "Soft Out");
    rule.SetEffectResponses("Zoom In", "Zoom Out", "Fade In", "Fade Out");
    rule.SetImmediateResponses("Pulse", "Shake");
    rule.SetOnEventRead(true);
    rule.SetOnEventPlay(true);
    rule.SetEvalOnAllFB(true);
    rule.SetStopOnResponse(false);
    rule.SetHostName("studio-b:5001");
    rule.SetNetworkComplex(true);
    rule.AddEmptyCondition(0, 0, false);
    rule.AddEmptyCondition(1, 0, false);
    rule.AddEmptyCondition(2, 1, false);
    EXPECT_EQ(rule.GetName(), "Breaking news");
    EXPECT_EQ(rule.GetResponses().updateOut, "Quick Out");

    const RuleBytes bytes = StoredRuleBytes([&](CArchive& ar) { rule.Serialize(ar); });
    CTransitionRule loaded;
    ASSERT_EQ(LoadRuleBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), -1);
    ASSERT_EQ(loaded.GetConditionCount(), 3);
    EXPECT_EQ(loaded.GetConditionAt(0)->GetKind(), 0);
    EXPECT_EQ(loaded.GetConditionAt(1)->GetKind(), 1);
    EXPECT_EQ(loaded.GetConditionAt(2)->GetKind(), 2);
    EXPECT_EQ(loaded.GetConditionAt(2)->GetOwner(), &loaded);
    EXPECT_EQ(loaded.GetResponses().elseEffectOut, "Fade Out");
    EXPECT_EQ(loaded.GetResponses().immediateOut, "Shake");
    EXPECT_TRUE(loaded.OnEventPlay());
    EXPECT_FALSE(loaded.StopOnResponse());
    EXPECT_TRUE(loaded.IsNetworkComplex());
    EXPECT_FALSE(loaded.IsNetworkSimple());
    EXPECT_EQ(loaded.GetHostName(), "studio-b:5001");
    EXPECT_EQ(StoredRuleBytes([&](CArchive& ar) { loaded.Serialize(ar); }), bytes);

    const CTransitionRule copy(loaded);
    EXPECT_EQ(copy.GetConditionAt(0)->GetOwner(), &copy) << "the copies' conditions belong to the copy";
    EXPECT_EQ(StoredRuleBytes([&](CArchive& ar) { const_cast<CTransitionRule&>(copy).Serialize(ar); }), bytes);
}

TEST(TransitionRuleStream, GroupsNotInForceAreStoredEmpty)
{
    CTransitionRule rule;
    rule.SetUpdateResponses("Flash In", "Quick Out", "Soft In", "Soft Out");
    rule.SetImmediateResponses("Pulse", "Shake");
    rule.SetHasElseResponse(true);
    CTransitionRule loaded;
    ASSERT_EQ(LoadRuleBytes(StoredRuleBytes([&](CArchive& ar) { rule.Serialize(ar); }),
                            [&](CArchive& ar) { loaded.Serialize(ar); }),
              -1);
    EXPECT_EQ(loaded.GetResponses().updateIn, "");
    EXPECT_EQ(loaded.GetResponses().updateOut, "");
    EXPECT_EQ(loaded.GetResponses().elseUpdateIn, "Soft In");
    EXPECT_EQ(loaded.GetResponses().immediateIn, "");
}

// A rule of an old version: `version`, no conditions, the responses and
// flags that version has, each flag byte 1.
RuleBytes OldRule(uint32_t version)
{
    RuleBytes bytes;
    AppendDword(bytes, version);
    AppendDword(bytes, 0);
    for (int i = 0; i < 8; ++i)
        AppendText(bytes, " In ");
    if (version >= 2)
        AppendText(bytes, "Pulse");
    if (version >= 3)
        AppendText(bytes, "Shake");
    Append(bytes, {1});
    if (version >= 2) {
        Append(bytes, {1, 1});
        AppendText(bytes, "Old");
    }
    if (version >= 4)
        Append(bytes, {1, 1, 1});
    if (version >= 6)
        Append(bytes, {1});
    if (version >= 5)
        Append(bytes, {1});
    if (version >= 7)
        Append(bytes, {0});
    if (version >= 8)
        Append(bytes, {0});
    if (version >= 9)
        Append(bytes, {1});
    if (version >= 10) {
        AppendText(bytes, "peer");
        Append(bytes, {1, 0});
    }
    return bytes;
}

TEST(TransitionRuleStream, OldVersionsReadTheirOwnFields)
{
    for (uint32_t version = 1; version <= 10; ++version) {
        SCOPED_TRACE(version);
        CTransitionRule loaded;
        const RuleBytes bytes = OldRule(version);
        ASSERT_EQ(LoadRuleBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), -1);
        EXPECT_EQ(loaded.GetResponses().updateIn, "In") << "responses are trimmed";
        EXPECT_EQ(loaded.GetResponses().immediateIn, version >= 2 ? "Pulse" : "");
        EXPECT_EQ(loaded.GetResponses().immediateOut, version >= 3 ? "Shake" : "");
        EXPECT_TRUE(loaded.HasElseResponse());
        EXPECT_EQ(loaded.HasIfResponse(), version >= 2);
        EXPECT_EQ(loaded.GetName(), version >= 2 ? "Old" : "");
        EXPECT_EQ(loaded.OnEventRead(), version >= 4);
        EXPECT_EQ(loaded.OnEventPlay(), version >= 6) << "a version-5 rule has no play flag";
        EXPECT_EQ(loaded.EvalOnAllFB(), version >= 5);
        EXPECT_EQ(loaded.StopOnResponse(), version < 7);
        EXPECT_EQ(loaded.IsEnabled(), version < 8);
        EXPECT_EQ(loaded.OnEventNetwork(), version >= 9);
        EXPECT_EQ(loaded.GetHostName(), version >= 10 ? "peer" : "");
        EXPECT_EQ(loaded.IsNetworkSimple(), version >= 10);
        RuleBytes longer = bytes;
        longer.pop_back();
        CTransitionRule truncated;
        EXPECT_EQ(LoadRuleBytes(longer, [&](CArchive& ar) { truncated.Serialize(ar); }), CArchiveException::endOfFile);
    }
}

TEST(TransitionRuleStream, TwoEntriesUnderOnePositionKeepTheFirst)
{
    CTransitionConditionNumTemplates first;
    first.SetMatchTo("first");
    CTransitionConditionNumTemplates second;
    second.SetMatchTo("second");
    RuleBytes rule = StoredRuleBytes([&](CArchive& ar) {
        ar << uint32_t{10} << uint32_t{2};
        ar << uint32_t{3} << uint32_t{1};
        first.Serialize(ar);
        ar << uint32_t{3} << uint32_t{1};
        second.Serialize(ar);
    });
    RuleBytes rest = StoredRuleBytes([](CArchive& ar) { CTransitionRule().Serialize(ar); });
    rule.insert(rule.end(), rest.begin() + 8, rest.end());
    CTransitionRule loaded;
    ASSERT_EQ(LoadRuleBytes(rule, [&](CArchive& ar) { loaded.Serialize(ar); }), -1);
    ASSERT_EQ(loaded.GetConditionCount(), 1);
    auto* kept = dynamic_cast<CTransitionConditionNumTemplates*>(loaded.GetConditionAt(3));
    ASSERT_NE(kept, nullptr) << "a loaded list keeps its positions";
    EXPECT_EQ(kept->GetMatchTo(), "first");

    RuleBytes manager;
    AppendDword(manager, 1);
    AppendDword(manager, 2);
    for (const char* name : {"first", "second"}) {
        AppendDword(manager, 0);
        CTransitionRule named;
        named.SetName(name);
        const RuleBytes bytes = StoredRuleBytes([&](CArchive& ar) { named.Serialize(ar); });
        manager.insert(manager.end(), bytes.begin(), bytes.end());
    }
    CTransitionRulesMgr rules(nullptr);
    ASSERT_EQ(LoadRuleBytes(manager, [&](CArchive& ar) { rules.Serialize(ar); }), -1);
    ASSERT_EQ(rules.GetRuleCount(), 1);
    EXPECT_EQ(rules.GetRuleAt(0)->GetName(), "first");
    EXPECT_EQ(rules.GetRuleAt(0)->GetOwner(), &rules);
}

TEST(TransitionRuleStream, AConditionOfUnknownKindIsRefused)
{
    RuleBytes bytes;
    AppendDword(bytes, 10);
    AppendDword(bytes, 1);
    AppendDword(bytes, 0);
    AppendDword(bytes, 3); // no such kind: its length is unknown
    const RuleBytes rest = StoredRuleBytes([](CArchive& ar) { CTransitionRule().Serialize(ar); });
    bytes.insert(bytes.end(), rest.begin() + 8, rest.end());
    CTransitionRule loaded;
    EXPECT_EQ(LoadRuleBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), CArchiveException::badSchema);
}

TEST(TransitionRuleStream, TheManagersRecord)
{
    CTransitionRulesMgr empty(nullptr);
    EXPECT_EQ(StoredRuleBytes([&](CArchive& ar) { empty.Serialize(ar); }), (RuleBytes{1, 0, 0, 0, 0, 0, 0, 0}));

    CTransitionRulesMgr rules(nullptr);
    rules.AddEmptyRule(-1, false);
    rules.AddEmptyRule(-1, false);
    rules.GetRuleAt(1)->SetName("second");
    const RuleBytes bytes = StoredRuleBytes([&](CArchive& ar) { rules.Serialize(ar); });
    CTransitionRulesMgr loaded(nullptr);
    ASSERT_EQ(LoadRuleBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), -1);
    EXPECT_EQ(loaded.GetRuleCount(), 2);
    EXPECT_EQ(loaded.GetRuleAt(1)->GetName(), "second");
    EXPECT_EQ(StoredRuleBytes([&](CArchive& ar) { loaded.Serialize(ar); }), bytes);
    for (std::size_t size = 0; size < bytes.size(); size += 7) {
        CTransitionRulesMgr truncated(nullptr);
        EXPECT_EQ(LoadRuleBytes(RuleBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)),
                                [&](CArchive& ar) { truncated.Serialize(ar); }),
                  CArchiveException::endOfFile);
    }
}

TEST(TransitionConditionStreams, NumberOfTemplatesAndByNameRoundTripAndReadOldVersions)
{
    CTransitionConditionNumTemplates count;
    count.SetInternalCount(2);
    count.SetExternalCount(0);
    count.SetCompareFunctionType(1);
    count.SetMatchTo("Title{Lower Third}");
    count.SetHostName("peer");
    const RuleBytes countBytes = StoredRuleBytes([&](CArchive& ar) { count.Serialize(ar); });
    EXPECT_EQ(countBytes[0], 4);
    CTransitionConditionNumTemplates countLoaded;
    ASSERT_EQ(LoadRuleBytes(countBytes, [&](CArchive& ar) { countLoaded.Serialize(ar); }), -1);
    EXPECT_EQ(countLoaded.GetInternalCount(), 2);
    EXPECT_EQ(countLoaded.GetMatchTo(), "Title{Lower Third}");
    EXPECT_EQ(countLoaded.GetHostName(), "peer");

    // Version 1 ends after the two counts; version 2 has parentheses.
    CTransitionConditionNumTemplates one;
    ASSERT_EQ(LoadRuleBytes(StoredRuleBytes([](CArchive& ar) { ar << uint32_t{1} << int32_t{3} << int32_t{4}; }),
                            [&](CArchive& ar) { one.Serialize(ar); }),
              -1);
    EXPECT_EQ(one.GetExternalCount(), 4);
    CTransitionConditionNumTemplates two;
    ASSERT_EQ(LoadRuleBytes(StoredRuleBytes([](CArchive& ar) {
                                ar << uint32_t{2} << int32_t{3} << int32_t{4} << int32_t{0} << std::string("A(B)");
                            }),
                            [&](CArchive& ar) { two.Serialize(ar); }),
              -1);
    EXPECT_EQ(two.GetMatchTo(), "A{B}");

    CTransitionConditionName name;
    name.SetCheckType(3);
    name.SetNames("Title{Lower Third},Logo");
    name.SetMatchAnything(true);
    const RuleBytes nameBytes = StoredRuleBytes([&](CArchive& ar) { name.Serialize(ar); });
    EXPECT_EQ(nameBytes[0], 5);
    CTransitionConditionName nameLoaded;
    ASSERT_EQ(LoadRuleBytes(nameBytes, [&](CArchive& ar) { nameLoaded.Serialize(ar); }), -1);
    EXPECT_EQ(nameLoaded.GetCheckType(), 3);
    EXPECT_TRUE(nameLoaded.GetMatchAnything());
    EXPECT_TRUE(nameLoaded.GetCheckScenesExternal());

    CTransitionConditionName old;
    ASSERT_EQ(LoadRuleBytes(StoredRuleBytes([](CArchive& ar) {
                                ar << uint32_t{2} << int32_t{1} << int32_t{3} << std::string("Title(Lower Third)");
                                ar << uint8_t{1} << uint8_t{0};
                            }),
                            [&](CArchive& ar) { old.Serialize(ar); }),
              -1);
    EXPECT_EQ(old.GetNames(), "Title{Lower Third}");
    EXPECT_TRUE(old.GetCheckScenesInternal());
    EXPECT_FALSE(old.GetCheckScenesExternal());
    EXPECT_FALSE(old.GetMatchAnything());
    EXPECT_FALSE(old.GetMatchNothing());
}

} // namespace
