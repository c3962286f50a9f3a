#pragma once

// PendingRemoteMainFrame: the main frame as the remote commands see it, until
// the main frame's handlers are built. Every request that needs them (read a
// message into a frame buffer, take, play, stop, emulated keys, macros,
// external updates, on-air text updates) is logged as pending and refused,
// so that the command answers with the protocol's error: a read 0x40B3, a
// take or other menu command 0x4192, an effect 0x4192, a V play 0x41C4, an on-air text update
// 0x4192, a macro 0x41DC, an external update 0x41CD. Queries answer 0. The
// keys-from-remote flag is kept here.

#include "remote/ports/RemoteMainFrame.h"

#include <atomic>

namespace orvia {

class PendingRemoteMainFrame : public IRemoteMainFrame
{
public:
    bool ReadMessage(const RemoteReadRequest& request, bool post) override;
    void PostReadRequest(const RemoteReadRequest& request) override;
    bool PlayFrameBuffer(const RemoteReadRequest& request) override;
    intptr_t ReadAndPlay(const RemotePlayRecord& record, bool post) override;
    int32_t SendEffect(const RemoteEffectRecord& record) override;
    intptr_t Send(uint32_t message, intptr_t wParam, intptr_t lParam) override;
    int32_t RunCommand(uint32_t command) override;
    int32_t UpdateObjectText(const RemoteTextUpdate& update) override;
    bool ExternalUpdate(const std::u16string& text, const std::vector<int32_t>& fields, uint32_t timeoutMs,
                        intptr_t* result) override;
    uint32_t RunMacro(const std::string& code) override;
    bool HasMacro(const std::string& name) override;
    void SetKeysFromRemote(bool on) override { m_keysFromRemote = on; }
    bool ModalPromptOpen() override { return false; }
    void ShowStatus(const std::string& text) override;
    void FireStatus(const std::string& text, int32_t level) override;

    bool KeysFromRemote() const { return m_keysFromRemote; }

private:
    std::atomic<bool> m_keysFromRemote{false};
};

} // namespace orvia
