#include "media/movie/MovieMgr.h"

#include "media/movie/MovieCompositor.h"
#include "media/movie/MovieFrameMap.h"

#include "media/decoders/grabbers/AudioBuffer.h"
#include "media/decoders/grabbers/FfGrabber.h"
#include "media/decoders/grabbers/FfmpegStartup.h"
#include "media/decoders/grabbers/MovieMessages.h"
#include "media/decoders/grabbers/QtGrabber.h"
#include "media/decoders/grabbers/VfwGrabber.h"
#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "gl/glsl/GLSLProgram.h"
#include "gl/glsl/GLSLUniform.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLEntries.h"
#include "platform/egl/GLHeaders.h"
#include "media/ports/TallMovieWarning.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "platform/paths/PathService.h"
#include "media/ports/AudioClipOutput.h"
#include "scene/safety/LogTimerScope.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/OutputAudio.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace orvia {

namespace {

constexpr const char* kManagerTextureLog = "Textures";

std::atomic<int32_t> s_defaultPrefetch{0};
std::atomic<int32_t> s_defaultPreloadMode{0};
std::atomic<CMovieMgr::GrabberMaker> s_grabberMaker{nullptr};
// On once the operator asked not to hear of tall movies again (the setting),
// or once this process warned of one.
std::atomic<bool> s_ignoreMovieHeight{false};

constexpr const char* kTallMovieText =
    "Movie height exceeds 576 lines.  This movie may generate Stream Errors during real time playback.  For "
    "information on optimizing movie playback, visit the free Pelmar Orvia Pro Tutorials";

} // namespace

