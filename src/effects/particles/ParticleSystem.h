#pragma once

// CParticleSystem (kind 2): attached to a primitive, it emits up to a few
// thousand small textured quads from the bottom edge of the primitive's
// extents, moves them frame by frame with a random spread of speeds, a
// drag and an external force, fades them as they age and draws them
// additively blended over the scene (the post-scene pass). Its parameters
// follow its own key records (ParticleKey), mirrored as "AoE" keys on the
// owner node. Particles live in eye space: each is placed where the object
// is when it is born and then moves on its own, so a moving object leaves
// a trail.
//
// The spread of speeds, lives and birth points comes from a generator of
// the system's own (the classic 15-bit stream), seeded when the system is
// made (IEffectRandomSeed: the program's clock), so that two systems or two
// drawing threads never share one sequence and a test can replay one.
//
// With auto-adjust set the system drives the colour of the light it is
// attached to (orvia::ILightColorSource).
//
// Threads: the settings dialog writes the parameters on the user-interface
// thread; the drawing thread reads them at its next frame. The buffers and
// the picture are rebuilt (a new count, a new source, a load) only under
// the buffers' lock, which the drawing thread holds for its whole pass, so
// a playing output never steps or draws buffers being replaced.

#include "effects/ObjectEffect.h"
#include "effects/particles/ParticleKey.h"
#include "effects/particles/ParticleSettings.h"
#include "gl/math/LcgRandom.h"
#include "models3d/ports/LightColorSource.h"

#include <array>
#include <mutex>
#include <cstdint>
#include <memory>
#include <vector>

class CAnimationState;

class CParticleSystem : public CObjectEffect, public orvia::ILightColorSource
{
public:
    static constexpr uint32_t kStoredVersion = 2;
    static constexpr int32_t kTextureSize = 256;
    // The image resource of the built-in picture ("resource" as the source).
    static constexpr uint32_t kBuiltInImage = 443;
    static inline const QString kBuiltInSource = QStringLiteral("resource");
    // The most particles a system makes: the settings dialog offers 5000;
    // a stored count above this is refused like a count below 1 (the old
    // buffers stay and nothing more is drawn).
    static constexpr int32_t kMaxCount = 100000;
    // A particle is dead below this life.
    static constexpr float kDeadLife = 0.05f;

    // The simulation state of one particle.
    struct Particle
    {
        float life = 0.0f; // alpha: 1.0 new, dead below kDeadLife
        float decay = 0.0f;
        float x = 0.0f, y = 0.0f, z = 0.0f;
        float vx = 0.0f, vy = 0.0f, vz = 0.0f;
        float spare = 0.0f;
    };
    static_assert(sizeof(Particle) == 36, "nine floats a particle");

    // Per-particle sizes of the four buffers, in bytes.
    static constexpr size_t kParticleBytes = sizeof(Particle);
    static constexpr size_t kPositionBytes = 12 * sizeof(float);
    static constexpr size_t kTexCoordBytes = 8 * sizeof(float);
    static constexpr size_t kColourBytes = 16 * sizeof(float);

    // With null settings the defaults apply.
    CParticleSystem(CPrimitive* owner, const orvia::effects::ParticleSettings* settings);
    ~CParticleSystem() override;

    void PreRender(int32_t frame, int32_t field) override;
    void PostRenderScene() override { DrawEffect(); }
    void DrawEffect() override;
    void Serialize(CArchive& ar) override;
    void OnKeyFramesChanged(int32_t prune) override;
    int32_t GetNextKeyFrame() const override;
    int32_t GetPrevKeyFrame() const override;

    // ---- orvia::ILightColorSource ----
    bool DrivesLightColor() const override { return m_bAutoAdjust; }
    void UpdateLightColor() override { InterpolateKeys(); }
    void GetLightColor(float rgb[3]) const override;

    // Rebuilds the particles (all unborn); unless `keepBuffers` the picture
    // is read again and the buffers are made for the count. False, with
    // the old buffers kept, for a count below 1 or a picture that cannot
    // be read (or above kMaxCount).
    bool ResetParticles(bool keepBuffers);
    // Reads the particle picture of `source` (empty: the procedural dot;
    // "resource": the built-in picture; else an image file) and uploads it
    // when a GL context can be had, else at the next draw. False when the
    // picture cannot be read (the previous one stays).
    bool LoadTexture(const QString& source);
    // The parameters at the owner's current frame, from the key records.
    void InterpolateKeys();
    // Keys one parameter (or all) at the owner's current frame.
    void SetKey(int32_t param);
    // One step of every particle in the state (the target's animation state).
    void Simulate(CAnimationState* state);
    // Gives `other` this system's key records and settings (not the force,
    // the regenerate flag or the texture source).
    void CopyTo(CParticleSystem& other) const;
    // The generator's seed (tests replay a sequence with it).
    void SeedRandom(uint32_t seed) { m_random.Seed(seed); }

