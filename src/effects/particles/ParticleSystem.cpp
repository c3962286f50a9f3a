#include "effects/particles/ParticleSystem.h"

#include "effects/particles/ParticlePicture.h"
#include "effects/ports/EffectRandomSeed.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <cstring>

using orvia::effects::kUnsetComponent;
using orvia::effects::ParticleKey;

namespace {

constexpr std::array<float, 4> kParticleBirthColour{1.0f, 0.5f, 0.2f, 1.0f};
constexpr uint32_t kParticleVersionWithoutForce = 1;

QString ParticlePresetName(int32_t preset)
{
    using namespace orvia::effects;
    switch (preset) {
    case kPresetFire: return QStringLiteral("Fire");
    case kPresetFrost: return QStringLiteral("Frost");
    case kPresetSmoke: return QStringLiteral("Smoke");
    case kPresetGlitter: return QStringLiteral("Glitter");
    case kPresetMagicTrail: return QStringLiteral("Magic Trail");
    case kPresetSnow: return QStringLiteral("Snow");
    case kPresetPixieDust: return QStringLiteral("Pixie Dust");
    case kPresetBurst: return QStringLiteral("Burst");
    default: return QString();
    }
}

uint32_t ParticleSeed()
{
    orvia::IEffectRandomSeed* seed = orvia::Service<orvia::IEffectRandomSeed>();
    // Without a seed service: the C library generator's state before its
    // first seeding.
    constexpr uint32_t kUnseeded = 1u;
    return seed ? seed->NextSeed() : kUnseeded;
}

void ReadParticleFlag(CArchive& ar, bool& flag)
{
    flag = orvia::archive::ReadDwordFlagIsOne(ar);
}

} // namespace

CParticleSystem::CParticleSystem(CPrimitive* owner, const orvia::effects::ParticleSettings* settings)
    : CObjectEffect(owner), m_random(ParticleSeed())
{
    m_nType = orvia::effects::kParticleSystem;
    m_strName = ParticlePresetName(orvia::effects::kPresetFire);
    m_nStartFrame = -1;
    m_dwPassFlags = orvia::effects::kPassPostScene;
    if (settings) {
        ApplySettings(*settings);
    }
    ResetParticles(false);
}

CParticleSystem::CParticleSystem(LoadCopyTag) : CObjectEffect(nullptr)
{
    m_nType = orvia::effects::kParticleSystem;
}

CParticleSystem::~CParticleSystem()
{
    ReleaseTexture();
    orvia::effects::RemoveAoEKeys(GetOwnerNode(), m_keys);
    m_keys.clear();
    if (m_pOwner) {
        m_pOwner->SetDrawObject(true);
    }
    m_pOwner = nullptr;
}

void CParticleSystem::ApplySettings(const orvia::effects::ParticleSettings& settings)
{
    m_fSize = settings.size;
    m_colour = {settings.red, settings.green, settings.blue};
    m_fDecay = settings.decay;
    m_fEmitterWidth = settings.emitterWidth;
    m_fEmitterHeight = settings.emitterHeight;
    m_speed = {settings.speedX, settings.speedY, settings.speedZ};
    m_nPreset = settings.preset;
    m_strTextureSource = settings.textureSource;
    m_nCount = settings.count;
    m_signed = {settings.signedX, settings.signedY, settings.signedZ};
    m_bDrawObject = settings.drawObject;
    m_bRegenerate = settings.regenerate;
    m_force = {settings.forceX, settings.forceY, settings.forceZ};
}

void CParticleSystem::SetQuad(size_t index, float x, float y, float z)
{
    float* p = m_positions.data() + index * 12;
    const float s = m_fSize;
    const float corners[4][2] = {{x - s, y + s}, {x - s, y - s}, {x + s, y - s}, {x + s, y + s}};
    for (const auto& corner : corners) {
        *p++ = corner[0];
        *p++ = corner[1];
        *p++ = z;
    }
}

void CParticleSystem::SetQuadAlpha(size_t index, float alpha)
{
    float* c = m_colours.data() + index * 16;
    for (int vertex = 0; vertex < 4; ++vertex) {
        c[vertex * 4 + 3] = alpha;
    }
}

