// The on-air references kept for the suites of a build: a stored reference
// is read back as it was made, only for the key it was made under, and a
// reference that could not be made is not kept.

#include "OnAirReferenceStore.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvia::test::onair {

namespace {

FrameSignature Filled(uint8_t value)
{
    FrameSignature signature;
    signature.cells.assign(static_cast<size_t>(FrameSignature::kColumns * FrameSignature::kRows * 4), value);
    return signature;
}

Reference Crawl()
{
    Reference reference;
    for (uint8_t frame = 1; frame <= 3; ++frame)
        reference.frames.push_back(Filled(frame));
    reference.held = Filled(3);
    reference.held.cells[5] = 200;
    return reference;
}

testing::AssertionResult Same(const Reference& a, const Reference& b)
{
    if (a.held.cells != b.held.cells)
        return testing::AssertionFailure() << "the held frames differ";
    if (a.frames.size() != b.frames.size())
        return testing::AssertionFailure() << a.frames.size() << " frames, not " << b.frames.size();
    for (size_t i = 0; i < a.frames.size(); ++i) {
        if (a.frames[i].cells != b.frames[i].cells)
            return testing::AssertionFailure() << "frame " << i << " differs";
    }
    return testing::AssertionSuccess();
}

} // namespace

TEST(OnAirReferenceStore, StoredFormRoundTripsOnlyForItsKey)
{
    const Reference crawl = Crawl();
    const std::string stored = ReferenceStore::Encode(42, crawl);
    Reference read;
    ASSERT_TRUE(ReferenceStore::Decode(stored, 42, &read));
    EXPECT_TRUE(Same(read, crawl));

    const size_t cellBytes = static_cast<size_t>(FrameSignature::kColumns * FrameSignature::kRows * 4);
    struct Case
    {
        const char* what;
        std::string bytes;
        uint64_t key;
    };
    std::string otherMagic = stored;
    otherMagic[0] = 'X';
    std::string otherGrid = stored;
    otherGrid[16] = 1; // the column count
    std::string moreFrames = stored;
    moreFrames[24] = 9; // the frame count
    const Case cases[] = {
        {"another key", stored, 43},
        {"nothing stored", "", 42},
        {"half a header", stored.substr(0, 10), 42},
        {"a frame short", stored.substr(0, stored.size() - cellBytes), 42},
        {"a byte short", stored.substr(0, stored.size() - 1), 42},
        {"a byte over", stored + "x", 42},
        {"another file", otherMagic, 42},
        {"another grid", otherGrid, 42},
        {"a frame count the bytes do not hold", moreFrames, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reference untouched = Crawl();
        EXPECT_FALSE(ReferenceStore::Decode(c.bytes, c.key, &untouched));
        EXPECT_TRUE(Same(untouched, crawl)) << "a refused read left the reference as it was";
    }
}

TEST(OnAirReferenceStore, MadeOnceThenReadUntilItsKeyChanges)
{
    TempDir dir;
    const ReferenceStore store(dir.file("references"));
    int made = 0;
    const auto make = [&made](Reference* reference) {
        ++made;
        *reference = Crawl();
        return testing::AssertionSuccess();
    };
    Reference first, second, third;
    ASSERT_TRUE(store.Get("headless-2", 7, make, &first));
    ASSERT_TRUE(store.Get("headless-2", 7, make, &second));
    EXPECT_EQ(made, 1) << "a second suite read what the first made";
    EXPECT_TRUE(Same(second, Crawl()));
    // A new program or other messages: made again, and kept in its place.
    ASSERT_TRUE(store.Get("headless-2", 8, make, &third));
    EXPECT_EQ(made, 2);
    ASSERT_TRUE(store.Get("headless-2", 8, make, &third));
    EXPECT_EQ(made, 2);
}

TEST(OnAirReferenceStore, WhatCouldNotBeMadeIsNotKept)
{
    TempDir dir;
    const ReferenceStore store(dir.file("references"));
    int tries = 0;
    const auto fails = [&tries](Reference*) {
        ++tries;
        return testing::AssertionFailure() << "the reader fell behind";
    };
    Reference reference;
    const testing::AssertionResult got = store.Get("headless-2", 7, fails, &reference);
    EXPECT_FALSE(got);
    EXPECT_NE(std::string(got.message()).find("fell behind"), std::string::npos) << "the maker's reason is told";
    EXPECT_FALSE(store.Get("headless-2", 7, fails, &reference));
    EXPECT_EQ(tries, 2) << "a failure was stored as a reference";
}

TEST(OnAirReferenceStore, KeyFollowsTheMessagesNotTheirFolder)
{
    TempDir dir;
    const auto folderWith = [&dir](const std::string& name, const std::string& message) {
        std::filesystem::create_directories(dir.file(name));
        writeFile(dir.file(name) + "/00000002.orv", message);
        return dir.file(name);
    };
    const std::string a = folderWith("a", "crawl");
    const std::string b = folderWith("b", "crawl");
    const std::string c = folderWith("c", "crawl, edited");
    EXPECT_EQ(ReferenceKey().AddFolder(a).Value(), ReferenceKey().AddFolder(b).Value())
        << "the same messages in another test program's folder";
    EXPECT_NE(ReferenceKey().AddFolder(a).Value(), ReferenceKey().AddFolder(c).Value()) << "an edited message";
    EXPECT_NE(ReferenceKey().Add("ab").Add("c").Value(), ReferenceKey().Add("a").Add("bc").Value());
}

} // namespace orvia::test::onair
