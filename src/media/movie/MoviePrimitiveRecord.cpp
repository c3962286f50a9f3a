// The movie object's stored form: the base primitive, the manager's block,
// the attached image effect (kind, or -1, and its own block), the embedded
// image's two texture flags, the data-link record and the image-switch word.
// Fields after the manager's block are gated on its version.

#include "media/movie/MoviePrimitive.h"

#include "media/decoders/grabbers/MovieMessages.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ports/ImageEffectAttachment.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "scene/node/Node.h"

namespace orvia {

namespace {

// The versions of the manager's block from which each later field is stored.
constexpr int32_t kTextureFlagsFrom = 2;
constexpr int32_t kFirstTextureFlagFrom = 3;
constexpr int32_t kLinkRecordFrom = 4;
constexpr int32_t kImageSwitchesFrom = 5;

// A packed colour word keeps its first component only.
int32_t FirstColourComponent(int32_t value)
{
    return value & 0xFF;
}

} // namespace

void CMoviePrimitive::Serialize(CArchive& ar)
{
    CPrimitive::Serialize(ar);
    if (ar.IsStoring())
        StoreBlock(ar);
    else
        LoadBlock(ar);
}

void CMoviePrimitive::StoreBlock(CArchive& ar)
{
    m_manager->Serialize(ar);
    IImageEffect* effect = m_image ? m_image->GetImageEffect() : nullptr;
    ar << static_cast<int32_t>(effect ? effect->GetKind() : kNoEffect);
    if (effect)
        effect->Serialize(ar);
    ar << m_textureFlag2 << m_textureFlag1;
    for (const std::string& text : m_linkTexts)
        ar << text;
    ar << m_linkNumber << m_linkValue;
    ar << GetImageSwitchWord();
}

void CMoviePrimitive::LoadBlock(CArchive& ar)
{
    ReleaseImage();
    const int32_t version = m_manager->Serialize(ar);
    {
        // A missing or broken movie leaves the object without a texture; the
        // message goes on loading.
        MovieMessageSuppression quiet;
        const QString file = GetMovieFileName(true);
        if (!file.isEmpty())
            LoadMovieFile(file, true, false, false);
        // A movie stored with its sound extracted has it again: as a clip of
        // the output when the node is in its scene, else kept by the movie,
        // which hands it to the output frame by frame as it plays.
        if (!file.isEmpty() && m_manager->GetExtractAudio())
            m_manager->ExtractAudio();
    }
    int32_t kind = kNoEffect;
    ar >> kind;
    if (kind != kNoEffect) {
        std::unique_ptr<IImageEffect> effect = CreateImageEffect(kind);
        if (!effect)
            throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        effect->Serialize(ar);
        EnsureImage();
        effect->SetPrimitive(m_image.get());
        m_image->SetImageEffect(std::move(effect));
    }
    if (version >= kTextureFlagsFrom) {
        ar >> m_textureFlag2;
        if (version >= kFirstTextureFlagFrom)
            ar >> m_textureFlag1;
    }
    if (version >= kLinkRecordFrom) {
        for (std::string& text : m_linkTexts) {
            ar >> text;
            text = text.substr(0, kLinkTextBytes - 1);
        }
        ar >> m_linkNumber >> m_linkValue;
        if (m_linkValue != 0)
            m_linkValue = FirstColourComponent(m_linkValue);
    } else {
        m_linkTexts = {};
        m_linkNumber = 1;
        m_linkValue = 0;
    }
    uint32_t switches = 0;
    if (version >= kImageSwitchesFrom)
        ar >> switches;
    SetUpdateFlag(true);
    // The stored switches win over the base's; the image made for the movie
    // above takes them too.
    SetImageSwitchWord(switches);
}

} // namespace orvia