QString CMovieMgr::GetTutorialLink()
{
    const QString link = orvia::ServiceOrDefault<CRegistryStore>()
                             .GetString(QString::fromLatin1(CMovieMgr::kSettingsSection),
                                        QString::fromLatin1(CMovieMgr::kTutorialLinkSetting), QString())
                             .trimmed();
    if (link.isEmpty() || link.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        return link;
    CLogger::Instance().Log(3, "Movies", "The tutorial link \"%s\" is not offered: only https addresses are",
                            link.toUtf8().constData());
    return QString();
}

namespace {

int32_t RoundToInt(double value)
{
    return static_cast<int32_t>(std::lround(value));
}

// The system's text for a result the audio clip's steps answer.
QString AudioClipErrorText(HRESULT hr)
{
    switch (hr) {
    case E_POINTER: return QStringLiteral("Invalid pointer");
    case E_INVALIDARG: return QStringLiteral("The parameter is incorrect.");
    case E_OUTOFMEMORY: return QStringLiteral("Not enough memory resources are available to complete this operation.");
    case E_FAIL: return QStringLiteral("Unspecified error");
    default: return QStringLiteral("Error 0x%1").arg(static_cast<uint32_t>(hr), 8, 16, QLatin1Char('0'));
    }
}

int32_t NextPowerOfTwo(int32_t side, int32_t limit)
{
    int32_t size = 1;
    while (size < side && size < limit)
        size *= 2;
    return size;
}

std::string OwnerName(const CPrimitive* owner)
{
    const CNode* node = owner ? owner->GetOwnerNode() : nullptr;
    return node ? node->GetName() : std::string("?????");
}

// A texture just made: its storage cleared to transparent black.
void ClearNewTexture(uint32_t texture, int32_t width, int32_t height)
{
    // Transparent black until the first frame comes, rather than whatever
    // the new storage held. The clear also gives a renderer that draws on
    // the CPU the storage's pages now (8 MB for 1080), at the first draw
    // before the frame is fetched, while the decoder is still on the first
    // picture, rather than at the first upload after it.
    const auto clear = ProcessGL().ClearTexSubImage;
    if (!clear)
        return;
    static constexpr uint8_t kTransparent[4] = {0, 0, 0, 0};
    clear(texture, 0, 0, 0, 0, width, height, 1, GL_RGBA, GL_UNSIGNED_BYTE, kTransparent);
    // A context without the clear keeps the texture as it was made.
    while (glGetError() != GL_NO_ERROR) {
    }
}

} // namespace

CMovieMgr::CMovieMgr(bool createTexture, CPrimitive* owner, const CMovieMgr* copyFrom) : m_owner(owner)
{
    m_exactSize = !(owner && owner->IsMeshOr3DText());
    m_wantsTexture = createTexture;
    if (createTexture)
        EnsureOwnTexture();
    if (copyFrom)
        CopySettings(*copyFrom);
}

CMovieMgr::~CMovieMgr()
{
    ReleaseShaders();
    m_matteGrabber.reset();
    if (m_matteTexture != 0 && EglContext::Current() && glIsTexture(m_matteTexture) == GL_TRUE)
        glDeleteTextures(1, &m_matteTexture);
    m_grabber.reset();
    m_compositor.reset();
    ReleaseTexture(m_texture);
}

// ---- the file ----

bool CMovieMgr::SetFileName(const QString& path)
{
    QString stored = path;
    stored.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (stored.compare(m_path, Qt::CaseInsensitive) == 0)
        return false;
    m_audioExtracted = false;
    m_path = stored;
    const qsizetype slash = m_path.lastIndexOf(QLatin1Char('\\'));
    m_fileName = slash < 0 ? m_path : m_path.mid(slash + 1);
    const qsizetype dot = m_fileName.lastIndexOf(QLatin1Char('.'));
    m_extension = dot < 0 ? QString() : m_fileName.mid(dot + 1);
    // The matte lies beside the movie: clip.mov has clip.matte.mov.
    m_mattePath.clear();
    if (dot >= 0) {
        const QString matte = m_path.left(m_path.size() - m_extension.size()) + QStringLiteral("matte.") + m_extension;
        const std::string local = orvia::ServiceOrDefault<PathService>().Resolve(matte);
        if (!local.empty() && QFileInfo::exists(QString::fromStdString(local)))
            m_mattePath = matte;
    }
    return true;
}

QString CMovieMgr::GetLocalPath() const
{
    return QString::fromStdString(orvia::ServiceOrDefault<PathService>().Resolve(m_path));
}

bool CMovieMgr::IsMovieFileExtension(const QString& path)
{
    return path.endsWith(QStringLiteral(".mov"), Qt::CaseInsensitive) ||
           path.endsWith(QStringLiteral(".avi"), Qt::CaseInsensitive);
}

void CMovieMgr::SetGrabberMaker(GrabberMaker maker)
{
    s_grabberMaker.store(maker);
}

std::unique_ptr<CGrabber> CMovieMgr::MakeGrabber(const QString& path, GrabberKind* kind) const
{
    *kind = GrabberKind::None;
    if (GrabberMaker maker = s_grabberMaker.load()) {
        std::unique_ptr<CGrabber> grabber = maker(path, m_extension);
        *kind = grabber ? GrabberKind::Test : GrabberKind::None;
        return grabber;
    }
    if (IsFFmpegAvailable()) {
        auto grabber = std::make_unique<CFfGrabber>(path);
        grabber->SetOwner(this);
        // Uploaded as they come: frames in words go into the texture as a
        // copy on a renderer that draws on the CPU.
        grabber->SetOpaqueInWords(true);
        if (grabber->Open()) {
            *kind = GrabberKind::FFmpeg;
            return grabber;
        }
    }
    std::unique_ptr<CGrabber> grabber;
    GrabberKind chosen = GrabberKind::None;
    if (m_extension.compare(QStringLiteral("avi"), Qt::CaseInsensitive) == 0) {
        grabber = std::make_unique<CVFWGrabber>(path);
        chosen = GrabberKind::Avi;
    } else if (m_extension.compare(QStringLiteral("mov"), Qt::CaseInsensitive) == 0) {
        grabber = std::make_unique<CQTGrabber>(path);
        chosen = GrabberKind::QuickTime;
    }
    if (!grabber)
        return nullptr;
    grabber->SetOwner(this);
    if (!grabber->Open())
        return nullptr;
    *kind = chosen;
    return grabber;
}

std::unique_ptr<CGrabber> CMovieMgr::MakeMatteGrabber() const
{
    const QString path = QString::fromStdString(orvia::ServiceOrDefault<PathService>().Resolve(m_mattePath));
    switch (m_grabberKind) {
    case GrabberKind::Test:
        if (GrabberMaker maker = s_grabberMaker.load())
            return maker(path, m_extension);
        return nullptr;
    case GrabberKind::FFmpeg:
        return std::make_unique<CFfGrabber>(path);
    case GrabberKind::Avi:
        return std::make_unique<CVFWGrabber>(path);
    case GrabberKind::QuickTime:
    case GrabberKind::None:
        break;
    }
    return nullptr;
}

bool CMovieMgr::OpenMatte()
{
    if (m_mattePath.isEmpty() || m_grabberKind == GrabberKind::QuickTime) {
        m_matteGrabber.reset();
        return true;
    }
    const QString path = QString::fromStdString(orvia::ServiceOrDefault<PathService>().Resolve(m_mattePath));
    if (m_matteGrabber && m_matteGrabber->GetFileName() == path)
        return true;
    m_matteGrabber = MakeMatteGrabber();
    m_matteAllocated = false;
    if (!m_matteGrabber)
        return true;
    m_matteGrabber->SetOwner(this);
    // The test maker hands its grabbers over open.
    if (m_grabberKind != GrabberKind::Test && !m_matteGrabber->Open()) {
        CLogger::Instance().Log(7, "Movies", "The matte movie %s does not open", path.toUtf8().constData());
        m_matteGrabber.reset();
        return false;
    }
    return true;
}

bool CMovieMgr::LoadMovie(bool decodeAll, bool extractAudio, bool ownerShaders)
{
    m_ownsShaders = ownerShaders;
    m_uploadedFrame = -1;
    m_audioFrame = -1;
    const QString local = GetLocalPath();
    float oldRate = 0.0f;
    bool fileChanged = true;
    bool resetOut = false;
    if (m_grabber) {
        oldRate = m_grabber->GetFrameRate();
        if (m_grabber->GetFileName() == local) {
            if (m_grabber->HasVideo())
                return m_grabber->GetFrameCount() != 0;
            return m_grabber->HasAudio() && m_grabber->GetAudioSampleCount() != 0;
        }
        resetOut = m_settings.resetOutPoint;
        m_grabber.reset();
    }
    if (local.isEmpty())
        return false;
    m_grabber = MakeGrabber(local, &m_grabberKind);
    if (!m_grabber) {
        m_matteGrabber.reset();
        return false;
    }
    // Only the movie object draws through the programs that reorder a
    // 32-bit QuickTime frame's ARGB bytes: any other owner's texture is
    // drawn as it is, so its frames go up in channel order.
    m_grabber->SetArgbInOrder(!m_owner || m_owner->GetTypeId() != ptype::Media);
    if (m_grabber->GetHeight() > kTallMovieLines)
        WarnOfTallMovie();
    if (!OpenMatte())
        return false;
    SetFieldMode(m_settings.fieldMode);
    SyncOutputFrameRate();
    m_frameCount = m_grabber->HasVideo()   ? m_grabber->GetFrameCount()
                 : m_grabber->HasAudio() ? static_cast<int32_t>(m_grabber->GetAudioFrameCount())
                                         : m_grabber->GetFrameCount();
    KeepRangeInTime(oldRate);
    if (m_settings.outPoint == -1 || m_settings.outPoint > m_frameCount || (resetOut && fileChanged))
        m_settings.outPoint = m_frameCount - 1;
    if (decodeAll)
        DecodeAllFrames();
    ApplyRange();
    m_uploadedFrame = -1;
    m_audioFrame = -1;
    if (ownerShaders)
        AttachShaders();
    else
        ReleaseShaders();
    m_audioExtracted = false;
    if (extractAudio)
        ExtractAudio();
    return true;
}

void CMovieMgr::KeepRangeInTime(float oldRate)
{
    const float rate = m_grabber->GetFrameRate();
    if (!(oldRate > 0.0f) || std::fabs(rate - oldRate) <= 1.1920929e-07f)
        return;
    const double ratio = static_cast<double>(rate) / oldRate;
    m_settings.outPoint = m_settings.outPoint > 0 ? static_cast<int32_t>(m_settings.outPoint * ratio) : m_frameCount - 1;
    m_settings.inPoint = static_cast<int32_t>(m_settings.inPoint * ratio);
}

bool CMovieMgr::IsMovieHeightLimited() const
{
    CNode* node = m_owner ? m_owner->GetOwnerNode() : nullptr;
    CSceneGraph* scene = node ? node->GetScene() : nullptr;
    const ISceneOutput* output = scene ? scene->GetFrameBuffer() : nullptr;
    return output && output->LimitsMovieHeight();
}

void CMovieMgr::WarnOfTallMovie()
{
    if (s_ignoreMovieHeight.load())
        return;
    CRegistryStore& settings = orvia::ServiceOrDefault<CRegistryStore>();
    const QString section = QString::fromLatin1(kSettingsSection);
    const QString name = QString::fromLatin1(kIgnoreMovieHeightSetting);
    if (settings.GetDword(section, name, 0) > 0) {
        s_ignoreMovieHeight.store(true);
        return;
    }
    if (!IsMovieHeightLimited())
        return;
    // Once a process: the operator has heard of it.
    if (s_ignoreMovieHeight.exchange(true))
        return;
    ITallMovieWarning* warning = Service<ITallMovieWarning>();
    if (!warning) {
        CLogger::Instance().Log(3, "Movies", "Movie height exceeds %d lines: %s", kTallMovieLines,
                                m_path.toUtf8().constData());
        return;
    }
    EglContext* before = EglContext::Current();
    const bool dontShowAgain = warning->ShowTallMovieWarning(QString::fromLatin1(kTallMovieText), GetTutorialLink());
    settings.SetDword(section, name, dontShowAgain ? 1 : 0);
    // The dialog may have taken the thread's context: the load goes on in the one it had.
    if (before && EglContext::Current() != before)
        before->MakeCurrent();
}

// ---- frames ----

double CMovieMgr::GetOutputFrameRate() const
{
    CNode* node = m_owner ? m_owner->GetOwnerNode() : nullptr;
    CSceneGraph* scene = node ? node->GetScene() : nullptr;
    ISceneOutput* output = scene ? scene->GetFrameBuffer() : nullptr;
    CS standard;
    if (output && output->GetCanvasStandard(*scene, &standard) && standard.frameRate > 0.0f)
        return standard.frameRate;
    return kDefaultOutputRate;
}

bool CMovieMgr::SyncOutputFrameRate()
{
    if (!m_grabber)
        return false;
    return Succeeded(m_grabber->SetOutputFrameRate(static_cast<float>(GetOutputFrameRate())));
}

int32_t CMovieMgr::GetMovieFrame(int32_t sceneFrame, int32_t, bool audio) const
{
    if (!m_grabber)
        return 0;
    const float out = static_cast<float>(GetOutputFrameRate());
    int32_t f = sceneFrame;
    if (m_settings.ignorePauses && m_runningFrame >= 0.0f)
        f = static_cast<int32_t>(m_runningFrame);
    const double ratio = CMovieFrameMap::RatioOf(m_grabber->GetFrameRate(), out);
    CMovieFrameMap::Range range = PlayRange();
    if (!audio) {
        f = RoundToInt(ratio * f);
    } else if (m_grabber->HasVideo()) {
        // Sound positions count output frames.
        range = CMovieFrameMap::InOutputFrames(range, ratio);
    }
    return CMovieFrameMap::MapIntoRange(f, range);
}

CMovieFrameMap::Range CMovieMgr::PlayRange() const
{
    CMovieFrameMap::Range range;
    range.inPoint = m_settings.inPoint;
    range.outPoint = m_settings.outPoint;
    range.loopTo = m_settings.loopTo;
    range.loop = m_settings.loop;
    return range;
}

bool CMovieMgr::UploadFrame(uint32_t texture, int32_t frame, int32_t state, int32_t& shown)
{
    shown = frame;
    // Once the texture shows a frame of this movie, a play in time never
    // waits for a decode in progress: the frame still being decoded ahead
    // leaves the texture as it is (or gives the newest frame decoded before
    // it), and the next draw asks again. The first picture is waited for, and
    // an unpaced output, an offline render or an export takes every frame as
    // it is decoded.
    const bool showing = m_uploadedFrame >= 0 && texture == m_boundTexture;
    if (showing && DrawsInTime()) {
        const CGrabber::ReadyData got = m_grabber->GetReadyData(texture, frame, state, shown);
        if (got == CGrabber::ReadyData::kPending) {
            shown = kNoNewFrame;
            return true;
        }
        if (got != CGrabber::ReadyData::kFailed)
            return true;
        shown = frame;
    } else if (m_grabber->GetData(texture, frame, state)) {
        return true;
    }
    return frame > 0 && m_grabber->GetData(texture, frame - 1, state);
}

uint32_t CMovieMgr::UpdateTexture(int32_t sceneFrame, int32_t field, uint32_t textureOverride, bool matte)
{
    if (matte) {
        // The matte's frame for the same movie frame, into its own texture.
        const uint32_t texture = EnsureMatteTexture();
        if (texture == 0 || !m_matteGrabber || !m_matteGrabber->HasVideo())
            return 0;
        const int32_t m = GetMovieFrame(sceneFrame, field, false);
        const int32_t state = field == 0 ? 0 : field == 2 ? 1 : 2;
        if (!m_matteGrabber->GetData(texture, m, state) && m > 0)
            m_matteGrabber->GetData(texture, m - 1, state);
        return texture;
    }
    uint32_t texture = EnsureOwnTexture();
    if (m_settings.fieldMode == 0 && textureOverride >= 1)
        texture = textureOverride;
    if (texture == 0 || !m_grabber)
        return 0;
    const int32_t m = GetMovieFrame(sceneFrame, field, false);
    const int32_t state = field == 0 ? 0 : field == 2 ? 1 : 2;
    const bool uploaded = m == m_uploadedFrame &&
                          (state == m_uploadedField || (m_settings.fieldMode == 0 && state == 2)) &&
                          texture == m_boundTexture;
    if (!uploaded) {
        // The decoder reads ahead in the order the trim plays the frames:
        // a trim or loop changed since it was last told goes to it first.
        if (!(m_grabber->GetPlayRange() == GrabberRange()))
            ApplyRange();
        int32_t shown = m;
        if (m_grabber->HasVideo() && !UploadFrame(texture, m, state, shown))
            return texture;
        if (shown != kNoNewFrame) {
            m_uploadedFrame = shown;
            m_uploadedField = state;
            m_boundTexture = texture;
        }
    }
    // The sound of the frame, once per output frame (not again for its
    // second field or a redraw).
    if (m_grabber->HasAudio()) {
        const int32_t a = GetMovieFrame(sceneFrame, field, true);
        // A frame counts as sounded once its sound went to the output: a
        // draw off the output (before the play) leaves it for the play.
        if (a != m_audioFrame && SoundsOnOutput() && Succeeded(PlayFrameAudio(a)))
            m_audioFrame = a;
    }
    return texture;
}

bool CMovieMgr::NeedsComposite() const
{
    return m_matteGrabber != nullptr || IsQuickTimeAlpha();
}

uint32_t CMovieMgr::UpdateComposedTexture(int32_t sceneFrame, int32_t field)
{
    if (m_matteGrabber)
        UpdateTexture(sceneFrame, field, 0, true);
    const uint32_t frame = UpdateTexture(sceneFrame, field, 0, false);
    if (frame == 0 || !NeedsComposite())
        return frame;
    if (!m_compositor)
        m_compositor = std::make_unique<CMovieCompositor>();
    const auto [width, height] = TextureSizeFor(GetWidth(), GetHeight(), m_exactSize);
    const uint32_t composed = m_compositor->Composite(*this, frame, width, height);
    // Without a frame buffer or program the owner still shows the frame.
    return composed != 0 ? composed : frame;
}

void CMovieMgr::RefreshTexture()
{
    if (m_grabber && m_frameCount > 0) {
        const int32_t next = m_uploadedFrame < 0 ? 1 : (m_uploadedFrame + 1) % m_frameCount;
        m_grabber->Release(m_grabber->Fetch(next));
    }
    m_uploadedFrame = -1;
    m_audioFrame = -1;
}

int32_t CMovieMgr::DecodeAllFrames()
{
    if (!m_grabber)
        return 0;
    int32_t decoded = 0;
    for (int32_t frame = 0; frame < m_grabber->GetFrameCount(); ++frame) {
        const uint8_t* pixels = m_grabber->Fetch(frame);
        decoded += pixels ? 1 : 0;
        m_grabber->Release(pixels);
    }
    return decoded;
}

bool CMovieMgr::HasReachedEnd(int32_t sceneFrame) const
{
    if (!m_settings.playToEnd)
        return true;
    const int32_t frame = m_settings.ignorePauses && m_runningFrame >= 0.0f ? static_cast<int32_t>(m_runningFrame)
                                                                             : sceneFrame;
    return GetMovieFrame(frame, 0, false) >= m_settings.outPoint - 1;
}

void CMovieMgr::AdvanceRunningFrame()
{
    if (m_advanceEnabled && m_settings.ignorePauses && m_runningFrame >= 0.0f)
        m_runningFrame += 1.0f;
}

// ---- textures ----

std::pair<int32_t, int32_t> CMovieMgr::TextureSizeFor(int32_t width, int32_t height, bool exact)
{
    if (exact)
        return {std::min(width, kMaxTextureSide), std::min(height, kMaxTextureSide)};
    int32_t w = NextPowerOfTwo(width, kMaxTextureSide);
    int32_t h = NextPowerOfTwo(height, kMaxTextureSide);
    for (int32_t limit = kMaxTextureSide; limit >= 1 && 4ull * w * h > kMaxTextureBytes; limit /= 2) {
        w = std::min(w, limit);
        h = std::min(h, limit);
    }
    return {w, h};
}

uint32_t CMovieMgr::EnsureOwnTexture()
{
    if (!EglContext::Current())
        return m_texture;
    if (m_texture == 0 && (m_wantsTexture || m_settings.fieldMode != 0)) {
        glGenTextures(1, &m_texture);
        m_textureAllocated = false;
        CLogger::Instance().Log(m_texture != 0 ? 1 : 7, kManagerTextureLog, "MovieManager %p (owned by %s) using local texture %u",
                                static_cast<void*>(this), OwnerName(m_owner).c_str(), m_texture);
    }
    if (m_texture != 0 && !m_textureAllocated && m_grabber)
        m_textureAllocated = AllocateTexture(m_texture, *m_grabber);
    return m_texture;
}

uint32_t CMovieMgr::EnsureMatteTexture()
{
    if (!m_matteGrabber || !EglContext::Current())
        return m_matteTexture;
    if (m_matteTexture == 0) {
        glGenTextures(1, &m_matteTexture);
        m_matteAllocated = false;
    }
    if (m_matteTexture != 0 && !m_matteAllocated)
        m_matteAllocated = AllocateTexture(m_matteTexture, *m_matteGrabber);
    return m_matteTexture;
}

bool CMovieMgr::AllocateTexture(uint32_t texture, const CGrabber& grabber)
{
    if (texture == 0 || !EglContext::Current())
        return false;
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const auto [w, h] = TextureSizeFor(grabber.GetWidth(), grabber.GetHeight(), m_exactSize);
    if (w <= 0 || h <= 0)
        return false;
    if (&grabber == m_grabber.get())
        SetTextureScales(static_cast<float>(grabber.GetWidth()) / w, static_cast<float>(grabber.GetHeight()) / h);
    // In the order of the frames: a renderer that draws on the CPU stores
    // the texture so, and a frame goes into it as a copy.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, grabber.GetPixelFormat(), GL_UNSIGNED_BYTE, nullptr);
    CLogger::Instance().Log(1, kManagerTextureLog, "MovieManager %p (owned by %s) uploading %d x %d to texture %u (%s)",
                            static_cast<const void*>(this), OwnerName(m_owner).c_str(), w, h, texture,
                            m_fileName.toStdString().c_str());
    const bool made = glGetError() == GL_NO_ERROR;
    if (made)
        ClearNewTexture(texture, w, h);
    return made;
}

void CMovieMgr::SetExactSize(bool exact)
{
    if (m_exactSize == exact)
        return;
    m_exactSize = exact;
    m_textureAllocated = false;
    m_matteAllocated = false;
}

void CMovieMgr::SetTextureScales(float x, float y)
{
    m_scaleX = x;
    m_scaleY = y;
}

void CMovieMgr::SetFieldMode(int32_t mode)
{
    m_settings.fieldMode = std::clamp(mode, 0, 2);
    // Sized again for the movie now open, at once when a context is current,
    // else before the next upload.
    m_textureAllocated = false;
    m_matteAllocated = false;
    EnsureOwnTexture();
    EnsureMatteTexture();
    if (m_grabber)
        m_grabber->SetFieldMode(m_settings.fieldMode);
    if (m_matteGrabber)
        m_matteGrabber->SetFieldMode(m_settings.fieldMode);
    m_uploadedField = -1;
}

bool CMovieMgr::ReleaseTexture(uint32_t texture)
{
    if (texture != 0 && m_compositor && texture == m_compositor->Texture()) {
        m_compositor.reset();
        ReleaseTexture(m_texture);
        return true;
    }
    if (texture == 0 || texture != m_texture)
        return false;
    m_texture = 0;
    m_textureAllocated = false;
    if (m_boundTexture == texture)
        m_boundTexture = 0;
    if (!EglContext::Current())
        return false;
    const bool exists = glIsTexture(texture) == GL_TRUE;
    CLogger::Instance().Log(exists ? 1 : 3, kManagerTextureLog,
                            exists ? "MovieManager %p (owned by %s) deleting local texture %u (%s)"
                                   : "MovieManager %p (owned by %s) NOT deleting local texture %u (%s)",
                            static_cast<void*>(this), OwnerName(m_owner).c_str(), texture,
                            m_fileName.toStdString().c_str());
    if (exists)
        glDeleteTextures(1, &texture);
    return exists;
}

// ---- shaders ----

bool CMovieMgr::OwnerTakesShaders() const
{
    if (!m_owner)
        return false;
    switch (m_owner->GetTypeId()) {
    case ptype::Media:
    case ptype::Character3D:
    case ptype::Template3D:
    case ptype::WavefrontObject:
    case ptype::StudioObject:
    case ptype::PluginObject:
    case ptype::PictureObject:
        return true;
    default:
        return false;
    }
}

bool CMovieMgr::AttachShaders()
{
    if (!OwnerTakesShaders())
        return false;
    MovieProgram wanted = MovieProgram::AlphaMap;
    if (m_matteGrabber) {
        wanted = MovieProgram::AlphaMap;
    } else if (IsQuickTimeAlpha()) {
        wanted = m_settings.invertAlpha ? MovieProgram::SwizzleInvertedAlpha : MovieProgram::SwizzleAlpha;
    } else {
        ReleaseShaders();
        return false;
    }
    if (m_shader.IsHeld() && m_shader.program == wanted) {
        m_shadersPending = false;
        return true;
    }
    if (!EglContext::Current()) {
        // Taken on the drawing thread at the first draw.
        m_shadersPending = true;
        return false;
    }
    ReleaseShaders();
    m_shadersPending = false;
    m_shader = orvia::ServiceOrDefault<CMovieShaderPrograms>().Acquire(wanted, m_path);
    if (wanted != MovieProgram::AlphaMap)
        m_settings.appliedInvert = m_settings.invertAlpha;
    return m_shader.IsHeld();
}

void CMovieMgr::ReleaseShaders()
{
    m_shadersPending = false;
    if (m_shader.IsHeld())
        orvia::ServiceOrDefault<CMovieShaderPrograms>().Release(m_shader, m_path);
}

void CMovieMgr::ReleaseSharedShaders()
{
    orvia::ServiceOrDefault<CMovieShaderPrograms>().ReleaseAll();
}

bool CMovieMgr::BeginDraw(bool bindMatte)
{
    m_programBound = false;
    m_matteBound = false;
    if (!m_ownsShaders || !EglContext::Current())
        return false;
    // A reference still to take, or one the invert switch has changed since.
    const bool invertChanged = m_shader.IsHeld() && m_shader.program != MovieProgram::AlphaMap &&
                               m_settings.appliedInvert != m_settings.invertAlpha;
    if (m_shadersPending || invertChanged)
        AttachShaders();
    if (!m_shader.IsHeld())
        return false;
    CGLSLProgram* program = orvia::ServiceOrDefault<CMovieShaderPrograms>().Get(m_shader.program);
    if (!program || !program->Use(true))
        return false;
    GLint activeUnit = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    const GLint unit = activeUnit - GL_TEXTURE0;
    const GLint nextUnit = unit + 1;
    if (m_shader.program == MovieProgram::AlphaMap) {
        if (CGLSLUniform* colour = program->GetUniform("RGBMap"))
            colour->SetIntv(&unit, 1);
        if (CGLSLUniform* alpha = program->GetUniform("AlphaMap"))
            alpha->SetIntv(&nextUnit, 1);
        CGL* gl = GL(ContextTypeCurrent);
        if (bindMatte && m_matteTexture != 0 && gl) {
            gl->ActiveTexture(static_cast<GLenum>(activeUnit + 1));
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, m_matteTexture);
            gl->ActiveTexture(static_cast<GLenum>(activeUnit));
            m_matteBound = true;
        }
    } else if (CGLSLUniform* sampler = program->GetUniform("RGBAMap")) {
        sampler->SetIntv(&unit, 1);
    }
    m_programBound = true;
    return true;
}

