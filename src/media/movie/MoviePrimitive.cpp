#include "media/movie/MoviePrimitive.h"

#include "objects2d/DBLinkInfo.h"

#include "media/decoders/grabbers/MovieMessages.h"
#include "media/movie/MovieNameResolver.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "render/TextureNames.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace orvia {

namespace {

constexpr const char* kMovieLog = "Movies";
constexpr const char* kMovieMainLog = "Main";
// Movie and output rates closer than this play frame for frame.
constexpr double kMovieFitRateTolerance = 0.01;
constexpr const char* kMovieDefaultTransformation = "Default";

std::unique_ptr<CPrimitive> MakeMovie(int32_t, int32_t)
{
    return std::make_unique<CMoviePrimitive>();
}

} // namespace

void CMoviePrimitive::RegisterType()
{
    orvia::ServiceOrDefault<PrimitiveFactory>().Register(ptype::Media, &MakeMovie);
}

CMoviePrimitive::CMoviePrimitive() : m_manager(std::make_unique<CMovieMgr>(true, this))
{
    SetTypeId(ptype::Media);
    SetInternalProperty(QString::fromLatin1(kPreloadProperty), Variant::FromInt(0), 0);
}

CMoviePrimitive::~CMoviePrimitive()
{
    ReleasePoolTexture();
}

// ---------------------------------------------------------------------------
// The file

bool CMoviePrimitive::IsLive()
{
    CSceneGraph* scene = GetSceneGraph();
    return m_deferredLoad || (scene && scene->IsHoldingUpdates());
}

bool CMoviePrimitive::SetMovieFile(const QString& path, bool revert, bool suppress, bool extractAudio)
{
    if (!IsLive())
        return LoadMovieFile(path, revert, suppress, extractAudio);
    if (!m_replacement) {
        auto* clone = dynamic_cast<CMoviePrimitive*>(Clone());
        if (!clone) {
            CLogger::Instance().Log(7, kMovieMainLog, "Deferred Update on movie failed");
            return false;
        }
        m_replacement.reset(clone);
        m_replacement->m_firstFile = m_firstFile;
    }
    m_replacement->m_keptWidth = m_keptWidth;
    m_replacement->m_keptHeight = m_keptHeight;
    m_replacementPending = m_replacement->LoadMovieFile(path, true, true, extractAudio);
    if (!m_replacementPending) {
        CLogger::Instance().Log(7, kMovieMainLog, "Deferred Update on movie failed");
        m_replacement.reset();
    }
    return m_replacementPending;
}