bool CParticleSystem::ResetParticles(bool keepBuffers)
{
    const std::lock_guard<std::recursive_mutex> locked(m_buffersLock);
    if (m_nCount < 1 || m_nCount > kMaxCount) {
        return false;
    }
    if (!keepBuffers) {
        if (!LoadTexture(m_strTextureSource)) {
            return false;
        }
        const auto count = static_cast<size_t>(m_nCount);
        m_particles.assign(count, Particle{});
        m_positions.assign(count * 12, 0.0f);
        m_texCoords.assign(count * 8, 0.0f);
        m_colours.assign(count * 16, 0.0f);
    }
    static constexpr float kQuadTexCoords[8] = {0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f};
    for (size_t index = 0; index < m_particles.size(); ++index) {
        m_particles[index] = Particle{};
        SetQuad(index, 0.0f, 0.0f, 0.0f);
        std::memcpy(m_texCoords.data() + index * 8, kQuadTexCoords, sizeof kQuadTexCoords);
        for (int vertex = 0; vertex < 4; ++vertex) {
            std::memcpy(m_colours.data() + index * 16 + vertex * 4, kParticleBirthColour.data(),
                        sizeof(float) * 4);
        }
    }
    if (!keepBuffers) {
        const QString name = ParticlePresetName(m_nPreset);
        if (!name.isEmpty()) {
            m_strName = name;
        }
    }
    m_bResetPending = false;
    return true;
}

void CParticleSystem::GetLightColor(float rgb[3]) const
{
    rgb[0] = m_colour[0];
    rgb[1] = m_colour[1];
    rgb[2] = m_colour[2];
}

void CParticleSystem::InterpolateKeys()
{
    if (!m_pOwner || m_keys.empty()) {
        return;
    }
    const int32_t f = m_pOwner->GetCurrentFrame();
    CNode* node = GetOwnerNode();
    const int32_t start = node ? node->GetStartFrame() : 0;
    using orvia::effects::InterpolateRecords;
    auto lerp = [&](float ParticleKey::*field, float current) {
        return InterpolateRecords(m_keys, f, start, [field](const ParticleKey& k) { return k.*field; }, current);
    };
    m_fSize = lerp(&ParticleKey::size, m_fSize);
    m_colour[0] = lerp(&ParticleKey::red, m_colour[0]);
    m_colour[1] = lerp(&ParticleKey::green, m_colour[1]);
    m_colour[2] = lerp(&ParticleKey::blue, m_colour[2]);
    m_fEmitterWidth = lerp(&ParticleKey::emitterWidth, m_fEmitterWidth);
    m_fEmitterHeight = lerp(&ParticleKey::emitterHeight, m_fEmitterHeight);
    m_speed[0] = lerp(&ParticleKey::speedX, m_speed[0]);
    m_speed[1] = lerp(&ParticleKey::speedY, m_speed[1]);
    m_speed[2] = lerp(&ParticleKey::speedZ, m_speed[2]);
    m_offset[0] = lerp(&ParticleKey::offsetX, m_offset[0]);
    m_offset[1] = lerp(&ParticleKey::offsetY, m_offset[1]);
    m_offset[2] = lerp(&ParticleKey::offsetZ, m_offset[2]);
    m_force[0] = lerp(&ParticleKey::forceX, m_force[0]);
    m_force[1] = lerp(&ParticleKey::forceY, m_force[1]);
    m_force[2] = lerp(&ParticleKey::forceZ, m_force[2]);
    // The regenerate flag and the key in force: the last record at or
    // before the frame, else the first.
    const ParticleKey* inForce = m_keys.begin()->second.get();
    for (const auto& [frame, key] : m_keys) {
        if (frame > f) {
            break;
        }
        inForce = key.get();
    }
    m_bRegenerate = inForce->regenerate != 0;
    m_nCurrentKeyFrame = inForce->frame;
}