void CMovieMgr::EndDraw()
{
    CGL* gl = GL(ContextTypeCurrent);
    if (m_matteBound && gl) {
        GLint activeUnit = GL_TEXTURE0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
        gl->ActiveTexture(static_cast<GLenum>(activeUnit + 1));
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
        gl->ActiveTexture(static_cast<GLenum>(activeUnit));
    }
    m_matteBound = false;
    if (m_programBound) {
        if (CGLSLProgram* program = m_shader.IsHeld() ? orvia::ServiceOrDefault<CMovieShaderPrograms>().Get(m_shader.program) : nullptr)
            program->Use(false);
        m_programBound = false;
    }
}

// ---- audio ----

HRESULT CMovieMgr::ExtractAudio()
{
    if (!m_grabber)
        return E_POINTER;
    if (!m_settings.extractAudio)
        return m_audioExtracted ? S_OK : E_FAIL;
    if (m_audioExtracted)
        return S_OK;
    const LogTimerScope timing(CLogger::Instance().IsEnabled());
    m_audioExtracted = true;
    HRESULT hr = m_grabber->ExtractAudio();
    if (Succeeded(hr)) {
        CLogger::Instance().LogTimed("Movies", "Extracted audio from %s", m_path.toStdString().c_str());
        hr = AddAudioClip();
    }
    if (Failed(hr) && hr != E_NOTIMPL) {
        // The operator hears of it unless movie messages are held back.
        ShowMovieMessage(QStringLiteral("Could not add audio clip\n%1").arg(AudioClipErrorText(hr)), "Movies");
    }
    CLogger::Instance().LogTimed("Movies", "Plugin returned 0x%x adding audio", static_cast<uint32_t>(hr));
    return hr;
}

