#pragma once

// The on-air references of one build, kept on disk for every suite of the
// test run: a reference is a fresh program playing a message alone in real
// time (a crawl some fourteen seconds a play, several plays when its reader
// falls behind), and the suites that need the same one would each make it
// again, side by side on a machine that is already busy. A reference is
// stored under a key of everything it depends on (the program, the test
// program, the messages and images it plays, the commands, headless or with
// windows), so a change to any of them makes it again.

#include "OnAirScenarios.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvia::test::onair {

// FNV-1a over what a reference depends on.
class ReferenceKey
{
public:
    ReferenceKey& Add(const std::string& bytes);
    // The file's name, size, change time and contents.
    ReferenceKey& AddFile(const std::string& path);
    // Every file below the folder by its path inside it, in name order, and
    // its contents; a missing or empty folder adds nothing.
    ReferenceKey& AddFolder(const std::string& path);
    // A program by its size and change time (its contents are megabytes).
    ReferenceKey& AddProgram(const std::string& path);
    uint64_t Value() const { return m_hash; }

private:
    uint64_t m_hash = 14695981039346656037ull;
};

class ReferenceStore
{
public:
    // One file a reference in `folder`, which is made when needed.
    explicit ReferenceStore(std::string folder);

    using Maker = std::function<testing::AssertionResult(Reference* made)>;
    // The reference `name` of `key`: read from the store, or made by `make`
    // and then stored. A suite that asks while another makes it waits for
    // that one (a lock file a reference). What `make` fails to make is not
    // stored.
    testing::AssertionResult Get(const std::string& name, uint64_t key, const Maker& make, Reference* reference) const;

    // The stored form: a header with the key, the grid and the frame count,
    // the held frame's cells, then each frame's.
    static std::string Encode(uint64_t key, const Reference& reference);
    // False for bytes of another key, another grid, a wrong length or no
    // stored reference at all.
    static bool Decode(const std::string& bytes, uint64_t key, Reference* reference);

private:
    std::string m_folder;
};

} // namespace orvia::test::onair
