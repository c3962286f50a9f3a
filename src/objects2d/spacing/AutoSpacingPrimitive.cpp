#include "objects2d/spacing/AutoSpacingPrimitive.h"

#include "objects2d/Objects2dLog.h"
#include "platform/archive/Archive.h"
#include "render/TexData.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "render/TextureFlags.h"
#include "render/TextureManager.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>

namespace {

std::unique_ptr<CPrimitive> MakeGroup(int32_t, int32_t)
{
    return std::make_unique<CAutoSpacingPrimitive>();
}

constexpr uint32_t kGroupFlag = 0x400;  // the base flag of auto-spacing groups
// The pool entry the group keeps of a bullet picture.
constexpr uint32_t kBulletTextureFlags = orvia::kTexExactSize;
constexpr int32_t kImageSource = 1;

// A bullet source naming a file (rather than a plug-in object).
bool IsFileSource(const QString& source)
{
    return source.contains(QLatin1Char('/')) || source.contains(QLatin1Char('\\'));
}

} // namespace

const char* const CAutoSpacingPrimitive::kDefaultEntryBaseName = "Bullet Item";

CAutoSpacingPrimitive::CAutoSpacingPrimitive() : CPrimitive(false), m_strEntryBaseName(QString::fromLatin1(kDefaultEntryBaseName))
{
    SetTypeId(orvia::ptype::AutoSpacingGroup);
    SetRenderPassMask(kRenderPassMask);
    SetFlagsWord(GetFlags() | kGroupFlag);
}

CAutoSpacingPrimitive::~CAutoSpacingPrimitive()
{
    ReleaseBulletTextures();
}

void CAutoSpacingPrimitive::UpdateBulletTexture(const QString& oldSource, const QString& newSource)
{
    if (oldSource.compare(newSource, Qt::CaseInsensitive) == 0)
        return;
    CTextureManager& pool = orvia::ServiceOrDefault<CTextureManager>();
    // Only references the group took are given back.
    const auto held = std::find_if(m_heldTextures.begin(), m_heldTextures.end(), [&](const QString& name) {
        return name.compare(oldSource, Qt::CaseInsensitive) == 0;
    });
    if (IsFileSource(oldSource) && held != m_heldTextures.end()) {
        pool.Release(*held, kBulletTextureFlags);
        m_heldTextures.erase(held);
    }
    if (IsFileSource(newSource)) {
        TexData record;
        if (pool.RetrieveTexture(&record, newSource, kBulletTextureFlags))
            m_heldTextures.push_back(newSource);
        AddTextureFileNameIfMissingW(newSource);
    }
}

void CAutoSpacingPrimitive::GetFileNamesW(QStringList& names)
{
    if ((GetFlags() & kGroupFlag) == 0)
        return;
    for (std::size_t part = 0; part < m_strBullet.size(); ++part) {
        if (m_nBulletKind[part] == kImageSource && !m_strBullet[part].isEmpty())
            names.append(m_strBullet[part] + QStringLiteral("<BGRA>"));
    }
}

void CAutoSpacingPrimitive::ReleaseBulletTextures()
{
    CTextureManager& pool = orvia::ServiceOrDefault<CTextureManager>();
    for (const QString& name : m_heldTextures)
        pool.Release(name, kBulletTextureFlags);
    m_heldTextures.clear();
}

void CAutoSpacingPrimitive::RegisterType()
{
    orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::AutoSpacingGroup, &MakeGroup);
}

QString CAutoSpacingPrimitive::GetTypeName() const
{
    return QStringLiteral("Auto Spacing Group");
}

// ---------------------------------------------------------------------------
// Settings

void CAutoSpacingPrimitive::SetVertical(bool vertical)
{
    if (vertical == m_bVertical)
        return;
    RestorePosition();
    if (vertical && m_nAlignment >= 0 && m_nAlignment <= 3)
        m_nAlignment += 4;
    else if (!vertical && m_nAlignment >= 4 && m_nAlignment <= 7)
        m_nAlignment -= 4;
    m_bVertical = vertical;
    (vertical ? m_dSavedY : m_dSavedX) = kNotSaved;
}