HRESULT CMovieMgr::AddAudioClip()
{
    CNode* node = m_owner ? m_owner->GetOwnerNode() : nullptr;
    CSceneGraph* scene = node ? node->GetScene() : nullptr;
    auto* clips = scene ? dynamic_cast<IAudioClipOutput*>(scene->GetFrameBuffer()) : nullptr;
    if (!clips) {
        // No output takes the clip: the sound stays with the grabber, which
        // hands it to the output a frame at a time as the movie is drawn
        // (PlayFrameAudio).
        return E_NOTIMPL;
    }
    SyncOutputFrameRate();
    std::unique_ptr<CAudioBlock> block = m_grabber->DetachAudioBlock();
    if (!block)
        return E_POINTER;
    // A movie without pictures counts its frames in output frames already.
    const float rate = HasVideo() ? GetFrameRate() : static_cast<float>(GetOutputFrameRate());
    const HRESULT hr = clips->AddAudioClip(*node, block, m_frameCount, m_settings.inPoint, m_settings.outPoint,
                                           m_settings.loop, m_settings.loopTo, rate);
    // A refused block stays the grabber's; an accepted one is the clip's.
    if (block)
        m_grabber->SetAudioBlock(std::move(block));
    return hr;
}

bool CMovieMgr::SoundsOnOutput() const
{
    CNode* node = m_owner ? m_owner->GetOwnerNode() : nullptr;
    CSceneGraph* scene = node ? node->GetScene() : nullptr;
    return scene && scene->UsesFieldRendering();
}

