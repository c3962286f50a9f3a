#pragma once

// TakeSoak: an on-air channel run as an automation system runs it, for the
// soak test and benchmark: the repository's sample messages (a lower third,
// a crawl, a picture beside text) and a template data message that fills the
// lower third, read by number into FB1 (a virtual output, unpaced) one after
// the other through the main frame's remote read, each played to its end,
// with what the process holds sampled between takes: resident memory,
// threads, open descriptors and live GL objects.
//
// Needs a Qt core application and the user-interface thread recorded (the
// caller's main); works in the documents folder and settings the process
// has (the test and benchmark mains give it its own).

#include <cstdint>
#include <memory>
#include <string>

namespace orvia::test {

struct SoakSample
{
    int64_t residentKiB = 0;
    int32_t threads = 0;
    int32_t descriptors = 0;
    // Live objects of the share group, by kind.
    int32_t textures = 0;
    int32_t displayLists = 0;
    int32_t buffers = 0;
    int32_t programs = 0;
    // Frame-buffer objects: Mesa keeps them in the share group too, so the
    // counting context sees those of every context.
    int32_t framebuffers = 0;
};

class TakeSoak
{
public:
    // The messages taken in turn: text, crawl, picture, template data.
    static constexpr int32_t kMessages[] = {1, 2, 3, 1234};
    static constexpr int32_t kMessageKinds = 4;

    // `samples` is the repository's samples/ folder.
    explicit TakeSoak(const std::string& samples);
    ~TakeSoak();
    TakeSoak(const TakeSoak&) = delete;
    TakeSoak& operator=(const TakeSoak&) = delete;

    // Empty when the channel is ready, else why not.
    const std::string& Error() const;
    // Take `n`: reads message kMessages[n % 4] into FB1 and waits until it
    // has played to its end on the output; false (with Error) when it did not.
    bool Take(int64_t n);
    // Erases every output through the main frame, as the remote erase does,
    // and waits until FB1 has nothing on air; false (with Error) when it did
    // not.
    bool Clear();
    // What the process holds now (the GL objects counted on a context of
    // the share group made current for the count).
    SoakSample Sample();

private:
    struct Station;
    std::unique_ptr<Station> m_station;
};

} // namespace orvia::test