bool CAutoSpacingPrimitive::SetAlignment(int32_t alignment)
{
    if (alignment == m_nAlignment)
        return false;
    m_nAlignment = alignment;
    if (GetOwnerNode())
        UpdateLayout(nullptr);
    return true;
}

void CAutoSpacingPrimitive::SetDefaultSpacing(double spacing)
{
    m_dDefaultSpacing = spacing;
    ApplySpacing(spacing);
    if (!m_bVertical && spacing < m_dMinimumSpacing)
        m_dMinimumSpacing = spacing;
    if (m_bVertical && spacing > m_dMinimumSpacing)
        m_dMinimumSpacing = spacing;
}

void CAutoSpacingPrimitive::SetMinimumSpacing(double spacing)
{
    m_dMinimumSpacing = spacing;
    if (!m_bVertical && spacing > m_dDefaultSpacing)
        m_dDefaultSpacing = spacing;
    if (m_bVertical && spacing < m_dDefaultSpacing)
        m_dDefaultSpacing = spacing;
}

void CAutoSpacingPrimitive::SetRegionBounds(double left, double right, double top, double bottom)
{
    m_adRegionBounds = {left, right, top, bottom};
    m_strReferenceNode.clear();
    RememberArea();
}

uint32_t CAutoSpacingPrimitive::GetGroupFlags() const
{
    return (m_bMatchMinTextSize ? kMatchMinTextSize : 0u) | (m_bReverseOrder ? kReverseOrder : 0u)
        | (m_bAllowOverflow ? kAllowOverflow : 0u) | (m_bKeyFirstFrame ? kKeyFirstFrame : 0u);
}

void CAutoSpacingPrimitive::SetGroupFlags(uint32_t flags)
{
    m_bMatchMinTextSize = (flags & kMatchMinTextSize) != 0;
    m_bReverseOrder = (flags & kReverseOrder) != 0;
    m_bAllowOverflow = (flags & kAllowOverflow) != 0;
    m_bKeyFirstFrame = (flags & kKeyFirstFrame) != 0;
}

const QString& CAutoSpacingPrimitive::GetBulletSource(int32_t part) const
{
    static const QString kNone;
    return part >= 0 && part < 3 ? m_strBullet[static_cast<std::size_t>(part)] : kNone;
}

int32_t CAutoSpacingPrimitive::GetBulletKind(int32_t part) const
{
    return part >= 0 && part < 3 ? m_nBulletKind[static_cast<std::size_t>(part)] : 0;
}

void CAutoSpacingPrimitive::SetBulletSource(int32_t part, const QString& source, int32_t kind)
{
    if (part < 0 || part >= 3)
        return;
    m_strBullet[static_cast<std::size_t>(part)] = source;
    m_nBulletKind[static_cast<std::size_t>(part)] = kind;
}

void CAutoSpacingPrimitive::DragRegionHandle(double dx, double dy)
{
    auto [left, right, top, bottom] = m_adRegionBounds;
    switch (m_nDragHandle) {
    case 400: top -= dy; right += dx; break;
    case 401: top -= dy; break;
    case 402: top -= dy; left += dx; break;
    case 403: right += dx; break;
    case 404: bottom -= dy; right += dx; break;
    case 405: bottom -= dy; break;
    case 407: left += dx; break;
    default: bottom -= dy; left += dx; break;
    }
    SetRegionBounds(left, right, top, bottom);
    if (GetOwnerNode())
        UpdateLayout(nullptr);
}

std::array<double, 4> CAutoSpacingPrimitive::DefaultRegion(int32_t width, int32_t height)
{
    const double w = width;
    const double h = height;
    return {0.05 * w, w - 0.05 * w, 0.05 * h, h - 0.05 * h};
}

// ---------------------------------------------------------------------------
// Layout