bool CMovieMgr::DrawsInTime() const
{
    CNode* node = m_owner ? m_owner->GetOwnerNode() : nullptr;
    CSceneGraph* scene = node ? node->GetScene() : nullptr;
    const ISceneOutput* output = scene ? scene->GetFrameBuffer() : nullptr;
    return output && scene->UsesFieldRendering() && output->PlaysInTime() && !output->IsRenderingOffline() &&
           !output->IsExporting();
}

HRESULT CMovieMgr::PlayFrameAudio(int32_t audioFrame)
{
    CNode* node = m_owner ? m_owner->GetOwnerNode() : nullptr;
    CSceneGraph* scene = node ? node->GetScene() : nullptr;
    if (!scene || !scene->UsesFieldRendering())
        return S_OK;
    ISceneOutput* output = scene->GetFrameBuffer();
    if (!output || !m_grabber)
        return E_POINTER;
    auto* source = dynamic_cast<IOutputAudioSource*>(output);
    IOutputAudio* audio = source ? source->GetAudioOutput() : nullptr;
    if (!audio)
        return E_FAIL;
    // The frame's own share of the sample cadence, from where it starts.
    const uint32_t perFrame = audio->GetSamplesOfFrame(audioFrame);
    if (perFrame == 0)
        return E_FAIL;
    if (Failed(m_grabber->SetAudioPosition(audio->FrameToAudioPosition(audioFrame))))
        return E_FAIL;
    grabbers::AudioBuffer<int16_t> buffer(perFrame);
    const HRESULT got = m_grabber->GetAudio(&buffer);
    if (Failed(got))
        return got;
    const std::string sourceName = node->GetName();
    const HRESULT played =
        audio->PlaySource(sourceName.c_str(), audioFrame, buffer.GetSamples(), buffer.GetFrames(), buffer.GetChannels());
    buffer.Complete();
    return played;
}

