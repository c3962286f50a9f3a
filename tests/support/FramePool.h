#pragma once

// Buffers for the frames a suite keeps to compare, given back when the frames
// are dropped. An output suite keeps over a thousand whole frames; under the
// sanitizers a fresh buffer for each is mostly the kernel's page faults
// (freed memory waits in the quarantine, and every block this large is a
// mapping of its own), where a buffer given back is written in place.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace orvia::test {

class FramePool
{
public:
    static FramePool& Instance();

    // A buffer holding the `bytes` at `pixels`.
    std::vector<uint8_t> Copy(const uint8_t* pixels, size_t bytes);
    void GiveBack(std::vector<uint8_t>&& frame);

private:
    // What the pool keeps at most; a buffer given back past it is freed.
    static constexpr size_t kMaxSpareBytes = size_t{512} << 20;

    std::mutex m_spareLock; // guards m_spare and m_spareBytes
    std::vector<std::vector<uint8_t>> m_spare;
    size_t m_spareBytes = 0;
};

// Frames in the order they were kept, as a vector of frames reads them; the
// buffers go back to the pool when the list is dropped or assigned over.
class KeptFrames
{
public:
    KeptFrames() = default;
    KeptFrames(KeptFrames&& other) noexcept;
    KeptFrames& operator=(KeptFrames&& other) noexcept;
    ~KeptFrames();

    void push_back(std::vector<uint8_t>&& frame) { m_frames.push_back(std::move(frame)); }
    size_t size() const { return m_frames.size(); }
    bool empty() const { return m_frames.empty(); }
    const std::vector<uint8_t>& operator[](size_t index) const { return m_frames[index]; }
    const std::vector<uint8_t>& front() const { return m_frames.front(); }
    const std::vector<uint8_t>& back() const { return m_frames.back(); }

private:
    void GiveBack();

    std::vector<std::vector<uint8_t>> m_frames;
};

} // namespace orvia::test
