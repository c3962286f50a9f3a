#pragma once

// CImageEffect: the base of the image effects that transform the picture of
// a 2D image over a range of frames (the picture slides, zooms, folds, rolls
// or curls away). The image owns its effect (IImageEffect), stores its kind
// and record, and lets an enabled effect draw instead of its plain picture;
// the effect is also the image's attached effect (C2DObjectEffect), so
// that a rebuild of the image resets it.
//
// Progress is the image node's animatable attribute 17 "EffectPct" (0 to
// 100), which ApplyKeys writes as two keys (and, with fade, two
// "Transparency" keys) over the effect's frames; a kind reads it per field
// index (frame x 2 + field) and prepares one display list per index of the
// node's range, 2 x start to 2 x end + 1, so that drawing a field costs
// one glCallList.
//
// Kinds (GetKindName): 1 "Static", 2 "Explosion", 3 "Leaf", 4 "Matrix",
// 5 "Ripple", 6 "Page Roll", 7 "Page Turn", 8 "Venetian", 9 "Zoom",
// 10 "Focus", 11 "Slide", 12 "Curtain", 13 "Page Wipe", 14 "Globe",
// 15 "Crumble", 16 "Flipboard", 17 "Assemble", 18 "Detonate", 19 "Flag",
// 21 "Bulge"; any other number is "None". The kinds built join the table
// of CreateEffect; a stored effect of any other kind is refused by the
// image's loader as an unknown kind.
//
// Drawing and preparing run on the thread that renders the image, with its
// GL context current; the effect takes no lock of its own.

#include "effects/image/EffectParams2D.h"
#include "objects2d/ports/ImageEffectAttachment.h"
#include "scene/ports/2DObjectEffect.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class C2DObjectPrimitive;
class CNode;

namespace orvia {

class CImageEffect : public C2DObjectEffect, public IImageEffect
{
public:
    static constexpr int32_t kRecordVersion = 3;

    // An effect of a kind built here (null for 0, 20, any number outside
    // 1..21 and the kinds not built).
    static std::unique_ptr<CImageEffect> CreateEffect(int32_t kind);
    static QString GetKindName(int32_t kind);
    // The fixed number of a kind's dialog page (-1 for Static and others).
    static int32_t GetKindIdentifier(int32_t kind);
    // The field index of a frame and field code (0 whole, 1 and 2 the
    // fields: 1 odd, 2 even); a negative index is 0.
    static int32_t FieldIndex(int32_t frame, int32_t field);

    ~CImageEffect() override;
    CImageEffect(const CImageEffect&) = delete;
    CImageEffect& operator=(const CImageEffect&) = delete;

    // ---- IImageEffect ----
    int32_t GetKind() const override { return m_kind; }
    // The effect record: version 3, the kind, a reserved word, the
    // parameter record. Version 1 leaves the kind, version 2 the reserved
    // word as they were.
    void Serialize(CArchive& ar) override;
    bool IsEnabled() const override { return m_params->m_bEnabled; }
    void SetEnabled(bool enabled) override { m_params->m_bEnabled = enabled; }
    bool IsActive() const override { return IsEnabled(); }
    void SetPrimitive(CPrimitive* primitive) override;
    void Enable(CAnimationState* state, bool rebuild) override;
    bool Render(CAnimationState* state, const int32_t* frame, int32_t field) override;
    bool Refresh() override;

    // ---- C2DObjectEffect ----
    void SetOwner(CPrimitive* owner) override;
    CPrimitive* GetOwner() const override { return m_owner; }
    void Detach() override { m_owner = nullptr; }
    // The image that holds the effect owns it.
    bool CanDispose() const override { return false; }
    void Reset() override;