    // ---- parameters ----
    int32_t GetCount() const { return m_nCount; }
    void SetCount(int32_t count) { m_nCount = count; }
    float GetSize() const { return m_fSize; }
    void SetSize(float size) { m_fSize = size; }
    std::array<float, 3> GetColour() const { return m_colour; }
    void SetColour(float red, float green, float blue) { m_colour = {red, green, blue}; }
    float GetEmitterWidth() const { return m_fEmitterWidth; }
    void SetEmitterWidth(float width) { m_fEmitterWidth = width; }
    float GetEmitterHeight() const { return m_fEmitterHeight; }
    void SetEmitterHeight(float height) { m_fEmitterHeight = height; }
    std::array<float, 3> GetSpeed() const { return m_speed; }
    void SetSpeed(float x, float y, float z) { m_speed = {x, y, z}; }
    std::array<float, 3> GetOffset() const { return m_offset; }
    void SetOffset(float x, float y, float z) { m_offset = {x, y, z}; }
    std::array<bool, 3> GetSigned() const { return m_signed; }
    void SetSigned(bool x, bool y, bool z) { m_signed = {x, y, z}; }
    bool GetAutoAdjust() const { return m_bAutoAdjust; }
    void SetAutoAdjust(bool on) { m_bAutoAdjust = on; }
    int32_t GetPreset() const { return m_nPreset; }
    void SetPreset(int32_t preset) { m_nPreset = preset; }
    float GetDecay() const { return m_fDecay; }
    void SetDecay(float decay) { m_fDecay = decay; }
    std::array<float, 3> GetForce() const { return m_force; }
    void SetForce(float x, float y, float z) { m_force = {x, y, z}; }
    bool GetRegenerate() const { return m_bRegenerate; }
    void SetRegenerate(bool on) { m_bRegenerate = on; }
    const QString& GetTextureSource() const { return m_strTextureSource; }
    void SetTextureSource(const QString& source) { m_strTextureSource = source; }
    bool GetDrawObjectFlag() const { return m_bDrawObject; }
    void SetDrawObjectFlag(bool draw) { m_bDrawObject = draw; }
    int32_t GetCurrentKeyFrame() const { return m_nCurrentKeyFrame; }
    const orvia::effects::KeyRecords<orvia::effects::ParticleKey>& GetKeys() const { return m_keys; }

    // ---- state ----
    const std::vector<Particle>& GetParticles() const { return m_particles; }
    const std::vector<float>& GetPositions() const { return m_positions; }
    const std::vector<float>& GetTexCoords() const { return m_texCoords; }
    const std::vector<float>& GetColours() const { return m_colours; }
    // The picture waiting for (or last given to) the GL texture: 256 x 256,
    // four bytes a pixel.
    const std::vector<uint8_t>& GetPicture() const { return m_picture; }
    GLuint GetTexture() const { return m_texture; }
    bool IsResetPending() const { return m_bResetPending; }
    // Particles drawn by the last draw, and where in the buffers they began.
    int32_t GetDrawnCount() const { return m_drawnCount; }
    int32_t GetDrawnFirst() const { return m_drawnFirst; }

private:
    // A bare system that a load reads into before anything is kept: no
    // buffers, no picture, no seed taken.
    struct LoadCopyTag
    {
    };
    explicit CParticleSystem(LoadCopyTag);
    void ApplySettings(const orvia::effects::ParticleSettings& settings);
    void SetQuad(size_t index, float x, float y, float z);
    void SetQuadAlpha(size_t index, float alpha);
    void Bear(Particle& particle, size_t index, const double* modelView, const std::array<float, 6>& box,
              const std::array<float, 3>& colour);
    bool UploadTexture();
    void ReleaseTexture();
    bool ShouldStep(CAnimationState* state) const;
    void DrawParticles();
    void ReadKeys(CArchive& ar, uint32_t version);

    // Buffers, one entry per particle (positions 12, texture coordinates
    // 8, colours 16 floats a particle).
    std::vector<float> m_positions;
    std::vector<float> m_texCoords;
    std::vector<float> m_colours;
    std::vector<Particle> m_particles;

    float m_fSize = 0.03f;
    int32_t m_nCount = 500;
    std::array<float, 3> m_colour{1.0f, 0.5f, 0.2f};
    float m_fEmitterWidth = 0.0f;
    float m_fEmitterHeight = 0.0f;
    std::array<float, 3> m_speed{0.3f, 3.9f, 0.7f};
    std::array<float, 3> m_offset{0.0f, 0.0f, 0.0f};
    std::array<bool, 3> m_signed{true, false, true};
    bool m_bAutoAdjust = false;
    int32_t m_nPreset = orvia::effects::kPresetFire;
    float m_fDecay = 0.005f;
    std::array<float, 3> m_force{0.0f, 0.0f, 0.0f};
    bool m_bRegenerate = true;
    QString m_strTextureSource;

    GLuint m_texture = 0;
    std::vector<uint8_t> m_picture;
    bool m_pictureUploaded = false;
    orvia::effects::KeyRecords<orvia::effects::ParticleKey> m_keys;
    bool m_bResetPending = false;
    int32_t m_nCurrentKeyFrame = 0;
    int32_t m_nLastFrame = -1;
    int32_t m_drawnCount = 0;
    int32_t m_drawnFirst = 0;
    CLcgRandom m_random;
    // Guards the four buffers, the picture and the texture between the
    // thread that rebuilds them and the drawing thread (held for a whole
    // pass; the pass rebuilds in place, hence recursive).
    std::recursive_mutex m_buffersLock;
};
