#pragma once

// CMovieProxy: the element proxy of a movie object. Scripts change its
// file, its in, out and loop frames and its playback switches, and read its
// frame size and length. A bare file name is looked up in the media
// ("MOVIES") folders, as every movie name from outside is (a name that
// resolves to no movie there changes nothing). The movie's remote-control
// and external update switches are those of the 2D image it is shown
// through.
//
// Members after the element's, in map order: VLUpdateEnable, Filename
// (also the object's default value), IgnorePauses, InPoint, OutPoint,
// LoopFrame, PlayToEnd, Preload, Loop, ExternalUpdateEnable, ReplaceMode,
// RefreshTexture, DBLink, ImageSize, TemplateSize, TextureSize,
// TotalFrames, ExtractAudio, AutoTrim.

#include "automation/elements/EmbeddableImageElementProxy.h"

class CMoviePrimitive;

namespace orvia::automation {

class CMovieProxy : public CEmbeddableImageElementProxy
{
public:
    CMovieProxy(CPrimitive* primitive, CNode* node);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CMovieProxy"; }

    Variant GetFilename();
    void SetFilename(const Variant& file);
    bool GetSwitch(const char* logName, uint32_t which);
    void SetSwitch(const char* logName, uint32_t which, bool on);
    int32_t GetInPoint();
    void SetInPoint(int32_t frame);
    int32_t GetOutPoint();
    void SetOutPoint(int32_t frame);
    int32_t GetLoopFrame();
    void SetLoopFrame(int32_t frame);
    int32_t GetReplaceMode() const { return m_replaceMode; }
    void SetReplaceMode(int32_t mode);
    void RefreshTexture();
    CDispatchObject* DBLink();
    CDispatchObject* ImageSize();
    // The template size the movie keeps (0 x 0 when none); set only from a size object.
    CDispatchObject* GetTemplateSize();
    void SetTemplateSize(CDispatchObject* size);
    // The level-0 size of the texture of the image the movie shows through (0 x 0 without one).
    CDispatchObject* TextureSize();
    int32_t TotalFrames();
    bool GetAutoTrim();
    void SetAutoTrim(bool on);

    bool GetVLUpdateEnable() override;
    void SetVLUpdateEnable(bool enable) override;
    bool GetExternalUpdateEnable() override;
    void SetExternalUpdateEnable(bool enable) override;

    // Switches the movie keeps (GetSwitch, SetSwitch).
    static constexpr uint32_t kIgnorePauses = 0;
    static constexpr uint32_t kPlayToEnd = 1;
    static constexpr uint32_t kPreload = 2;
    static constexpr uint32_t kLoop = 3;
    static constexpr uint32_t kExtractAudio = 4;

protected:
    ~CMovieProxy() override = default;

private:
    template <class Result, class Body>
    Result WithMovie(Result empty, Body&& body);

    int32_t m_replaceMode = 0;
};

} // namespace orvia::automation
