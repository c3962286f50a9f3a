// C3DTemplate: the stored record of a type-24 primitive in the node stream
// (docs/formats/template-3d.md): after the base primitive record, the
// template's settings, its two format characters, the default font and
// effect record, the editor state, the paragraph and the optional parts
// (movie, advanced text effects, size-to-fit links). The glyph nodes are not
// part of it: they are the template node's children in the stream.

#include "templates3d/template/Template3D.h"
#include "templates3d/template/TemplateTextState.h"

#include "core/strings/StringConversions.h"
#include "objects2d/DBLinkInfo.h"
#include "platform/archive/Archive.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/common/RecordIo.h"
#include "templates3d/ports/CharacterMoviePlayback.h"
#include "templates3d/textfx/TextFXPair.h"
#include "text/fonts/GlyphFontCache.h"
#include "text/richtext/CharFormat.h"
#include "text/window/Window2D.h"
#include "text/richtext/RichTextPara.h"

#include <cstring>

namespace {

const QString kAnimateModeProperty = QStringLiteral("_3D Template Animate Mode");
const QString kFontNamesProperty = QStringLiteral("_2D Font Names");
const QString kFontCachesProperty = QStringLiteral("_3D Font Caches");
constexpr int32_t kOwnProperties = -1;
constexpr std::size_t kReservedBytes = 8;
// Versions at which fields arrive.
constexpr uint32_t kCaretVersion = 13;
constexpr uint32_t kReservedArrayVersion = 2;
constexpr uint32_t kMovieVersion = 3;
constexpr uint32_t kJustificationVersion = 4;
constexpr uint32_t kLinkVersion = 5;
constexpr uint32_t kSettingsVersion = 6;
constexpr uint32_t kEditorVersion = 7;
constexpr uint32_t kDefaultOffsetVersion = 8;
constexpr uint32_t kDigitsVersion = 9;
constexpr uint32_t kViewScaleVersion = 10;
constexpr uint32_t kWordWrapVersion = 11;
constexpr uint32_t kFitVersion = 12;
constexpr uint32_t kTextFxVersion = 14;
constexpr uint32_t kTilingVersion = 15;
constexpr uint32_t kLimitsVersion = 16;
constexpr uint64_t kMaxReservedArray = 1u << 16;
constexpr float kDefaultFrameRate = C3DTemplateEditor::kDefaultFrameRate;
// The largest default font height a stored template may ask for, in pixels.
constexpr int32_t kMaxStoredFontHeight = 1 << 15;

uint8_t StoredByte(bool value)
{
    return value ? 1 : 0;
}

} // namespace

void C3DTemplate::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        SetInternalProperty(kAnimateModeProperty, orvia::Variant::FromI4(m_bAnimateElements ? 1 : 0), kOwnProperties);
        // The font properties travel in the base record: set before it, so
        // that this very store carries them.
        RefreshFontProperties();
        CPrimitive::Serialize(ar);
        StoreRecord(ar);
    } else {
        CPrimitive::Serialize(ar);
        LoadRecord(ar);
    }
}

