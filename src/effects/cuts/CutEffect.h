#pragma once

// CCutEffect: a cut transition a frame buffer plays when the picture on air
// is replaced ("Dissolve", "Static", "Push", "Wipe", "Hinge", "Page Turn").
// The effect draws one picture (the frame buffer's effect target, into
// which the compositor has drawn the item, or a picture of its own handed
// in by a back-end) as a quad that fills the output, animated over its
// frames. Its progress is the attribute "EffectPct" of a node of its own
// ("CutEffectOut" or "CutEffectIn"), keyed 0 to 100 for an effect out and
// 100 to 0 for an effect in with the record's interpolation and ease; past
// its last frame the last key holds.
//
// The frame buffer owns its default effects; a scene's or playlist line's
// effect counts the play items that use it (IPlayItemEffect).
//
// Drawing runs on the thread that owns the output's GL context, in the
// compositor's effect state (the standard effect projection, the model view
// the identity).

#include "effects/cuts/CutEffectParams.h"
#include "output/ports/OutputCutEffect.h"
#include "scene/ports/PlayItemOutput.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CNode;

namespace orvia {

class CCutEffect : public IOutputCutEffect, public IPlayItemEffect
{
public:
    // An effect of the kind of that name (null for another name); `params`
    // (of any kind) gives its base fields and, of the same kind, its own;
    // without a record the frames and the primary flag are taken.
    static std::unique_ptr<CCutEffect> CreateEffect(const QString& name, int32_t frames, bool primary,
                                                    const CCutEffectParams* params);

    ~CCutEffect() override;
    CCutEffect(const CCutEffect&) = delete;
    CCutEffect& operator=(const CCutEffect&) = delete;

    // ---- IOutputCutEffect ----
    int32_t GetLength() const override { return m_params->GetFrames(); }
    void Render(int32_t frame, int32_t field, bool out) override;
    QString GetName() const override { return m_params->GetKind(); }
    bool HasParameters() const override { return true; }
    QString GetDirection() const override { return m_params->GetDescription(); }
    bool SetDirection(const QString& direction) override;
    bool GetFade() const override { return m_params->GetFade(); }
    void SetFade(bool on) override { m_params->SetFade(on); }
    void SetLength(int32_t frames) override;
    bool IsOutOnTop() const override { return m_params->m_bPrimary; }
    bool Prepare(CFrameBuffer& buffer, bool incoming) override;
    void SetOwner(CFrameBuffer* buffer) override { m_frameBuffer = buffer; }
    void SetPictureSize(int32_t width, int32_t height) override;
    int32_t GetPictureWidth() const override { return m_params->m_nWidth; }
    int32_t GetPictureHeight() const override { return m_params->m_nHeight; }
    void SetExtent(double width, double height) override;
    void AnimatePercent(int32_t from, int32_t to, int32_t length) override;
    void Arm() override { m_armed = true; }
    bool IsArmed() const override { return m_armed; }
    void ResetProgress() override { m_frameCounter = 0; }
    void SetPicture(const uint8_t* pixels, int32_t width, int32_t height, uint32_t format) override;
    void LoadSettings(const RegKey& key, const QString& suffix) override;
    void StoreSettings(RegKey& key, const QString& suffix) const override;

    // ---- IPlayItemEffect: the play items that hold the effect ----
    void AddUser(CSceneElements* item) override;
    void RemoveUser(CSceneElements* item) override;
    bool HasUsers() const { return !m_users.empty(); }

    // Progress 0 to 1 at a frame and field: the node's EffectPct x 0.01 at
    // the frame (the last frame for one past it); the keys' straight line
    // when the node gives no state.
    double GetProgress(int32_t frame, int32_t field) const;
    CCutEffectParams& Params() { return *m_params; }
    const CCutEffectParams& Params() const { return *m_params; }
    // The node that carries the progress (null until the effect is prepared).
    CNode* GetNode() const { return m_node; }
    double GetExtentWidth() const { return m_extentWidth; }
    double GetExtentHeight() const { return m_extentHeight; }
    CFrameBuffer* GetFrameBuffer() const { return m_frameBuffer; }
    bool HasOwnPicture() const { return m_ownTexture != 0; }

protected:
    explicit CCutEffect(std::unique_ptr<CCutEffectParams> params);
    // Draws the picture for one frame (field 0, 1 or 2).
    virtual void Draw(int32_t frame, int32_t field) = 0;

    // The picture as the current 2D texture: the own picture, else the
    // frame buffer's effect target; false when there is none.
    bool BindPicture();
    void UnbindPicture();
    // The picture quad in colour (1, 1, 1, alpha) at the current model
    // view, texture (0, 0) at its lower left.
    void DrawPictureQuad(double alpha) const;
    // The model view the kinds draw in: the identity moved to depth -2.
    static void PushPictureFrame();
    static void PopPictureFrame();

private:
    void EnsureNode(bool incoming);

    std::unique_ptr<CCutEffectParams> m_params;
    CNode* m_node = nullptr; // a reference held; the node owns its image primitive
    CFrameBuffer* m_frameBuffer = nullptr;
    double m_extentWidth = 0.0;
    double m_extentHeight = 0.0;
    int32_t m_keyFrom = 0;
    int32_t m_keyTo = 100;
    int32_t m_frameCounter = 0;
    bool m_armed = false;
    uint32_t m_ownTexture = 0; // on the context that was current when the picture came
    uint32_t m_boundTarget = 0; // what BindPicture bound: 0 none, 1 own, 2 effect target
    std::vector<CSceneElements*> m_users;
};

} // namespace orvia