bool CMoviePrimitive::LoadMovieFile(const QString& path, bool revert, bool suppress, bool extractAudio)
{
    QString remembered = GetMovieFileName(false);
    if (!m_firstFile.isEmpty())
        remembered = m_firstFile;
    // Held for the call only, and given back as it was found: a bulk
    // loader's switch outlives this load.
    std::optional<MovieMessageSuppression> quiet;
    if (suppress)
        quiet.emplace();
    SetMoviePath(path);
    Lock();
    bool result = false;
    try {
        if (path == QLatin1String(kClearName)) {
            ReleaseImage();
            result = true;
        } else {
            const int32_t oldLength = m_manager->GetRangeLength();
            result = AssignMovieToTexture(extractAudio);
            CSceneGraph* scene = GetSceneGraph();
            const bool running = scene && scene->IsRunning();
            if (result && running && !m_deferredLoad)
                ResetRangeToMovie();
            // Auto trim off: a new movie of another length takes the
            // timeline with it.
            const bool autoTrim = !m_manager->GetResetOutPoint();
            if (result && !running && !autoTrim && oldLength != 0 && oldLength != m_manager->GetRangeLength())
                RefitTimeline();
            if (!result && revert && !remembered.isEmpty() && remembered.compare(path, Qt::CaseInsensitive) != 0) {
                // The old movie comes back, but the load asked for still
                // failed: the caller hears false either way.
                SetMoviePath(remembered);
                AssignMovieToTexture(false);
            }
        }
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
    return result;
}

bool CMoviePrimitive::AssignMovieToTexture(bool extractAudio)
{
    m_textureReady = false;
    if (!m_manager->LoadMovie(IsPreloadMovie(), extractAudio, true)) {
        ReleasePoolTexture();
        return false;
    }
    if (m_firstFile.isEmpty())
        m_firstFile = m_manager->GetPath();
    m_savedMovieRate = m_manager->GetFrameRate();
    // The image's effect stays off while the picture under it changes.
    IImageEffect* effect = m_image ? m_image->GetImageEffect() : nullptr;
    const bool effectEnabled = effect && effect->IsEnabled();
    if (effect)
        effect->SetEnabled(false);
    EnsureImage();
    LayOutImage();
    RegisterPoolTexture();
    m_textureReady = true;
    CLogger::Instance().Log(1, kMovieLog, "Assigning movie \"%s\" to texid %d via 2dobj \"%s\"",
                            m_manager->GetMovieName().toUtf8().constData(), static_cast<int>(m_manager->GetTexture()),
                            MovieTextureName().toUtf8().constData());
    if (effect) {
        effect->SetPrimitive(m_image.get());
        effect->SetEnabled(effectEnabled);
        // A movie whose sound was taken again starts its effect over.
        if (extractAudio)
            effect->Refresh();
    }
    return true;
}

QString CMoviePrimitive::MovieTextureName() const
{
    const CNode* node = GetOwnerNode();
    const QString owner = node ? node->GetNodeName() : m_manager->GetMovieName();
    const QString address = QStringLiteral("0x%1").arg(reinterpret_cast<quintptr>(this), 0, 16);
    return QString::fromUtf16(kOwnerFilledTexturePrefix) + QStringLiteral("%1:%2").arg(owner, address);
}

bool CMoviePrimitive::SetMoviePath(const QString& path)
{
    if (!m_manager->SetFileName(path))
        return false;
    SetInternalProperty(QString::fromLatin1(kPathProperty), Variant::FromString(m_manager->GetPath()), 0);
    return true;
}

QString CMoviePrimitive::GetMovieFileName(bool fromProperty) const
{
    if (fromProperty) {
        Variant value;
        if (const_cast<CMoviePrimitive*>(this)->GetInternalProperty(QString::fromLatin1(kPathProperty), &value, 0) &&
            !value.String().isEmpty())
            return value.String();
    }
    return m_manager->GetPath();
}

QString CMoviePrimitive::GetMovieName() const
{
    return m_manager->GetMovieName();
}

bool CMoviePrimitive::GetTemplateValue(ITemplateValueRole::Value& out)
{
    C2DObjectPrimitive* image = GetEmbeddedImage();
    if (!image)
        return false;
    image->SetObjectName(GetMovieName());
    if (image->GetRemoteUpdate() == 0)
        return false;
    out.value = GetMovieFileName(false);
    out.name = GetMovieName();
    out.isFileName = true;
    return true;
}

CPrimitive* CMoviePrimitive::GetTemplateTarget() const
{
    return GetEmbeddedImage();
}

bool CMoviePrimitive::LoadTextureByNameW(const QString& given)
{
    QString name = given;
    if (name.size() > 2 && name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')) &&
        name != QLatin1String(kClearName))
        name = name.mid(1, name.size() - 2);
    if (name.isEmpty() || name == QLatin1String("\r") || name == QLatin1String(" "))
        return true;
    if (name == QLatin1String("-")) {
        SetVisible(false, 0);
        return true;
    }
    QString file = name;
    if (name != QLatin1String(kClearName)) {
        file = ResolveMovieName(name, CurrentMovieNameRules());
        if (file.isEmpty()) {
            CLogger::Instance().Log(7, kMovieLog, "Movie %s is not in the media folders", name.toStdString().c_str());
            return false;
        }
    }
    bool ok = SetMovieFile(file, false, true, false);
    if (!ok && !m_firstFile.isEmpty())
        ok = SetMovieFile(m_firstFile, false, true, false);
    if (ok) {
        if (CNode* node = GetOwnerNode())
            if (CSceneGraph* scene = node->GetScene())
                scene->QueueName(QString::fromStdString(node->GetDescription(false)));
    }
    return ok;
}

// ---------------------------------------------------------------------------
// Range and playback

bool CMoviePrimitive::SetInPoint(int32_t frame)
{
    if (frame > GetTotalFrames())
        return false;
    m_manager->SetRange(frame, m_manager->GetOutPoint(), m_manager->GetLoopTo());
    return true;
}

bool CMoviePrimitive::SetOutPoint(int32_t frame)
{
    if (frame >= GetTotalFrames())
        return false;
    m_manager->SetRange(m_manager->GetInPoint(), frame, m_manager->GetLoopTo());
    return true;
}

void CMoviePrimitive::SetLoopFrame(int32_t frame)
{
    m_manager->SetRange(m_manager->GetInPoint(), m_manager->GetOutPoint(), frame);
}

void CMoviePrimitive::ResetRangeToMovie()
{
    m_manager->SetRange(0, m_manager->GetFrameCount(), 0);
    m_manager->ApplyRange();
}

void CMoviePrimitive::FitTimelineToMovie(int32_t start, int32_t end, double outputRate, int32_t length)
{
    CNode* node = GetOwnerNode();
    if (!node)
        return;
    int32_t fitted = 0;
    if (m_manager->GetPlayToEnd()) {
        fitted = start < end ? end : std::max(start + length - 1, start + 1);
    } else {
        float movieRate = m_manager->GetFrameRate();
        if (std::isnan(movieRate) || movieRate == 0.0f)
            movieRate = m_manager->GetRate();
        const int32_t frames = m_manager->GetOutPoint() - m_manager->GetInPoint() + 1;
        if (movieRate > 0.0f && std::fabs(outputRate - movieRate) > kMovieFitRateTolerance)
            fitted = static_cast<int32_t>(outputRate / movieRate * frames) + start - 1;
        else
            fitted = frames - 1 + start;
    }
    node->ResizeTransformation(static_cast<float>(fitted), 0, 0);
}

void CMoviePrimitive::RefitTimeline()
{
    CNode* node = GetOwnerNode();
    if (!node)
        return;
    CSceneGraph* scene = GetSceneGraph();
    QString wanted = scene ? scene->GetActiveTransformName() : QString();
    if (wanted.isEmpty())
        wanted = QString::fromLatin1(kMovieDefaultTransformation);
    QString previous;
    node->GetActiveTransformationName(previous);
    const bool switched = previous != wanted && node->SetActiveTransformation(wanted);
    FitTimelineToMovie(node->GetStartFrame(), node->GetEndFrame(), m_manager->GetOutputFrameRate(), node->GetLength());
    if (switched)
        node->SetActiveTransformation(previous);
}

bool CMoviePrimitive::IsPreloadMovie()
{
    Variant value;
    return GetInternalProperty(QString::fromLatin1(kPreloadProperty), &value, 0) && value.Int64() != 0;
}

void CMoviePrimitive::SetPreloadMovie(bool preload, bool decodeNow)
{
    SetInternalProperty(QString::fromLatin1(kPreloadProperty), Variant::FromInt(preload ? 1 : 0), 0);
    if (preload && decodeNow)
        m_manager->DecodeAllFrames();
}

void CMoviePrimitive::ApplyInterlacing()
{
    Variant value;
    if (!GetInternalProperty(QString::fromLatin1(kInterlacingProperty), &value, 0))
        return;
    const int64_t mode = value.Int64();
    if (mode < 0 || mode > 2) {
        CLogger::Instance().Log(7, kMovieLog, "Invalid interlaced state %d read from properties",
                                static_cast<int32_t>(mode));
        return;
    }
    m_manager->SetFieldMode(static_cast<int32_t>(mode));
}

void CMoviePrimitive::SetLinkRecord(const std::array<std::string, 3>& texts, int32_t number, int32_t value)
{
    for (size_t i = 0; i < texts.size(); ++i)
        m_linkTexts[i] = texts[i].substr(0, kLinkTextBytes - 1);
    m_linkNumber = number;
    m_linkValue = value;
}

bool CMoviePrimitive::GetDataLink(void* record)
{
    if (m_linkValue == 0 || !record)
        return false;
    auto* link = static_cast<::DBLinkInfo*>(record);
    ::DBLinkInfo::CopyText(link->szDataSource, m_linkTexts[0]);
    ::DBLinkInfo::CopyText(link->szTable, m_linkTexts[1]);
    ::DBLinkInfo::CopyText(link->szField, m_linkTexts[2]);
    link->nRecord = m_linkNumber;
    link->nOption = m_linkValue;
    return true;
}

bool CMoviePrimitive::SetDataLink(int32_t index, const void* record)
{
    if (index != 0 || !record)
        return false;
    const auto* link = static_cast<const ::DBLinkInfo*>(record);
    SetLinkRecord({::DBLinkInfo::TextOf(link->szDataSource), ::DBLinkInfo::TextOf(link->szTable),
                   ::DBLinkInfo::TextOf(link->szField)},
                  link->nRecord, link->nOption);
    return true;
}

uint32_t CMoviePrimitive::GetImageSwitchWord() const
{
    constexpr uint32_t kMaskSwitch = 0x1, kAlphaTrimSwitch = 0x2, kSecondMaskSwitch = 0x4;
    return (IsMaskObject() ? kMaskSwitch : 0u) | (IsAlphaTrimOn() ? kAlphaTrimSwitch : 0u) |
           (IsSecondMask() ? kSecondMaskSwitch : 0u) | m_textureMatrixSwitch;
}

void CMoviePrimitive::SetImageSwitchWord(uint32_t word)
{
    m_textureMatrixSwitch = word & kTextureMatrixSwitch;
    SetMaskObject((word & 0x1) != 0);
    SetAlphaTrimOn((word & 0x2) != 0);
    SetSecondMask((word & 0x4) != 0);
}

void CMoviePrimitive::SetAlphaTrimOn(bool value)
{
    CPrimitive::SetAlphaTrimOn(value);
    MirrorImageSwitches();
}

bool CMoviePrimitive::ToggleMaskObject()
{
    const bool before = CPrimitive::ToggleMaskObject();
    MirrorImageSwitches();
    return before;
}

void CMoviePrimitive::SetMaskObject(bool mask)
{
    CPrimitive::SetMaskObject(mask);
    MirrorImageSwitches();
}

void CMoviePrimitive::SetSecondMask(bool value)
{
    CPrimitive::SetSecondMask(value);
    MirrorImageSwitches();
}

void CMoviePrimitive::MirrorImageSwitches()
{
    if (!m_image)
        return;
    if (m_image->IsMaskObject() != IsMaskObject())
        m_image->SetMaskObject(IsMaskObject());
    m_image->SetAlphaTrimOn(IsAlphaTrimOn());
    m_image->SetSecondMask(IsSecondMask());
}

void CMoviePrimitive::SetTextureFlags(int32_t first, int32_t second)
{
    m_textureFlag1 = first;
    m_textureFlag2 = second;
}

bool CMoviePrimitive::TakeOverFrom(CPrimitive* source)
{
    auto* other = dynamic_cast<CMoviePrimitive*>(source);
    if (!other)
        return true;
    if (other->m_manager->GetPath() != m_manager->GetPath())
        return false;
    m_manager->SetRunningFrame(other->GetRunningFrame());
    return true;
}

void CMoviePrimitive::Refresh()
{
    CPrimitive::Refresh();
    ApplyInterlacing();
    const QString stored = GetMovieFileName(true);
    if (!stored.isEmpty() && stored.compare(m_manager->GetPath(), Qt::CaseInsensitive) != 0)
        SetMovieFile(stored, true, false, false);
}

void CMoviePrimitive::GetFileNamesW(QStringList& names)
{
    if (!m_manager->GetPath().isEmpty())
        names << m_manager->GetPath();
}

QString CMoviePrimitive::GetTypeName() const
{
    return m_manager->GetMovieName().isEmpty() ? CPrimitive::GetTypeName() : m_manager->GetMovieName();
}

// ---------------------------------------------------------------------------
// Deferred replacement

int32_t CMoviePrimitive::DeferUpdate(int32_t, int32_t, int32_t, void*)
{
    CSceneGraph* scene = GetSceneGraph();
    m_deferredLoad = scene && scene->IsRunning();
    return S_OK;
}

bool CMoviePrimitive::HasPendingUpdate()
{
    return m_deferredLoad || m_replacementPending;
}

int32_t CMoviePrimitive::ApplyPendingUpdate()
{
    Lock();
    m_deferredLoad = false;
    if (!m_replacementPending || !m_replacement) {
        Unlock();
        return 0;
    }
    m_replacementPending = false;
    std::unique_ptr<CMoviePrimitive> replacement = std::move(m_replacement);
    const QString myName = GetObjectName();
    SetObjectName(replacement->GetObjectName());
    replacement->SetObjectName(myName);
    CNode* node = GetOwnerNode();
    CMoviePrimitive* incoming = replacement.release();
    incoming->ResetRangeToMovie();
    Unlock();
    if (!node) {
        delete incoming;
        return 0;
    }
    // The node now holds the replacement; this object becomes the
    // replacement's own, deleted with it.
    CPrimitive* previous = node->SetPrimitive(incoming);
    if (previous == this)
        incoming->m_replacement.reset(this);
    else
        delete previous;
    return 0;
}

// ---------------------------------------------------------------------------
// Scene roles

bool CMoviePrimitive::TakeMediaFrame(int32_t frame)
{
    if (!m_textureReady)
        return false;
    m_manager->SetRunningFrame(frame);
    return true;
}

bool CMoviePrimitive::IsPlaying() const
{
    return m_textureReady && m_manager->GetRunningFrame() >= 0.0f;
}

bool CMoviePrimitive::IsReady() const
{
    return m_textureReady;
}

bool CMoviePrimitive::PrepareFrame(int32_t frame)
{
    return m_textureReady && m_manager->GetMovieFrame(frame, 0, false) >= 0;
}

} // namespace orvia