void C3DTemplate::StoreRecord(CArchive& ar)
{
    if (m_pFitLinks && m_pFitLinks->size() == 0) {
        m_pFitLinks.reset();
        SetOverrideScale(1.0, 1.0);
    }
    SetFlag(kFitLinksPresent, m_pFitLinks != nullptr);
    const uint32_t version = m_pFitLinks ? kRecordVersionWithLinks : kRecordVersion;
    ar << version << StoredByte(m_bHasDefaultChar) << StoredByte(m_bHasCaretChar);
    const uint8_t reserved[kReservedBytes] = {};
    ar.Write(reserved, sizeof(reserved));
    ar.WriteCount(0);   // the reserved DWORD array, empty
    if (m_bHasDefaultChar)
        m_pDefaultChar->Serialize(ar);
    if (m_bHasCaretChar) {
        if (!m_pCaretChar->GetFontData() && m_bHasDefaultChar && m_pDefaultChar->GetFontData())
            m_pCaretChar->SetFontDataPtr(m_pDefaultChar->GetFontData());
        m_pCaretChar->Serialize(ar);
    }
    ar << uint32_t{m_pMovie ? 1u : 0u};
    if (m_pMovie) {
        m_pMovie->Serialize(ar);
        ar << m_movieFrameOffset;
    }
    ar << m_nJustification << m_strLinkA << m_strLinkB << m_strLinkC << m_nLinkFlags << m_nLinkKind << m_nStoredA;
    ar << m_nFlags << m_nTemplateId;
    const CNode* node = GetOwnerNode();
    ar << (node ? node->GetName() : GetObjectName().toStdString());
    orvia::record::StoreLogFont(ar, m_lfDefault);
    ar.Write(static_cast<const EffparRecord*>(&m_effpar), EFFPAR::kRecordSize);
    m_editor.Serialize(ar, kDefaultFrameRate);
    m_pPara->Serialize(ar);
    ar << m_bHasDefaultOffset;
    if (m_bHasDefaultOffset)
        ar << m_vDefaultOffset[0] << m_vDefaultOffset[1] << m_vDefaultOffset[2];
    ar << m_nDigitSubstitution << m_nViewportHeight << m_dViewWorldHeight << m_dWorldPerPixel;
    ar << StoredByte(m_bWordWrap) << m_bSizeToFitWidth << m_bSizeToFitHeight << m_dFitScaleW << m_dFitScaleH;
    ar << uint32_t{HasTextEffects() ? 1u : 0u};
    if (HasTextEffects()) {
        TextFXPair pair;
        if (m_pTextFXIn)
            pair.in = *m_pTextFXIn;
        if (m_pTextFXOut)
            pair.out = *m_pTextFXOut;
        pair.Store(ar);
    }
    ar << m_nTilingMode;
    if (m_nFlags & kMaxRowsInForce)
        ar << m_nMaxRows;
    if (m_nFlags & kFitMinimumInForce)
        ar << m_dSizeToFitMinimum;
    if (m_pFitLinks)
        m_pFitLinks->Serialize(ar);
}

std::vector<orvia::LogFontA> C3DTemplate::GetUsedFonts() const
{
    std::vector<orvia::LogFontA> fonts{m_lfDefault};
    if (m_pPara) {
        for (int32_t format = 0; format < m_pPara->GetFormatCount(); ++format)
            fonts.push_back(orvia::CharFormatToLogFont(m_pPara->GetFormat(static_cast<uint16_t>(format))));
    }
    return fonts;
}