// ---- settings ----

void CMovieMgr::SetSettings(const Settings& settings)
{
    m_settings = settings;
    m_rate = 1.0f;
    m_thirdSwitch = false;
}

void CMovieMgr::SetInvertAlpha(bool on)
{
    m_settings.appliedInvert = m_settings.invertAlpha;
    m_settings.invertAlpha = on;
}

void CMovieMgr::SetRange(int32_t in, int32_t out, int32_t loopTo)
{
    m_settings.inPoint = in;
    m_settings.outPoint = out;
    m_settings.loopTo = loopTo;
    RenewAudioClipRange();
}

void CMovieMgr::SetLoop(bool loop)
{
    m_settings.loop = loop;
    RenewAudioClipRange();
}

void CMovieMgr::RenewAudioClipRange()
{
    // The sound handed to the output as a clip follows the movie's trim.
    if (!m_audioExtracted)
        return;
    CNode* node = m_owner ? m_owner->GetOwnerNode() : nullptr;
    CSceneGraph* scene = node ? node->GetScene() : nullptr;
    if (auto* clips = scene ? dynamic_cast<IAudioClipOutput*>(scene->GetFrameBuffer()) : nullptr)
        clips->SetAudioClipRange(*node, m_settings.inPoint, m_settings.outPoint, m_settings.loop, m_settings.loopTo);
}