void CParticleSystem::SetKey(int32_t param)
{
    using namespace orvia::effects;
    CNode* node = GetOwnerNode();
    if (!node) {
        return;
    }
    const int32_t f = m_pOwner->GetCurrentFrame();
    m_nStartFrame = std::min(m_nStartFrame, f);
    std::unique_ptr<ParticleKey>& slot = m_keys[f];
    if (!slot) {
        slot = std::make_unique<ParticleKey>();
        for (float* field : {&slot->size, &slot->red, &slot->green, &slot->blue, &slot->emitterWidth,
                             &slot->emitterHeight, &slot->speedX, &slot->speedY, &slot->speedZ, &slot->offsetX,
                             &slot->offsetY, &slot->offsetZ, &slot->forceX, &slot->forceY, &slot->forceZ}) {
            *field = kUnsetComponent;
        }
        slot->regenerate = m_bRegenerate ? 1 : 0;
    }
    ParticleKey& key = *slot;
    const bool all = param < kParticleSize || param > kParticleForceZ;
    auto wanted = [&](int32_t p) { return all || param == p; };
    if (wanted(kParticleSize)) key.size = m_fSize;
    if (wanted(kParticleColour)) {
        key.red = m_colour[0];
        key.green = m_colour[1];
        key.blue = m_colour[2];
    }
    if (wanted(kParticleEmitterWidth)) key.emitterWidth = m_fEmitterWidth;
    if (wanted(kParticleEmitterHeight)) key.emitterHeight = m_fEmitterHeight;
    if (wanted(kParticleSpeedX)) key.speedX = m_speed[0];
    if (wanted(kParticleSpeedY)) key.speedY = m_speed[1];
    if (wanted(kParticleSpeedZ)) key.speedZ = m_speed[2];
    if (wanted(kParticleOffsetX)) key.offsetX = m_offset[0];
    if (wanted(kParticleOffsetY)) key.offsetY = m_offset[1];
    if (wanted(kParticleOffsetZ)) key.offsetZ = m_offset[2];
    if (wanted(kParticleRegenerate)) key.regenerate = m_bRegenerate ? 1 : 0;
    if (wanted(kParticleForceX)) key.forceX = m_force[0];
    if (wanted(kParticleForceY)) key.forceY = m_force[1];
    if (wanted(kParticleForceZ)) key.forceZ = m_force[2];
    key.frame = f;
    // The AoE key re-keys the records (OnKeyFramesChanged), which gives a
    // new system its start frame.
    node->SetKeyFrame(orvia::attr::AoE, f, GetIndex(), kAoEKeyInterpolation, kAoEKeyFlags, nullptr, false);
}

void CParticleSystem::OnKeyFramesChanged(int32_t prune)
{
    orvia::effects::FollowAoEKeys(GetOwnerNode(), GetIndex(), m_keys, m_nStartFrame, prune != 0);
}

int32_t CParticleSystem::GetNextKeyFrame() const
{
    return m_pOwner ? orvia::effects::NextRecordFrame(m_keys, m_pOwner->GetCurrentFrame()) : -1;
}

int32_t CParticleSystem::GetPrevKeyFrame() const
{
    return m_pOwner ? orvia::effects::PrevRecordFrame(m_keys, m_pOwner->GetCurrentFrame()) : -1;
}

void CParticleSystem::CopyTo(CParticleSystem& other) const
{
    for (const auto& [frame, key] : m_keys) {
        auto copy = std::make_unique<ParticleKey>();
        copy->size = key->size;
        copy->red = key->red;
        copy->green = key->green;
        copy->blue = key->blue;
        copy->emitterWidth = key->emitterWidth;
        copy->emitterHeight = key->emitterHeight;
        copy->speedX = key->speedX;
        copy->speedY = key->speedY;
        copy->speedZ = key->speedZ;
        copy->offsetX = key->offsetX;
        copy->offsetY = key->offsetY;
        copy->offsetZ = key->offsetZ;
        copy->frame = frame;
        other.m_keys[frame] = std::move(copy);
    }
    other.m_fSize = m_fSize;
    other.m_nCount = m_nCount;
    other.m_colour = m_colour;
    other.m_fEmitterWidth = m_fEmitterWidth;
    other.m_fEmitterHeight = m_fEmitterHeight;
    other.m_speed = m_speed;
    other.m_offset = m_offset;
    other.m_signed = m_signed;
    other.m_nPreset = m_nPreset;
    other.m_bAutoAdjust = m_bAutoAdjust;
    other.m_fDecay = m_fDecay;
    other.m_bDrawObject = m_bDrawObject;
}