    // Places the effect on the image node's timeline (see the class
    // comment); with `atFrame` not negative the effect starts there. False
    // without an owner node. A node moved since the last call moves the
    // effect with it, start and end alike.
    bool ApplyKeys(int32_t atFrame = -1);
    // The display list index a frame and field draws (the mirrored index of
    // a reversed effect that reverses by its frames); -1 without a node.
    int32_t ListIndexFor(int32_t frame, int32_t field) const;
    // Progress 0..1 of a field index: the node's EffectPct at relative
    // frame (index - start index) / 2, field code 2 for an even index and
    // 1 for an odd one.
    double GetPercent(int32_t startFieldIndex, int32_t fieldIndex) const;
    // Any animated attribute of the owner's node at a field index, as GetPercent reads EffectPct.
    double GetFieldAttribute(int32_t startFieldIndex, int32_t fieldIndex, int32_t attribute) const;
    // Prepares every field of the node's range now (with a current
    // context); false when there is no picture to prepare from.
    bool Build();
    bool IsDirty() const { return m_dirty; }
    size_t GetPreparedCount() const { return m_lists.size(); }
    bool InvertsPercent() const { return m_invertPercent; }
    virtual bool CanReverseByFrames() const { return false; }

    // The effect takes a copy of `params` (a record of its own kind, as a
    // dialog edited it) and prepares its fields again; a record of another
    // kind is ignored.
    void ReplaceParams(const CEffectParams2D& params);
    CEffectParams2D& Params() { return *m_params; }
    const CEffectParams2D& Params() const { return *m_params; }
    int32_t GetLength() const { return m_params->m_nEndFrame - m_params->m_nStartFrame; }

    // ---- Configuration (ImageEffectConfiguration.cpp) ----
    // A modal settings dialog holds the effect in its configuring state
    // (only an effect with an owner enters it); while configuring, Refresh
    // prepares nothing and the dialog may move the canvas view.
    void SetConfiguring(bool on);
    bool IsConfiguring() const { return m_configuring; }
    // Moves the canvas view (IEffectCanvasView) to a frame; true when the
    // effect is configuring with an owner, else false and nothing moves.
    bool ShowFrame(int32_t frame);
    // Shows the effect at `value` (0..1) while configuring: nothing when the
    // value is the one shown last and `force` is false; otherwise the value
    // is kept and, with a canvas view and an owner node, the view moves to
    // the node's start + `frameOffset` (when `moveFrame`) and is repainted.
    // False when nothing was shown.
    bool PreviewFrame(int32_t frameOffset, double value, bool force, bool moveFrame);
    double GetPreviewValue() const { return m_previewValue; }

protected:
    // What a kind prepares a field from.
    struct ImageInfo
    {
        uint32_t texture = 0;
        double width = 0.0;
        double height = 0.0;
        double texS = 0.0;
        double texT = 0.0;
    };
    CImageEffect(int32_t kind, std::unique_ptr<CEffectParams2D> params, bool invertPercent);
    // Draws one field at progress p into the list being compiled.
    virtual void BuildField(int32_t fieldIndex, double p, const ImageInfo& info) = 0;
    // The kinds that look back at earlier fields (Page Wipe) are told where
    // a build starts and in which order it walks the fields.
    virtual void BeginBuild(int32_t firstIndex, int32_t lastIndex) { (void)firstIndex, (void)lastIndex; }
    virtual bool BuildsDownwards() const { return false; }
    virtual void EndBuild() {}
    // The kinds that lay the picture out once per build (pieces, fragments,
    // grids) do it here, before the first field; false prepares nothing and
    // leaves the effect stale.
    virtual bool PrepareLayout(const ImageInfo& info, int32_t firstIndex, int32_t lastIndex)
    {
        (void)info, (void)firstIndex, (void)lastIndex;
        return true;
    }
    C2DObjectPrimitive* GetImage() const;

private:
    bool GetImageInfo(ImageInfo* info) const;
    void DeleteLists();
    uint32_t ListAt(int32_t index) const;

    int32_t m_kind;
    std::unique_ptr<CEffectParams2D> m_params;
    bool m_invertPercent;
    CPrimitive* m_owner = nullptr; // not owned: the image owns the effect
    std::map<int32_t, uint32_t> m_lists; // display list per field index
    bool m_dirty = true;
    int32_t m_lastNodeStart = -1;
    int32_t m_reserved = 0;
    bool m_drawFailureLogged = false;
    bool m_configuring = false;
    double m_previewValue = 0.0; // the value PreviewFrame showed last
};

} // namespace orvia