uint32_t CMovieMgr::GetFlags() const
{
    uint32_t flags = kFlagPlaybackValid | kFlagPrefetchValid;
    flags |= m_settings.loop ? kFlagLoop : 0;
    flags |= m_settings.ignorePauses ? kFlagIgnorePauses : 0;
    flags |= m_thirdSwitch ? kFlagThirdSwitch : 0;
    flags |= m_settings.playToEnd ? kFlagPlayToEnd : 0;
    flags |= m_settings.invertAlpha ? kFlagInvertAlpha : 0;
    flags |= m_settings.compositeMatte ? kFlagCompositeMatte : 0;
    flags |= m_settings.extractAudio ? kFlagExtractAudio : 0;
    flags |= m_settings.audioOption2 ? kFlagAudioOption2 : 0;
    flags |= m_settings.resetOutPoint ? kFlagResetOutPoint : 0;
    flags |= (static_cast<uint32_t>(m_prefetchCount) & kPrefetchMask) << kPrefetchShift;
    return flags;
}

void CMovieMgr::SetFlags(uint32_t flags)
{
    const bool playback = (flags & kFlagPlaybackValid) != 0;
    m_settings.loop = (flags & kFlagLoop) != 0;
    m_settings.ignorePauses = playback && (flags & kFlagIgnorePauses) != 0;
    m_thirdSwitch = playback && (flags & kFlagThirdSwitch) != 0;
    m_settings.playToEnd = playback && (flags & kFlagPlayToEnd) != 0;
    m_settings.invertAlpha = (flags & kFlagInvertAlpha) != 0;
    m_settings.appliedInvert = m_settings.invertAlpha;
    m_settings.compositeMatte = (flags & kFlagCompositeMatte) != 0;
    m_settings.extractAudio = (flags & kFlagExtractAudio) != 0;
    m_settings.audioOption2 = (flags & kFlagAudioOption2) != 0;
    m_settings.resetOutPoint = (flags & kFlagResetOutPoint) != 0;
    m_prefetchCount = (flags & kFlagPrefetchValid) != 0
                        ? static_cast<int32_t>((flags >> kPrefetchShift) & kPrefetchMask)
                        : GetMovieDefaultOption();
}

