// The record targets the application's owners answer (timers, macros, the
// playlist) sit above the ones installed before: a kind without its owner
// is not offered, every other kind and the plug-in slots' names go on to
// the targets below, and going away puts those back.

#include "app/RecordTargetOwners.h"

#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class TargetsBelow : public orvia::IRecordTargets
{
public:
    bool CanRecord(int32_t kind) const override { return kind != 12; }
    bool Record(int32_t kind, const QString& path) override
    {
        recorded.emplace_back(kind, path);
        return true;
    }
    QString TargetName(int32_t kind) const override { return kind == 13 ? QStringLiteral("Feed") : QString(); }
    std::vector<std::pair<int32_t, QString>> recorded;
};

TEST(RecordTargetOwners, KindsWithoutTheirOwnerAreNotOfferedAndTheOthersGoBelow)
{
    TargetsBelow below;
    orvia::ScopedService<orvia::IRecordTargets> installed(&below);
    {
        orvia::CRecordTargetOwners owners(nullptr, nullptr);
        owners.Install();
        owners.Install(); // a second install keeps the chain as it is
        orvia::IRecordTargets* targets = orvia::Service<orvia::IRecordTargets>();
        ASSERT_EQ(targets, &owners);
        for (int32_t kind : {orvia::CRecordTargetOwners::kRecordClockTimers, orvia::CRecordTargetOwners::kRecordMacros,
                             orvia::CRecordTargetOwners::kRecordPlaylist}) {
            SCOPED_TRACE(kind);
            EXPECT_FALSE(targets->CanRecord(kind));
            EXPECT_FALSE(targets->Record(kind, QStringLiteral("/tmp/none")));
        }
        EXPECT_TRUE(below.recorded.empty()) << "an owner's kind never reaches the targets below";
        for (int32_t kind : {5, 11, 13, 18}) {
            SCOPED_TRACE(kind);
            EXPECT_TRUE(targets->CanRecord(kind));
            EXPECT_TRUE(targets->Record(kind, QStringLiteral("/tmp/file")));
        }
        EXPECT_FALSE(targets->CanRecord(12));
        EXPECT_EQ(below.recorded.size(), 4u);
        EXPECT_EQ(targets->TargetName(13), QStringLiteral("Feed"));
    }
    EXPECT_EQ(orvia::Service<orvia::IRecordTargets>(), &below) << "the targets below are back";
}

TEST(RecordTargetOwners, WithNothingBelowOnlyTheOwnersKindsCouldBeOffered)
{
    orvia::ScopedService<orvia::IRecordTargets> none(nullptr);
    orvia::CRecordTargetOwners owners(nullptr, nullptr);
    owners.Install();
    EXPECT_FALSE(owners.CanRecord(5));
    EXPECT_FALSE(owners.Record(11, QStringLiteral("/tmp/file")));
    EXPECT_TRUE(owners.TargetName(13).isEmpty());
}

} // namespace
