#include "effects/cuts/CutEffectParams.h"

#include "effects/cuts/CutHingeParams.h"
#include "effects/cuts/CutPageTurnParams.h"
#include "effects/cuts/CutPushParams.h"
#include "effects/cuts/CutWipeParams.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveBytes.h"
#include "platform/archive/ArchiveException.h"
#include "platform/registry/RegKey.h"

#include <cstdlib>

namespace orvia {

namespace {

const QString kDissolve = QStringLiteral("Dissolve");
const QString kStatic = QStringLiteral("Static");
const QString kPush = QStringLiteral("Push");
const QString kWipe = QStringLiteral("Wipe");
const QString kHinge = QStringLiteral("Hinge");
const QString kPageTurn = QStringLiteral("Page Turn");

// The header of a named record: the primary flag above bit 16, then 1.
constexpr uint32_t kNamedHeaderTag = 1;
constexpr int kPrimaryShift = 16;

int32_t InRangeOr(int32_t value, int32_t low, int32_t high, int32_t replacement)
{
    return value < low || value > high ? replacement : value;
}

} // namespace

bool CCutEffectParams::IsKindName(const QString& name)
{
    return name == kDissolve || name == kStatic || name == kPush || name == kWipe || name == kHinge ||
           name == kPageTurn;
}

std::unique_ptr<CCutEffectParams> CCutEffectParams::CreateParams(const QString& name)
{
    if (name == kDissolve || name == kStatic)
        return std::make_unique<CCutEffectParams>(name);
    if (name == kPush)
        return std::make_unique<CCutPushParams>();
    if (name == kWipe)
        return std::make_unique<CCutWipeParams>();
    if (name == kHinge)
        return std::make_unique<CCutHingeParams>();
    if (name == kPageTurn)
        return std::make_unique<CCutPageTurnParams>();
    return nullptr;
}

CCutEffectParams::CCutEffectParams(QString kind) : m_kind(std::move(kind)) {}

CCutEffectParams::~CCutEffectParams() = default;

std::unique_ptr<CCutEffectParams> CCutEffectParams::Clone() const
{
    return std::make_unique<CCutEffectParams>(*this);
}

void CCutEffectParams::CopyFrom(const CCutEffectParams& source)
{
    m_nFrames = source.m_nFrames;
    m_bPrimary = source.m_bPrimary;
    m_nInterp = source.m_nInterp;
    m_nEaseLength = source.m_nEaseLength;
    m_nWidth = source.m_nWidth;
    m_nHeight = source.m_nHeight;
}

int32_t CCutEffectParams::GetFrames() const
{
    return std::abs(m_nFrames) < kLongestFrames ? m_nFrames : kDefaultFrames;
}

void CCutEffectParams::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_nFrames << m_nWidth << m_nHeight << m_nInterp << m_nEaseLength;
    } else {
        int32_t version = 0;
        ar >> version >> m_nFrames >> m_nWidth >> m_nHeight;
        if (version >= 2) {
            int32_t interp = 0;
            int32_t ease = 0;
            ar >> interp >> ease;
            // The codes and lengths the registry accepts; others are no ease.
            m_nInterp = InRangeOr(interp, 0, kHighestInterp, 0);
            m_nEaseLength = InRangeOr(ease, 0, kLongestEase, 0);
        }
    }
    SerializeOwn(ar);
}

bool CCutEffectParams::ReadDword(const RegKey& key, const QString& format, const QString& suffix, int32_t* value)
{
    const CRegistryStore::Value* stored = key.FindValue(format.arg(suffix));
    if (!stored || stored->type != CRegistryStore::ValueType::Dword)
        return false;
    *value = static_cast<int32_t>(static_cast<uint32_t>(stored->number));
    return true;
}

void CCutEffectParams::WriteDword(RegKey& key, const QString& format, const QString& suffix, int32_t value)
{
    key.SetValue(format.arg(suffix), CRegistryStore::Value::FromDword(static_cast<uint32_t>(value)));
}

void CCutEffectParams::LoadSettings(const RegKey& key, const QString& suffix)
{
    int32_t value = 0;
    if (ReadDword(key, QStringLiteral("FRAMES %1"), suffix, &value))
        m_nFrames = InRangeOr(value, 0, kLongestFrames, kDefaultFrames);
    // Read into a zeroed word: an absent value is false.
    int32_t primary = 0;
    ReadDword(key, QStringLiteral("PRIMARY %1"), suffix, &primary);
    m_bPrimary = primary != 0;
    if (ReadDword(key, QStringLiteral("INTERP %1"), suffix, &value))
        m_nInterp = InRangeOr(value, 0, kHighestInterp, 0);
    if (ReadDword(key, QStringLiteral("EASELENGTH %1"), suffix, &value))
        m_nEaseLength = InRangeOr(value, 0, kLongestEase, 0);
}

void CCutEffectParams::StoreSettings(RegKey& key, const QString& suffix) const
{
    WriteDword(key, QStringLiteral("FRAMES %1"), suffix, m_nFrames);
    WriteDword(key, QStringLiteral("PRIMARY %1"), suffix, m_bPrimary ? 1 : 0);
    WriteDword(key, QStringLiteral("INTERP %1"), suffix, m_nInterp);
    WriteDword(key, QStringLiteral("EASELENGTH %1"), suffix, m_nEaseLength);
}

std::unique_ptr<CCutEffectParams> LoadNamedCutEffect(CArchive& ar, QString* name)
{
    uint32_t header = 0;
    QString kind;
    ar >> header >> kind;
    std::unique_ptr<CCutEffectParams> params = CCutEffectParams::CreateParams(kind);
    if (!params)
        ThrowArchiveException(ar, CArchiveException::badIndex);
    params->m_bPrimary = (header >> kPrimaryShift) == 1;
    params->Serialize(ar);
    if (name)
        *name = kind;
    return params;
}

void StoreNamedCutEffect(CArchive& ar, const CCutEffectParams& params)
{
    const uint32_t header = (static_cast<uint32_t>(params.m_bPrimary ? 1 : 0) << kPrimaryShift) | kNamedHeaderTag;
    ar << header << params.GetKind();
    params.Clone()->Serialize(ar);
}

} // namespace orvia
