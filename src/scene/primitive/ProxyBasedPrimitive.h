#pragma once

// CProxyBasedPrimitive: a graphic object whose behaviour lives in a plug-in
// (type 26, "Plugin-specific Object"). The scene treats it as any other
// primitive; each lifecycle and drawing call that reaches it goes on, by
// name, to an external object that the plug-in made for it (CPrimHandler),
// and the external object drives the primitive back through the access
// object (CPrimitiveAccess) it was given at its making.
//
// A primitive whose plug-in is not loaded stays unattached: every call is
// then skipped with its preset answer, and the record keeps the ProgID and
// the kind, so a message saves them back unchanged.
//
// Record, after the base record: version 1 (32-bit), the ProgID and the
// kind name (8-bit archive strings). Another version is a bad schema.
//
// Visibility is a "Transparency" key at the start of the node's active
// transformation: 100 hidden, anything else (or none) shown.
//
// The calls come from whichever thread renders or drives the scene; the
// plug-in host decides how the making call reaches the plug-in, the
// handler's own calls go straight to the external object. Exceptions of the
// external object are caught per call and logged; they never reach the
// scene. The access object reaches the primitive through its liveness
// token, so a plug-in that keeps the access object past the primitive's
// death gets the failure answers.

#include "scene/primitive/PrimHandler.h"
#include "scene/primitive/Primitive.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace orvia {
class IPrimitivePlugin;
class LivenessToken;
}

class CProxyBasedPrimitive : public CPrimitive
{
public:
    static constexpr uint32_t kRecordVersion = 1;

    CProxyBasedPrimitive();
    ~CProxyBasedPrimitive() override;

    static void RegisterType();

    // Finds the plug-in of `progId` and has it make the external object for
    // `kind`; without the plug-in the primitive stays unattached.
    void Attach(const QString& progId, const QString& kind);
    // Forwards "Dispose".
    void Dispose();

    const QString& GetKindName() const { return m_kindName; }
    const QString& GetProgID() const { return m_progId; }
    bool IsAttached() const { return m_handler.IsAttached(); }
    const CPrimHandler& GetHandler() const { return m_handler; }
    // "Disable" is passed on only when set (the audio node of a movie).
    void SetForwardDisable(bool on) { m_forwardDisable = on; }
    bool IsEnabled() const { return m_enabled; }
    const std::shared_ptr<orvia::LivenessToken>& GetLivenessToken() const { return m_liveness; }

    // Forwards "Transform" with the state.
    virtual void TransformState(CAnimationState* state, int32_t frame, int32_t field);
    // Adds the custom properties the container lacks; the number added.
    virtual int32_t UpdateProperties();

    // ---- CPrimitive ----
    void Render(CAnimationState* state, const int32_t* frame, int32_t field) override;
    void Enable(int32_t argument) override;
    void EnableWithState(CAnimationState* state) override;
    void Disable() override;
    bool Arm(int32_t frame) override;
    bool Activate(int32_t frame) override;
    bool Select() override;
    void OnTimeline(int32_t hint) override;
    void Serialize(CArchive& ar) override;
    bool ResetTransformationKeys(CTransformation* transformation) override;
    uint32_t GetFlags() const override { return 0; }
    bool IsAttributeAvailable(int32_t id, const QString* name) const override;
    void SetGLRenderState(int32_t stateNumber, CAnimationState* state) override;
    void SetVisible(bool visible, int32_t flags) override;
    bool IsVisible() override;
    // The plug-in's clip device (when it offers one) describes the
    // primitive's clip: `record` is a CClipData; false without a device, for
    // a null record or a failed call.
    bool IsClip() const override;
    bool GetClipData(void* record) override;
    bool SetClipData(const void* record) override;
    // The external object with a reference for the caller; null unattached.
    void* GetExternalDispatch() override;
    CPropertyContainer* GetPropertyContainer(int32_t index) override;
    // `data` is null-terminated UTF-8 text.
    int32_t Update(int32_t region, int32_t source, int32_t operation, void* data) override;

private:
    // Runs a forwarding call, logging its line first; an exception of the
    // external object is reported and gives `fallback`.
    template <class Result, class Call>
    Result Forward(const char* operation, const QString& line, Result fallback, Call&& call);
    void ReportException(const char* operation) const;
    QString Describe() const;
    // The primitive type number of the kind (26 when it is not registered).
    int32_t PrimitiveTypeOfKind() const;
    // The plug-in that made the external object while it is loaded; null
    // unattached or once it is gone.
    orvia::IPrimitivePlugin* LoadedPlugin() const;
    // Hidden: a Transparency key of 100 at the start of `transformation`.
    bool IsHiddenIn(CTransformation* transformation) const;

    QString m_kindName;
    // The title of the plug-in that made the external object (its log
    // lines name it); empty unattached.
    QString m_pluginTitle;
    CPrimHandler m_handler;
    QString m_progId;
    bool m_forwardDisable = false;
    bool m_enabled = true;
    std::shared_ptr<orvia::LivenessToken> m_liveness;
};