QStringList C3DTemplate::CollectFontNames() const
{
    QStringList names;
    for (const orvia::LogFontA& font : GetUsedFonts()) {
        const QString name = AnsiToWide(font.lfFaceName);
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}

void C3DTemplate::RefreshFontProperties()
{
    const std::vector<orvia::LogFontA> fonts = GetUsedFonts();
    // The font files, for a backup of the message: each followed by a tab.
    QStringList files;
    CWindow2D::FindFontFileForBackup(fonts, &files);
    QString fileNames;
    for (const QString& file : files)
        fileNames += file + QLatin1Char('\t');
    SetInternalProperty(kFontNamesProperty, orvia::Variant::FromString(fileNames), kOwnProperties);
    // The fonts the 3D glyph cache holds, by its name for them: each followed by a comma.
    QString caches;
    CGlyphFontCache& cache = orvia::ServiceOrDefault<CGlyphFontCache>();
    for (const orvia::LogFontA& font : fonts) {
        CFontData* data = cache.AcquireFontData(font);
        std::string name;
        if (data && cache.HasFont(data, &name) && !name.empty()) {
            const QString entry = QString::fromStdString(name) + QLatin1Char(',');
            if (!caches.contains(entry))
                caches += entry;
        }
        if (data)
            cache.ReleaseCachedFont(data);
    }
    SetInternalProperty(kFontCachesProperty, orvia::Variant::FromString(caches), kOwnProperties);
}

void C3DTemplate::LoadRecord(CArchive& ar)
{
    const uint32_t version = orvia::record::Read<uint32_t>(ar);
    if (version > kRecordVersionWithLinks)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("3D template record version %1").arg(version));
    m_bLegacyLoad = version < kEditorVersion;
    // The glyph nodes come with the stored scene now, not from this template's layout.
    m_text->laidOutOwnText = false;
    m_bHasDefaultChar = orvia::record::Read<uint8_t>(ar) != 0;
    m_bHasCaretChar = version >= kCaretVersion ? orvia::record::Read<uint8_t>(ar) != 0 : false;
    uint8_t reserved[kReservedBytes];
    orvia::record::ReadBytes(ar, reserved, sizeof(reserved));
    if (version >= kReservedArrayVersion) {
        const uint64_t count = ar.ReadCount(kMaxReservedArray);
        for (uint64_t i = 0; i < count; ++i)
            (void)orvia::record::Read<uint32_t>(ar);
    } else {
        std::string discarded;
        ar >> discarded;
    }
    if (m_bHasDefaultChar) {
        m_pDefaultChar->Serialize(ar);
        m_pDefaultChar->SetGlyph(nullptr);
        m_pDefaultChar->SetSceneCharacter(false);
    }
    if (version >= kCaretVersion && m_bHasCaretChar) {
        m_pCaretChar->Serialize(ar);
        m_pCaretChar->SetGlyph(nullptr);
        m_pCaretChar->SetSceneCharacter(false);
    } else if (m_bHasDefaultChar) {
        m_pCaretChar->SetFontDataPtr(m_pDefaultChar->GetFontData());
        m_bHasCaretChar = true;
        m_pCaretChar->SetSceneCharacter(false);
    }
    if (version >= kMovieVersion && orvia::record::Read<uint32_t>(ar) == 1) {
        orvia::ICharacterMovieSource* movies = orvia::Service<orvia::ICharacterMovieSource>();
        std::unique_ptr<orvia::ICharacterMovie> movie = movies ? movies->CreateMovie(this) : nullptr;
        if (!movie)
            throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                    QStringLiteral("3D template: a movie, and movies are not available in this version"));
        movie->Serialize(ar);
        m_movieFrameOffset = orvia::record::Read<uint32_t>(ar);
        m_pMovie = std::move(movie);
    }
    if (version >= kJustificationVersion)
        ar >> m_nJustification;
    if (version >= kLinkVersion)
        ar >> m_strLinkA >> m_strLinkB >> m_strLinkC >> m_nLinkFlags >> m_nLinkKind >> m_nStoredA;
    if (version >= kSettingsVersion) {
        ar >> m_nFlags >> m_nTemplateId;
        if (version < kLimitsVersion)
            m_nFlags |= kOldRecordFlag;
        if (m_nFlags & kHomogenous)
            m_nFlags |= kVertexBufferMode;
        std::string nodeName;
        ar >> nodeName;
        m_lfDefault = orvia::record::LoadLogFont(ar);
        if (m_lfDefault.lfHeight < -kMaxStoredFontHeight || m_lfDefault.lfHeight > kMaxStoredFontHeight)
            throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                    QStringLiteral("3D template: a font of height %1").arg(m_lfDefault.lfHeight));
        orvia::record::ReadBytes(ar, static_cast<EffparRecord*>(&m_effpar), EFFPAR::kRecordSize);
        // Its texture paths end inside their fields and its counts stay in range.
        m_effpar.Validate();
    } else {
        m_nFlags = 0;
    }
    orvia::Variant animate;
    m_bAnimateElements = GetInternalProperty(kAnimateModeProperty, &animate, kOwnProperties) ? animate.Int64() == 1
                                                                                               : true;
    m_bInitialised = false;
    if (version >= kEditorVersion) {
        m_editor.Serialize(ar, kDefaultFrameRate);
        auto para = std::make_unique<CRichTextPara>();
        para->Serialize(ar);
        ReplacePara(std::move(para));
    } else {
        m_bAnchorsValid = 0;
    }
    if (version >= kDefaultOffsetVersion) {
        ar >> m_bHasDefaultOffset;
        if (m_bHasDefaultOffset)
            ar >> m_vDefaultOffset[0] >> m_vDefaultOffset[1] >> m_vDefaultOffset[2];
    } else {
        m_bHasDefaultOffset = 0;
    }
    m_nDigitSubstitution = version >= kDigitsVersion ? orvia::record::Read<int32_t>(ar) : 1;
    if (version >= kViewScaleVersion)
        ar >> m_nViewportHeight >> m_dViewWorldHeight >> m_dWorldPerPixel;
    if (version >= kWordWrapVersion)
        m_bWordWrap = orvia::record::Read<uint8_t>(ar) != 0;
    if (version >= kFitVersion) {
        ar >> m_bSizeToFitWidth >> m_bSizeToFitHeight >> m_dFitScaleW >> m_dFitScaleH;
        if (m_bSizeToFitWidth && m_bSizeToFitHeight)
            m_dFitScaleUniform = std::min(m_dFitScaleW, m_dFitScaleH);
    }
    if (version >= kTextFxVersion && orvia::record::Read<uint32_t>(ar) != 0) {
        // Both records are made at their defaults and read; a refused pair
        // leaves the template's own.
        TextFXPair pair(m_pTextFXIn ? *m_pTextFXIn : TextFXParams::Defaults(),
                        m_pTextFXOut ? *m_pTextFXOut : TextFXParams::Defaults());
        pair.Load(ar);
        m_pTextFXIn = std::make_unique<TextFXParams>(pair.in);
        m_pTextFXOut = std::make_unique<TextFXParams>(pair.out);
    } else {
        ClearTextEffects();
    }
    if (version >= kTilingVersion)
        ar >> m_nTilingMode;
    if (version >= kLimitsVersion && (m_nFlags & kMaxRowsInForce))
        ar >> m_nMaxRows;
    if (version >= kLimitsVersion && (m_nFlags & kFitMinimumInForce))
        ar >> m_dSizeToFitMinimum;
    if (version >= kLimitsVersion && (m_nFlags & kFitLinksPresent)) {
        auto links = std::make_unique<CWideNameList>(true);
        links->Serialize(ar);
        m_pFitLinks = std::move(links);
    } else {
        m_pFitLinks.reset();
    }
    m_layoutGeneration = 0;
}

