#pragma once

// CFrameBufferProxy: the automation object of one output channel. The root
// object's FrameBuffer member makes a new one per call; scripts read the
// channel's identity and state through it and load, play and stop
// messages on it (FrameBufferProxyPlay.cpp), through the main frame like
// the operator's reads and takes.
//
// The proxy never owns its frame buffer. It holds the buffer's liveness
// token and, on every call, checks the token and that the canvas document
// still holds that buffer; once the buffer is destroyed (or let go) the
// proxy answers as a proxy without a frame buffer, so a client holding it
// past its buffer never reaches freed memory.

#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace orvia {
class CFrameBuffer;
class CPlayItem;
class CSceneManager;
class LivenessToken;
}

namespace orvia::automation {

class COrviaObject;

class CFrameBufferProxy : public CDispatchObject
{
public:
    static constexpr int kMemberCount = 51;

    // `buffer` may be null (a proxy that answers its empty results);
    // `root` the root object that made it, or null.
    CFrameBufferProxy(CFrameBuffer* buffer, COrviaObject* root);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CFrameBufferProxy"; }

    // The frame buffer while the document still holds it; null otherwise.
    CFrameBuffer* Buffer() const;
    // A new shared-memory proxy of the buffer (the caller's reference); null without a buffer.
    CDispatchObject* GetSharedMemory();
    QString GetContext() const { return m_context; }

    // ---- identity and state ----
    QString GetName();
    bool GetIsHD();
    bool GetPlaying();
    QString GetBoardType();
    int32_t GetBoardNum();
    int16_t GetFBIndex();
    QString GetErrorMessage();
    void SetErrorMessage(const QString& text);
    bool CanLoadMessage();
    void ReleasePause();
    // A new effect proxy: the buffer's default effect in (or out) for the
    // type "Default" in any letter case, else a new effect of that name; null
    // when there is no such effect.
    CDispatchObject* Effect(const QString& type, bool in);
    CDispatchObject* GetResolution();
    CDispatchObject* GetHardwareResolution();
    bool SetState(int32_t state, int32_t value);
    bool GetAntialiasOn();
    void SetAntialiasOn(bool on);
    int32_t GetAntialiasSamples();
    void SetAntialiasSamples(int32_t samples);
    bool GetAntialiasQuality();
    void SetAntialiasQuality(bool nicest);
    bool GetInterlaced();

    // ---- scenes (FrameBufferProxyScenes.cpp) ----
    // New scene proxies (null without the scene proxy factory or a match):
    // the scene the buffer shows, and the first play item, the overlay play
    // map's before the main one's, with the id the text begins with (0 when
    // it begins with no digit), or the exact name, file (or its number),
    // description or GUID.
    CDispatchObject* GetScene();
    CDispatchObject* SceneByID(const QString& id);
    CDispatchObject* SceneByName(const QString& name);
    CDispatchObject* SceneByFilename(const QString& file);
    CDispatchObject* SceneByDescription(const QString& text);
    CDispatchObject* SceneByGUID(const QString& guid);
    // The scene proxies of the play maps as an array (empty when there are
    // none; VT_EMPTY without a buffer).
    Variant Scenes(const Variant& options);

    // ---- loading, playing and stopping (FrameBufferProxyPlay.cpp) ----
    bool Load(const Variant& message, int32_t options);
    bool Play(int32_t options, const Variant& effectIn, const Variant& effectOut);
    bool Stop(int32_t options);

protected:
    ~CFrameBufferProxy() override;
    void OnFinalRelease() override;

private:
    // The message text a load hands the main frame; false for an argument
    // that is neither a number nor a text.
    bool MessageText(const Variant& message, QString* text) const;
    CDispatchObject* SceneBy(const char* logName, const QString& text,
                             const std::function<CPlayItem*(CSceneManager&)>& find);

    CFrameBuffer* m_buffer;                 // never owned; read only while m_alive says so
    std::shared_ptr<LivenessToken> m_alive; // the buffer's token, null without a buffer
    QString m_context;      // the root object's context text
};

} // namespace orvia::automation
