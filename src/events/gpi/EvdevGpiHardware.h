#pragma once

// EvdevGpiHardware: one generic GPI device on the keys of an input-event
// device (/dev/input/event*): a contact-closure box or a button panel that
// reports its contacts as keys. Every key the device has is an input pin,
// in key-code order (at most kMaxPins); a press asserts the pin, a release
// lets it go. The device has no bank layout and no outputs. Opening grabs
// the device, so that its keys reach this program only and never type
// into a window.
//
// Threads: WatchOnce runs on the watch thread; the rest on the
// user-interface thread.

#include "events/gpi/EvdevKeyDecoder.h"
#include "events/gpi/GpiInputDevice.h"
#include "platform/threads/Guarded.h"

#include <memory>

namespace orvia::events {

class EvdevGpiHardware final : public IGpiInputDevice
{
public:
    // A pin's index is one byte.
    static constexpr size_t kMaxPins = 128;

    // Opens and grabs the device; null with `error` set when it cannot be
    // opened, is not an input-event device, has no keys or is held by
    // another program.
    static std::unique_ptr<EvdevGpiHardware> Open(const std::string& path, std::string& error);
    // Over an open descriptor of input_event records, which it owns, with
    // these keys as its pins.
    EvdevGpiHardware(int fd, std::vector<uint16_t> keys, std::string path);
    ~EvdevGpiHardware() override;
    EvdevGpiHardware(const EvdevGpiHardware&) = delete;
    EvdevGpiHardware& operator=(const EvdevGpiHardware&) = delete;

    const std::string& GetPath() const override { return m_path; }
    void SetSink(Sink sink) override;
    // Waits at most `waitMs` for records and hands their key changes to
    // the sink; false once the device is gone or its stream ended.
    bool WatchOnce(uint32_t waitMs) override;

    int32_t GetBankSize(int32_t device) const override;
    int32_t GetBankCount(int32_t device) const override;
    int32_t GetBankPinCount(int32_t device, int32_t bank) const override;
    int32_t GetPinCount(int32_t device) const override;
    bool ConfigureGeneric(int32_t device, const std::string& text) override;
    bool SetGenericOutput(int32_t device, int32_t pin, int32_t level) override;

private:
    int m_fd = -1;
    std::string m_path;
    EvdevKeyDecoder m_decoder; // the watch thread's alone
    Guarded<Sink> m_sink;      // set by the owner, read by the watch thread
};

} // namespace orvia::events
