#pragma once

// CLightPrimitive: the base of the scene lights (render-pass category 8).
// A light sets up one OpenGL light, or the global ambient term, from its
// node's animation for the frame being drawn, and draws a small symbol in
// editing views. A scene has eight light slots: 0 the global light, 1..7
// the other lights; a light's slot is its light number.
//
// The light's colour is the node's animated RGBADiffuse (12), a packed
// 0x00BBGGRR word; a spot light's cut-off is Focus (13) and its exponent
// Shine (14). `Colors`[0] is the default of the colour key; indexes 1 and 2
// serve the lights page and are not drawn; while colours are linked,
// indexes 0 and 2 are set together.
//
// GL lights: a light in a scene uses the GL light the scene hands out for
// its index (light number − 1), in the order the indexes first ask within
// a light pass; a light without a scene uses GL_LIGHT0 + number − 1.
//
// Stored record (after the base primitive's record), int32 each: version
// (1), kind, light number, on, visible, linked colours. The colours are not
// stored (they live in the colour keys). A light number outside 0..7, a
// number that does not fit the light (0 is the global light's alone) or a
// kind outside 0..3 is refused with the archive's badSchema exception.
//
// Threads: set up and drawn on the thread that renders the scene, under the
// scene lock; the editor and the importers change it on the user-interface
// thread.

#include "scene/ports/LightRole.h"
#include "scene/primitive/Primitive.h"

#include <array>
#include <cstdint>

class CAnimationState;

namespace orvia {
class RotationList;
}

class CLightPrimitive : public CPrimitive, public orvia::ILightRole
{
public:
    enum Kind : int32_t { kGlobal = 0, kDirectional = 1, kPositional = 2, kSpot = 3 };
    static constexpr int32_t kRecordVersion = 1;
    static constexpr uint32_t kWhite = 0xFFFFFF;
    static constexpr uint32_t kGlobalGrey = 0x808080;

    // A packed 0x00BBGGRR colour as red, green, blue in 0..1 and alpha 0.4.
    static std::array<float, 4> ColorToRGBA(uint32_t color);
    // The state's RGBADiffuse as a packed colour (the double truncated).
    static uint32_t StateColor(const CAnimationState& state);

    int32_t GetLightKind() const override { return m_lightKind; }
    int32_t GetLightNumber() const { return m_lightNumber; }
    bool IsValid() const { return m_valid; }
    bool IsOn() const { return m_on; }
    void SetOn(bool on) { m_on = on; }
    bool GetLinkColors() const { return m_linkColors; }
    void SetLinkColors(bool link) { m_linkColors = link; }
    uint32_t GetColor(int index) const;
    // Colors[index] = color; while linked, 0 also sets 2 and 2 also sets 0.
    void SetColor(uint32_t color, int index);
    // The GL light this light uses.
    uint32_t GetGLLight() const;

    // ---- the light pass ----
    using CPrimitive::Enable;
    // Sets the light up for the state; a null state does nothing.
    virtual void Enable(CAnimationState* state) = 0;
    void EnableWithState(CAnimationState* state) override { Enable(state); }
    // After the scene's render: every light but the one on GL_LIGHT0 goes
    // off (the scene does the same for the lights of its slots).
    void PostRender();
    // The light's colour from the state: diffuse and specular the colour,
    // ambient black, the light enabled. The first attached effect that
    // drives the light's colour (orvia::ILightColorSource with its flag
    // set) is updated and gives the colour instead.
    virtual void ApplyColor(uint32_t glLight, CAnimationState* state);
    // An effect's red, green and blue (0..1) as a packed 0x00BBGGRR colour.
    static uint32_t PackEffectColor(const float rgb[3]);
    // Ambient, diffuse and specular black, the light disabled.
    virtual void ClearLight(uint32_t glLight);
    // The editor symbol; drawn by the base draw through OnRender.
    virtual void DrawSymbol(CAnimationState* state);

    // ---- keys ----
    // The colour key (Colors[0]) at the node's start frame unless `skip`;
    // false without a node. Kinds add their position and rotation keys.
    virtual bool SetDefaultLightKeys(bool skip, int32_t frame);
    // On, visible, linked; Colors[0] (and [2]) grey for the global light
    // (type 7), white otherwise.
    void ResetColors(int32_t typeId);
    // (-1: the node's start frame.)
    void SetDefaultPositionKeys(int32_t frame);
    void SetDefaultRotationKeys(int32_t frame);
    // Translation (mask bits 0..2) and scale (bits 8..10) of the node's
    // state at (frame, field); nothing without a node, a parent or a state.
    void TransformParts(int32_t frame, int32_t field, uint32_t mask);

    // ---- CPrimitive ----
    void Serialize(CArchive& ar) override;
    bool AddDefaultKeysTo(CTransformation* transformation) override;
    void OnRender(CAnimationState* state) override { DrawSymbol(state); }
    void SetVisible(bool visible, int32_t flags) override;
    bool IsVisible() override { return m_visible; }

    // ---- ILightRole ----
    int32_t GetLightIndex() const override { return m_lightNumber; }
    void SetDetached(bool detached) override { m_uncounted = detached; }
    bool IsDetached() const override { return m_uncounted; }
    void Reenable() override;

protected:
    CLightPrimitive();
    // The kind constructors: number, kind and type; on, visible, linked,
    // Colors[0] and [2] white, valid.
    CLightPrimitive(int32_t number, CNode* node, int32_t kind, int32_t typeId);
    // The conversion constructors: number, flags and colours of `from`.
    CLightPrimitive(const CLightPrimitive& from, int32_t kind, int32_t typeId);
    void SetValid(bool valid) { m_valid = valid; }
    void SetLightKind(int32_t kind) { m_lightKind = kind; }
    void SetSymbolBox();
    // The light's position: the translation of its node's transform at
    // (frame, field), computed under a pushed identity matrix.
    void LightPosition(CAnimationState* state, int32_t frame, int32_t field, float position[4]);
    // The spot set-up shared by spot lights and the imported lights:
    // position, colour, exponent, cut-off and the direction (0, 0, −1)
    // turned by the node's rotation (the imported axis turns first).
    void EnableSpot(CAnimationState* state, const orvia::RotationList* turns);
    bool UsesQuaternions() const;
    static void KeyAt(CNode* node, int32_t attribute, int32_t frame, double value);

private:
    bool KeyColor(bool skip);
    // The colour of the first attached effect that drives it, updated
    // first; false (colour untouched) when no effect does.
    bool ColorFromEffects(uint32_t* color);

    int32_t m_lightKind = kGlobal;
    int32_t m_lightNumber = 0;
    bool m_on = true;
    bool m_visible = true;
    bool m_linkColors = true;
    std::array<uint32_t, 3> m_colors{0, 0, 0};
    bool m_valid = false;
    bool m_uncounted = false;
};