int32_t CAutoSpacingPrimitive::UpdateLayout(orvia::ISpacingEntries& entries, const orvia::SpacingRect& area,
                                            double currentPosition, double* position)
{
    double& saved = m_bVertical ? m_dSavedY : m_dSavedX;
    if (saved == kNotSaved)
        saved = currentPosition;
    orvia::CSpacingLayout::Settings settings;
    settings.vertical = m_bVertical;
    settings.alignment = m_nAlignment;
    settings.defaultSpacing = m_dDefaultSpacing;
    settings.minimumSpacing = m_dMinimumSpacing;
    settings.allowOverflow = m_bAllowOverflow;
    CNode* node = GetOwnerNode();
    settings.name = node ? node->GetName() : std::string();
    double offset = currentPosition;
    const int32_t result = orvia::CSpacingLayout::Run(settings, area, entries, &offset, &m_dCurrentSpacing,
                                                      [](int32_t level, const std::string& line) {
                                                          orvia::Objects2dLog(level, "AutoSpacing", "%s", line.c_str());
                                                      });
    if (position)
        *position = (result == orvia::CSpacingLayout::kDone || result == orvia::CSpacingLayout::kDidNotFit)
            ? offset
            : currentPosition;
    return result;
}

// ---------------------------------------------------------------------------
// Record

void CAutoSpacingPrimitive::Serialize(CArchive& ar)
{
    CPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        const int32_t version = m_dCurrentSpacing == m_dDefaultSpacing ? 3 : kRecordVersion;
        ar << version << static_cast<int32_t>(GetGroupFlags());
        for (const QString& source : m_strBullet)
            ar << source;
        for (int32_t kind : m_nBulletKind)
            ar << kind;
        ar << static_cast<uint8_t>(m_bVertical ? 1 : 0) << m_nAlignment << m_strReferenceNode << m_dMinimumSpacing
           << m_dDefaultSpacing << m_nMaxBullets;
        for (double bound : m_adRegionBounds)
            ar << bound;
        ar << m_dTextFitX << m_dTextFitY << m_dSavedX << m_dSavedY;
        if (version >= 4)
            ar << m_dCurrentSpacing;
        return;
    }
    const int32_t version = orvia::archive::ReadLong(ar);
    // The sources read replace the ones the group held pictures for.
    ReleaseBulletTextures();
    if (version < 0 || version > kRecordVersion)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("an auto-spacing group record of a version this program does not read"));
    SetGroupFlags(static_cast<uint32_t>(orvia::archive::ReadLong(ar)));
    for (QString& source : m_strBullet)
        ar >> source;
    if (version < 2) {
        for (std::size_t i = 0; i < 3; ++i)
            m_nBulletKind[i] = m_strBullet[i].isEmpty() ? 0 : 1;
    } else {
        for (int32_t& kind : m_nBulletKind)
            kind = orvia::archive::ReadLong(ar);
        m_bVertical = orvia::archive::ReadByte(ar) != 0;
        m_nAlignment = orvia::archive::ReadLong(ar);
        ar >> m_strReferenceNode;
        m_dMinimumSpacing = orvia::archive::ReadDouble(ar);
        m_dDefaultSpacing = orvia::archive::ReadDouble(ar);
        m_nMaxBullets = orvia::archive::ReadLong(ar);
        for (double& bound : m_adRegionBounds)
            bound = orvia::archive::ReadDouble(ar);
        m_dTextFitX = orvia::archive::ReadDouble(ar);
        m_dTextFitY = orvia::archive::ReadDouble(ar);
    }
    // Picture sources are found where the message's pictures are now, and
    // kept in the pool while the group has them.
    for (std::size_t part = 0; part < m_strBullet.size(); ++part) {
        if (m_nBulletKind[part] != kImageSource)
            continue;
        // The list keeps names in small letters: a path that differs only
        // in letter case stays as the record has it.
        QString path = m_strBullet[part];
        if (ResolveTextureFileNameW(path) && path.compare(m_strBullet[part], Qt::CaseInsensitive) != 0)
            m_strBullet[part] = path;
        UpdateBulletTexture(QString(), m_strBullet[part]);
    }
    if (version >= 3) {
        m_dSavedX = orvia::archive::ReadDouble(ar);
        m_dSavedY = orvia::archive::ReadDouble(ar);
    } else {
        (m_bVertical ? m_dSavedY : m_dSavedX) = 0.0;
    }
    m_dCurrentSpacing = version >= 4 ? orvia::archive::ReadDouble(ar) : m_dDefaultSpacing;
}