bool C3DTemplate::GetDataLink(void* record)
{
    // The option word's low byte switches the link on.
    if ((m_nLinkFlags & 0xFF) == 0 || !record)
        return false;
    GetDataLinkRecord(record);
    return true;
}

void C3DTemplate::GetDataLinkRecord(void* record) const
{
    if (!record)
        return;
    auto* link = static_cast<::DBLinkInfo*>(record);
    ::DBLinkInfo::CopyText(link->szDataSource, m_strLinkA);
    ::DBLinkInfo::CopyText(link->szTable, m_strLinkB);
    ::DBLinkInfo::CopyText(link->szField, m_strLinkC);
    link->nRecord = m_nLinkKind;
    link->nOption = m_nLinkFlags;
}

bool C3DTemplate::SetDataLink(int32_t index, const void* record)
{
    if (index != 0 || !record)
        return false;
    const auto* link = static_cast<const ::DBLinkInfo*>(record);
    m_strLinkA = ::DBLinkInfo::TextOf(link->szDataSource);
    m_strLinkB = ::DBLinkInfo::TextOf(link->szTable);
    m_strLinkC = ::DBLinkInfo::TextOf(link->szField);
    m_nLinkKind = link->nRecord;
    m_nLinkFlags = link->nOption;
    return true;
}