void CParticleSystem::Serialize(CArchive& ar)
{
    auto flag = [](bool on) { return static_cast<uint32_t>(on ? 1 : 0); };
    if (ar.IsStoring()) {
        ar << kStoredVersion << m_nCount << m_fSize << m_speed[0] << m_speed[1] << m_speed[2] << flag(m_signed[0])
           << flag(m_signed[1]) << flag(m_signed[2]) << m_offset[0] << m_offset[1] << m_offset[2] << m_nPreset
           << m_colour[0] << m_colour[1] << m_colour[2] << flag(m_bDrawObject) << m_fEmitterWidth
           << m_fEmitterHeight << m_fDecay << static_cast<int32_t>(m_keys.size());
        for (const auto& [frame, key] : m_keys) {
            ar << frame;
            ar.Write(key.get(), orvia::effects::kParticleKeyBytes);
        }
        ar << flag(m_bAutoAdjust) << m_nStartFrame << m_strTextureSource.toStdString() << m_force[0] << m_force[1] << m_force[2];
        return;
    }
    const uint32_t version = orvia::archive::ReadDword(ar);
    if (version > kStoredVersion) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    }
    // Everything is read into a copy first: a damaged record changes nothing.
    CParticleSystem read{LoadCopyTag{}};
    read.m_nCount = orvia::archive::ReadLong(ar);
    ar >> read.m_fSize >> read.m_speed[0] >> read.m_speed[1] >> read.m_speed[2];
    ReadParticleFlag(ar, read.m_signed[0]);
    ReadParticleFlag(ar, read.m_signed[1]);
    ReadParticleFlag(ar, read.m_signed[2]);
    ar >> read.m_offset[0] >> read.m_offset[1] >> read.m_offset[2];
    read.m_nPreset = orvia::archive::ReadLong(ar);
    ar >> read.m_colour[0] >> read.m_colour[1] >> read.m_colour[2];
    ReadParticleFlag(ar, read.m_bDrawObject);
    ar >> read.m_fEmitterWidth >> read.m_fEmitterHeight >> read.m_fDecay;
    read.ReadKeys(ar, version);
    ReadParticleFlag(ar, read.m_bAutoAdjust);
    read.m_nStartFrame = orvia::archive::ReadLong(ar);
    // The source is a byte string (a path) in the stored form.
    std::string source;
    ar >> source;
    read.m_strTextureSource = QString::fromStdString(source);
    if (version != kParticleVersionWithoutForce) {
        ar >> read.m_force[0] >> read.m_force[1] >> read.m_force[2];
    }
    m_nCount = read.m_nCount;
    m_fSize = read.m_fSize;
    m_speed = read.m_speed;
    m_signed = read.m_signed;
    m_offset = read.m_offset;
    m_nPreset = read.m_nPreset;
    m_colour = read.m_colour;
    m_bDrawObject = read.m_bDrawObject;
    m_fEmitterWidth = read.m_fEmitterWidth;
    m_fEmitterHeight = read.m_fEmitterHeight;
    m_fDecay = read.m_fDecay;
    m_bAutoAdjust = read.m_bAutoAdjust;
    m_nStartFrame = read.m_nStartFrame;
    m_strTextureSource = read.m_strTextureSource;
    m_force = read.m_force;
    for (auto& [frame, key] : read.m_keys) {
        std::unique_ptr<ParticleKey>& slot = m_keys[frame];
        if (!slot) {
            slot = std::make_unique<ParticleKey>();
        }
        // A version-1 record leaves the fields after it as they were.
        std::memcpy(slot.get(), key.get(),
                    version == kParticleVersionWithoutForce ? orvia::effects::kParticleKeyBytesVersion1
                                                            : orvia::effects::kParticleKeyBytes);
    }
    ResetParticles(false);
}

void CParticleSystem::ReadKeys(CArchive& ar, uint32_t version)
{
    const size_t recordBytes = version == kParticleVersionWithoutForce ? orvia::effects::kParticleKeyBytesVersion1
                                                                       : orvia::effects::kParticleKeyBytes;
    const int32_t count = orvia::archive::ReadLong(ar);
    if (count < 0 || static_cast<uint64_t>(count) * (sizeof(int32_t) + recordBytes) > ar.BytesLeft()) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    }
    for (int32_t index = 0; index < count; ++index) {
        const int32_t frame = orvia::archive::ReadLong(ar);
        std::unique_ptr<ParticleKey>& slot = m_keys[frame];
        if (!slot) {
            slot = std::make_unique<ParticleKey>();
        }
        orvia::archive::ReadExactly(ar, slot.get(), recordBytes);
    }
}