GrabberPlayRange CMovieMgr::GrabberRange() const
{
    GrabberPlayRange range;
    range.first = m_settings.inPoint;
    range.last = m_settings.outPoint;
    range.loopTo = m_settings.loopTo;
    range.loopAt = m_settings.outPoint;
    range.loopsLeft = m_settings.loop ? -1 : 0;
    return range;
}

bool CMovieMgr::ApplyRange()
{
    if (!m_grabber)
        return false;
    m_grabber->SetPlayRange(GrabberRange());
    // The matte's frames are the movie's: its decoder reads ahead alike.
    if (m_matteGrabber)
        m_matteGrabber->SetPlayRange(GrabberRange());
    return true;
}

void CMovieMgr::SetPrefetchCount(int32_t count)
{
    m_prefetchCount = std::clamp(count, 0, kMostPrefetch);
    if (m_grabber)
        m_grabber->Prefetch(m_prefetchCount);
}

int32_t CMovieMgr::GetMovieDefaultOption()
{
    return s_defaultPrefetch.load();
}

void CMovieMgr::SetMovieDefaultOption(int32_t frames)
{
    s_defaultPrefetch.store(std::clamp(frames, 0, kMostPrefetch));
}

int32_t CMovieMgr::GetMovieDefaultPreloadMode()
{
    return s_defaultPreloadMode.load();
}

void CMovieMgr::SetMovieDefaultPreloadMode(int32_t mode)
{
    s_defaultPreloadMode.store(mode == 1 ? 1 : 0);
}

// ---- the movie's shape ----

int32_t CMovieMgr::GetWidth() const
{
    return m_grabber ? m_grabber->GetWidth() : 1;
}

int32_t CMovieMgr::GetHeight() const
{
    return m_grabber ? m_grabber->GetHeight() : 1;
}

int32_t CMovieMgr::GetBitDepth() const
{
    return m_grabber ? m_grabber->GetBitDepth() : 0;
}

uint32_t CMovieMgr::GetPixelFormat() const
{
    return m_grabber ? m_grabber->GetPixelFormat() : 0;
}

float CMovieMgr::GetFrameRate() const
{
    return m_grabber ? m_grabber->GetFrameRate() : 0.0f;
}

void CMovieMgr::SetFrameRate(float rate)
{
    if (m_grabber)
        m_grabber->SetFrameRate(rate);
}

bool CMovieMgr::HasVideo() const
{
    return m_grabber && m_grabber->HasVideo();
}

bool CMovieMgr::HasAudio() const
{
    return m_grabber && m_grabber->HasAudio();
}

bool CMovieMgr::IsQuickTime() const
{
    return m_grabber && m_grabber->IsQuickTime();
}

bool CMovieMgr::IsTopDown() const
{
    return m_grabber && m_grabber->IsTopDown();
}

bool CMovieMgr::IsQuickTimeAlpha() const
{
    return IsQuickTime() && GetBitDepth() == 32;
}

bool CMovieMgr::StartStop(bool start)
{
    return m_grabber && m_grabber->Start(start);
}

bool CMovieMgr::Wait(int32_t timeoutMs)
{
    return m_grabber && m_grabber->Wait(timeoutMs);
}

} // namespace orvia
