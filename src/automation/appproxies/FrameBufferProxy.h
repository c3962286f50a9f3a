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

class CSceneGraph;

namespace orvia {
class CFrameBuffer;
class CPlayItem;
class CSceneManager;
class IOutputCutEffect;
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
    // Whether the buffer plays on its hardware (false without a hardware
    // play-out), and whether its back-end is capturing.
    int16_t GetAttachedStereoFBIndex();
    int32_t GetUse1to1PixelAspectForGraphicsImport();
    void SetUse1to1PixelAspectForGraphicsImport(int32_t value);
    bool GetPlayingHw();
    bool GetCapturing();
    // The back-end's active alternate output buffer (0 in the base), and
    // its choice; a refusal is logged, not raised.
    int32_t GetAlternateBuffer();
    void SetAlternateBuffer(int32_t value);
    // The file of the message on the buffer, and its name read as a
    // message number (-1 unless the name is decimal digits only).
    QString GetMessagePath();
    int32_t GetMessageNumber();
    // The kind of the message read last as its number for scripts (-1 for
    // a kind they have no number for, and without a buffer).
    int32_t GetMessageType();
    // The board's serial number; empty when the board cannot tell it.
    QString GetSerialNumber();
    QString GetErrorMessage();
    void SetErrorMessage(const QString& text);
    bool CanLoadMessage();
    // Whether a play here can run beside the buffer the canvas view shows:
    // the buffer can load, the view shows another one, both are SD and the
    // machine has more than one processor.
    bool CanPlayMessage();
    // The back-end clears a clip it shows; true with a buffer.
    bool ClearClip();
    // The frames the buffer has preloaded for its play.
    int32_t GetPreload();
    void ReleasePause();
    // A new effect proxy: the buffer's default effect in (or out) for the
    // type "Default" in any letter case, else a new effect of that name; null
    // when there is no such effect.
    CDispatchObject* Effect(const QString& type, bool in);
    CDispatchObject* GetResolution();
    CDispatchObject* GetHardwareResolution();
    // A new overlay-layer proxy when the buffer has a touch overlay layer,
    // else null.
    CDispatchObject* GetOverlayLayer();
    // The buffer's SetTouchscreenId; E_POINTER without a buffer.
    HRESULT SetTouchscreenById(int32_t screen);
    // The buffer's DeletePBuffer and its answer; E_POINTER without a buffer.
    HRESULT DeletePBuffer();
    // The virtual output's render-option word (bit 0 hides its window);
    // 0, and writes ignored, for every other frame buffer.
    int32_t GetRenderOptions();
    void SetRenderOptions(int32_t options);
    // Stores the buffer's option number `state` where the by-reference
    // `value` points; false without a buffer or a reference.
    bool GetState(int32_t state, const Variant& value);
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
    // By GUID; a true boolean `select` also makes the scene found the
    // focused one of its play map unless it is the buffer's current one.
    CDispatchObject* SceneByGUID(const QString& guid, const Variant& select);
    // A new proxy of the scene on air that the main play map's current
    // item would update (the overlay's item with the "Update Out"
    // transition of the same message name); null for none.
    CDispatchObject* SceneForUpdate();
    // The scene proxies of the play maps as an array (empty when there are
    // none; VT_EMPTY without a buffer).
    Variant Scenes(const Variant& options);

    // ---- the scene list (FrameBufferProxySceneList.cpp) ----
    // A new empty scene in the play map and a new proxy of it; null when
    // none was added.
    CDispatchObject* AddScene();
    // A new proxy of the current scene of the focused play map (the
    // overlay's while the output is selected, else the main one's).
    CDispatchObject* SceneWithFocus();
    // A scene proxy's scene of this buffer made the focused one; false for
    // anything else.
    bool SelectScene(const Variant& sceneProxy);
    // A scene proxy's scene of this buffer taken out: a running output
    // ends it, another scene is removed and deleted, the last one cleared
    // (the canvas then gets an empty one); false for anything else.
    bool DeleteScene(const Variant& sceneProxy);
    // Every scene of the overlay play map leaves the output, as its play states ask.
    void EndOutput();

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
    // The play item of a scene proxy's scene when one of the buffer's play
    // maps holds it, and that play map; null for anything else.
    static CPlayItem* ItemOfScene(CFrameBuffer& buffer, const Variant& sceneProxy, CSceneManager** holder);
    // Makes an item of one of the buffer's play maps the focused one: its
    // play map takes the focus, the item becomes its current (on the
    // overlay also its active) one, the current buffer's views are told.
    static bool FocusItem(CFrameBuffer& buffer, CSceneManager& manager, CPlayItem& item);
    // A play's effect argument: whether it is an effect proxy with an
    // effect (by reference too), and that effect when the proxy owns it
    // (null for a buffer's default, which the buffer runs as its own).
    struct PlayEffect
    {
        bool given = false;
        std::shared_ptr<IOutputCutEffect> shared;
    };
    static PlayEffect PlayEffectOf(const Variant& argument);
    // Whether the scene a waiting play follows still plays: it runs, or the
    // play's effect in (or out) has frames left.
    static bool IsPlayBusy(const CSceneGraph& scene, bool withEffectIn, bool withEffectOut);
    CDispatchObject* SceneBy(const char* logName, const QString& text,
                             const std::function<CPlayItem*(CFrameBuffer&)>& find);

    CFrameBuffer* m_buffer;                 // never owned; read only while m_alive says so
    std::shared_ptr<LivenessToken> m_alive; // the buffer's token, null without a buffer
    QString m_context;      // the root object's context text
};

} // namespace orvia::automation
