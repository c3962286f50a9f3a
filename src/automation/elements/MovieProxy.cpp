#include "automation/elements/MovieProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/SizeProxy.h"
#include "automation/elements/DBLinkProxy.h"
#include "automation/elements/ElementKinds.h"
#include "automation/ports/ElementCanvas.h"
#include "media/movie/MovieMgr.h"
#include "media/movie/MovieNameResolver.h"
#include "media/movie/MoviePrimitive.h"
#include "objects2d/2DObjectPrimitive.h"

namespace orvia::automation {

namespace {

using MovieP = CMovieProxy;

void AddMovieSwitch(CDispatchMap& map, const char* name, const char* getLog, const char* setLog, uint32_t which)
{
    AddProperty<MovieP>(
        map, name, VT_BOOL, [=](MovieP& p) { return Variant::FromBool(p.GetSwitch(getLog, which)); },
        [=](MovieP& p, const Variant& v) { p.SetSwitch(setLog, which, v.Int64() != 0); });
}

void AddMovieLong(CDispatchMap& map, const char* name, int32_t (MovieP::*get)(), void (MovieP::*set)(int32_t))
{
    AddProperty<MovieP>(
        map, name, VT_I4, [get](MovieP& p) { return Variant::FromI4((p.*get)()); },
        [set](MovieP& p, const Variant& v) { (p.*set)(static_cast<int32_t>(v.Int64())); });
}

CDispatchMap MakeMovieMap()
{
    CDispatchMap map(&CElementProxy::Map());
    AddProperty<MovieP>(
        map, "VLUpdateEnable", VT_BOOL, [](MovieP& p) { return Variant::FromBool(p.GetVLUpdateEnable()); },
        [](MovieP& p, const Variant& v) { p.SetVLUpdateEnable(v.Int64() != 0); });
    AddProperty<MovieP>(
        map, "Filename", VT_VARIANT, [](MovieP& p) { return p.GetFilename(); },
        [](MovieP& p, const Variant& v) { p.SetFilename(v); });
    AddMovieSwitch(map, "IgnorePauses", "CMovieProxy::GetIgnorePauses", "CMovieProxy::SetIgnorePauses",
                   MovieP::kIgnorePauses);
    AddMovieLong(map, "InPoint", &MovieP::GetInPoint, &MovieP::SetInPoint);
    AddMovieLong(map, "OutPoint", &MovieP::GetOutPoint, &MovieP::SetOutPoint);
    AddMovieLong(map, "LoopFrame", &MovieP::GetLoopFrame, &MovieP::SetLoopFrame);
    AddMovieSwitch(map, "PlayToEnd", "CMovieProxy::GetPlayToEnd", "CMovieProxy::SetPlayToEnd", MovieP::kPlayToEnd);
    AddMovieSwitch(map, "Preload", "CMovieProxy::GetPreload", "CMovieProxy::SetPreload", MovieP::kPreload);
    AddMovieSwitch(map, "Loop", "CMovieProxy::GetLoop", "CMovieProxy::SetLoop", MovieP::kLoop);
    AddProperty<MovieP>(
        map, "ExternalUpdateEnable", VT_BOOL,
        [](MovieP& p) { return Variant::FromBool(p.GetExternalUpdateEnable()); },
        [](MovieP& p, const Variant& v) { p.SetExternalUpdateEnable(v.Int64() != 0); });
    AddProperty<MovieP>(
        map, "ReplaceMode", VT_I4, [](MovieP& p) { return Variant::FromI4(p.GetReplaceMode()); },
        [](MovieP& p, const Variant& v) { p.SetReplaceMode(static_cast<int32_t>(v.Int64())); });
    AddMethod<MovieP>(map, "RefreshTexture", {}, VT_EMPTY, [](MovieP& p, DispatchCall&) {
        p.RefreshTexture();
        return Variant();
    });
    AddReadOnly<MovieP>(map, "DBLink", VT_DISPATCH, [](MovieP& p) { return DispatchValue(p.DBLink()); });
    AddReadOnly<MovieP>(map, "ImageSize", VT_DISPATCH, [](MovieP& p) { return DispatchValue(p.ImageSize()); });
    AddProperty<MovieP>(
        map, "TemplateSize", VT_DISPATCH, [](MovieP& p) { return DispatchValue(p.GetTemplateSize()); },
        [](MovieP& p, const Variant& v) { p.SetTemplateSize(DispatchOf(v)); });
    AddReadOnly<MovieP>(map, "TextureSize", VT_DISPATCH, [](MovieP& p) { return DispatchValue(p.TextureSize()); });
    AddReadOnly<MovieP>(map, "TotalFrames", VT_I4, [](MovieP& p) { return Variant::FromI4(p.TotalFrames()); });
    AddMovieSwitch(map, "ExtractAudio", "CMovieProxy::GetExtractAudio", "CMovieProxy::SetExtractAudio",
                   MovieP::kExtractAudio);
    AddProperty<MovieP>(
        map, "AutoTrim", VT_BOOL, [](MovieP& p) { return Variant::FromBool(p.GetAutoTrim()); },
        [](MovieP& p, const Variant& v) { p.SetAutoTrim(v.Int64() != 0); });
    // Reading the object itself as a value reads its file name.
    map.SetDefaultMember(QStringLiteral("Filename"));
    return map;
}

} // namespace

#define ORVIA_MOVIE_MEMBER(name) "CMovieProxy::" name, EntryLine("CMovieProxy::" name, this)

CMovieProxy::CMovieProxy(CPrimitive* primitive, CNode* node) : CEmbeddableImageElementProxy(primitive, node)
{
    m_kind = elementkind::kMovie;
}

const CDispatchMap& CMovieProxy::Map()
{
    static const CDispatchMap map = MakeMovieMap();
    return map;
}

namespace {

// The movie's template size, kept as two of its named properties.
constexpr const char* kTemplateWidth = "TemplateWidth";
constexpr const char* kTemplateHeight = "TemplateHeight";

int32_t TemplateSide(CMoviePrimitive& movie, const char* name)
{
    Variant value;
    return movie.GetInternalProperty(QString::fromLatin1(name), &value, 0) ? static_cast<int32_t>(value.Int64()) : 0;
}

void SetTemplateSides(CMoviePrimitive& movie, int32_t width, int32_t height)
{
    movie.SetInternalProperty(QString::fromLatin1(kTemplateWidth), Variant::FromI4(width), 0);
    movie.SetInternalProperty(QString::fromLatin1(kTemplateHeight), Variant::FromI4(height), 0);
}

} // namespace

template <class Result, class Body>
Result CMovieProxy::WithMovie(Result empty, Body&& body)
{
    return WithPrimitive(empty, [&](CPrimitive& primitive) {
        auto* movie = dynamic_cast<CMoviePrimitive*>(&primitive);
        return movie ? static_cast<Result>(body(*movie)) : empty;
    });
}

Variant CMovieProxy::GetFilename()
{
    return RunMember(this, ORVIA_MOVIE_MEMBER("GetFilename"), [this] {
        return Variant::FromString(
            WithMovie(QString(), [](CMoviePrimitive& m) { return m.GetMovieFileName(false); }));
    });
}

void CMovieProxy::SetFilename(const Variant& file)
{
    RunMember(this, ORVIA_MOVIE_MEMBER("SetFilename"), [&] {
        const QString name = file.String();
        // A name from outside: found in the media folders, or nothing.
        const QString path = ResolveMovieName(name, CurrentMovieNameRules());
        if (path.isEmpty())
            return;
        IElementCanvas* canvas = Canvas();
        const bool madeCurrent = canvas && canvas->HasActiveView() && canvas->MakeCurrent();
        WithMovie(false, [&](CMoviePrimitive& m) {
            // A replacement that takes the new movie's size forgets the old template size.
            if (m_replaceMode != 0)
                SetTemplateSides(m, 0, 0);
            return m.SetMovieFile(path, false, true, false);
        });
        if (madeCurrent)
            canvas->ReleaseContext();
    });
}

bool CMovieProxy::GetSwitch(const char* logName, uint32_t which)
{
    return RunMember(this, logName, EntryLine(logName, this), [&] {
        return WithMovie(false, [&](CMoviePrimitive& m) {
            const CMovieMgr& manager = m.GetMovieMgr();
            switch (which) {
            case kIgnorePauses:
                return manager.GetIgnorePauses();
            case kPlayToEnd:
                return manager.GetPlayToEnd();
            case kPreload:
                return m.IsPreloadMovie();
            case kLoop:
                return manager.GetLoop();
            case kExtractAudio:
                return manager.GetExtractAudio();
            default:
                return false;
            }
        });
    });
}

void CMovieProxy::SetSwitch(const char* logName, uint32_t which, bool on)
{
    RunMember(this, logName, EntryLine(logName, this, QString::asprintf(",%d", on ? 1 : 0)), [&] {
        WithMovie(false, [&](CMoviePrimitive& m) {
            CMovieMgr& manager = m.GetMovieMgr();
            switch (which) {
            case kIgnorePauses:
                manager.SetIgnorePauses(on);
                break;
            case kPlayToEnd:
                manager.SetPlayToEnd(on);
                break;
            case kPreload:
                m.SetPreloadMovie(on, false);
                break;
            case kLoop:
                manager.SetLoop(on);
                break;
            case kExtractAudio:
                manager.SetExtractAudio(on);
                if (on)
                    manager.ExtractAudio();
                break;
            default:
                break;
            }
            return true;
        });
    });
}

int32_t CMovieProxy::GetInPoint()
{
    return RunMember(this, ORVIA_MOVIE_MEMBER("GetInPoint"),
                     [this] { return WithMovie(0, [](CMoviePrimitive& m) { return m.GetMovieMgr().GetInPoint(); }); });
}

void CMovieProxy::SetInPoint(int32_t frame)
{
    RunMember(this, "CMovieProxy::SetInPoint", EntryLine("CMovieProxy::SetInPoint", this, QString::asprintf(",%d", frame)),
              [&] { WithMovie(false, [&](CMoviePrimitive& m) { return m.SetInPoint(frame); }); });
}

int32_t CMovieProxy::GetOutPoint()
{
    return RunMember(this, ORVIA_MOVIE_MEMBER("GetOutPoint"),
                     [this] { return WithMovie(0, [](CMoviePrimitive& m) { return m.GetMovieMgr().GetOutPoint(); }); });
}

void CMovieProxy::SetOutPoint(int32_t frame)
{
    RunMember(this, "CMovieProxy::SetOutPoint",
              EntryLine("CMovieProxy::SetOutPoint", this, QString::asprintf(",%d", frame)),
              [&] { WithMovie(false, [&](CMoviePrimitive& m) { return m.SetOutPoint(frame); }); });
}

int32_t CMovieProxy::GetLoopFrame()
{
    return RunMember(this, ORVIA_MOVIE_MEMBER("GetLoopFrame"),
                     [this] { return WithMovie(0, [](CMoviePrimitive& m) { return m.GetMovieMgr().GetLoopTo(); }); });
}

void CMovieProxy::SetLoopFrame(int32_t frame)
{
    RunMember(this, "CMovieProxy::SetLoopFrame",
              EntryLine("CMovieProxy::SetLoopFrame", this, QString::asprintf(",%d", frame)), [&] {
                  WithMovie(false, [&](CMoviePrimitive& m) {
                      m.SetLoopFrame(frame);
                      return true;
                  });
              });
}

void CMovieProxy::SetReplaceMode(int32_t mode)
{
    RunMember(this, ORVIA_MOVIE_MEMBER("SetReplaceMode"), [&] { m_replaceMode = mode; });
}

void CMovieProxy::RefreshTexture()
{
    RunMember(this, ORVIA_MOVIE_MEMBER("RefreshTexture"), [this] {
        WithMovie(false, [](CMoviePrimitive& m) {
            m.GetMovieMgr().RefreshTexture();
            return true;
        });
    });
}

CDispatchObject* CMovieProxy::DBLink()
{
    return RunMember(this, ORVIA_MOVIE_MEMBER("DBLink"), [this] {
        return WithPrimitive(static_cast<CDispatchObject*>(nullptr),
                             [](CPrimitive& p) -> CDispatchObject* { return new CDBLinkProxy(&p, 0); });
    });
}

CDispatchObject* CMovieProxy::ImageSize()
{
    return RunMember(this, ORVIA_MOVIE_MEMBER("ImageSize"), [this] {
        return WithMovie(static_cast<CDispatchObject*>(nullptr), [](CMoviePrimitive& m) -> CDispatchObject* {
            return new CSizeProxy(m.GetMovieMgr().GetWidth(), m.GetMovieMgr().GetHeight());
        });
    });
}

CDispatchObject* CMovieProxy::GetTemplateSize()
{
    return RunMember(this, ORVIA_MOVIE_MEMBER("GetTemplateSize"), [this] {
        return WithMovie(static_cast<CDispatchObject*>(nullptr), [](CMoviePrimitive& m) -> CDispatchObject* {
            return new CSizeProxy(TemplateSide(m, kTemplateWidth), TemplateSide(m, kTemplateHeight));
        });
    });
}

CDispatchObject* CMovieProxy::TextureSize()
{
    return RunMember(this, ORVIA_MOVIE_MEMBER("GetTextureSize"), [this] {
        return WithMovie(static_cast<CDispatchObject*>(nullptr), [](CMoviePrimitive& m) -> CDispatchObject* {
            // The texture of the image the movie shows through; 0 x 0 without one.
            int32_t width = 0;
            int32_t height = 0;
            if (C2DObjectPrimitive* image = m.GetEmbeddedImage(); !image || !image->GetTextureSize(&width, &height))
                width = height = 0;
            return new CSizeProxy(width, height);
        });
    });
}

void CMovieProxy::SetTemplateSize(CDispatchObject* size)
{
    RunMember(this, ORVIA_MOVIE_MEMBER("SetTemplateSize"), [&] {
        auto* given = dynamic_cast<CSizeProxy*>(size);
        if (!given)
            return; // only a size object sizes the movie
        const int32_t height = given->Height();
        const int32_t width = given->Width();
        WithMovie(false, [&](CMoviePrimitive& m) {
            SetTemplateSides(m, width, height);
            return true;
        });
    });
}

int32_t CMovieProxy::TotalFrames()
{
    return RunMember(this, ORVIA_MOVIE_MEMBER("TotalFrames"),
                     [this] { return WithMovie(0, [](CMoviePrimitive& m) { return m.GetTotalFrames(); }); });
}

bool CMovieProxy::GetAutoTrim()
{
    return RunMember(this, ORVIA_MOVIE_MEMBER("GetAutoTrim"), [this] {
        return WithMovie(false, [](CMoviePrimitive& m) { return m.GetMovieMgr().GetResetOutPoint(); });
    });
}

void CMovieProxy::SetAutoTrim(bool on)
{
    bool isMovie = false;
    RunMember(this, "CMovieProxy::SetAutoTrim",
              EntryLine("CMovieProxy::SetAutoTrim", this, QString::asprintf(",%d", on ? 1 : 0)), [&] {
                  isMovie = WithMovie(false, [&](CMoviePrimitive& m) {
                      m.GetMovieMgr().SetResetOutPoint(on);
                      return true;
                  });
              });
    // Without trimming the movie plays to its last frame.
    if (isMovie && !on)
        SetOutPoint(TotalFrames() - 1);
}

bool CMovieProxy::GetVLUpdateEnable()
{
    return RunMember(this, ORVIA_MOVIE_MEMBER("GetVLUpdateEnable"), [this] {
        return WithMovie(false, [](CMoviePrimitive& m) {
            const C2DObjectPrimitive* image = m.GetEmbeddedImage();
            return image && image->GetRemoteUpdate() != 0;
        });
    });
}

void CMovieProxy::SetVLUpdateEnable(bool enable)
{
    RunMember(this, ORVIA_MOVIE_MEMBER("SetVLUpdateEnable"), [&] {
        WithMovie(false, [&](CMoviePrimitive& m) {
            if (C2DObjectPrimitive* image = m.GetEmbeddedImage())
                image->SetUpdateWords(enable ? 1 : 0, image->GetExternalUpdate(), image->GetWordAfterUpdateFlags());
            return true;
        });
    });
}

bool CMovieProxy::GetExternalUpdateEnable()
{
    return RunMember(this, ORVIA_MOVIE_MEMBER("GetExternalUpdateEnable"), [this] {
        return WithMovie(false, [](CMoviePrimitive& m) {
            const C2DObjectPrimitive* image = m.GetEmbeddedImage();
            return image && image->GetExternalUpdate() != 0;
        });
    });
}

void CMovieProxy::SetExternalUpdateEnable(bool enable)
{
    RunMember(this, ORVIA_MOVIE_MEMBER("SetExternalUpdateEnable"), [&] {
        WithMovie(false, [&](CMoviePrimitive& m) {
            if (C2DObjectPrimitive* image = m.GetEmbeddedImage())
                image->SetUpdateWords(image->GetRemoteUpdate(), enable ? 1 : 0, image->GetWordAfterUpdateFlags());
            return true;
        });
    });
}

#undef ORVIA_MOVIE_MEMBER

} // namespace orvia::automation
