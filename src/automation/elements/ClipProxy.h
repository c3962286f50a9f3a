#pragma once

// CClipProxy: the element proxy of a clip object, which controls one clip
// on a clip device port (through the clip devices' service,
// scene/ports/ClipDevices.h). Scripts read and change the clip's record
// (port, in and out points, delays, loop frame, name, video, audio and
// loop), and load, cue, play and stop the clip on its device.
//
// Members that change the record tell the views (change 1, argument 2)
// unless HoldOffUIUpdate is set. Device failures reach no script: the
// device members return nothing (LoadCurrent its load's result).
//
// Members after the element's, in map order: PortNumber, Duration,
// HardwareType, ClipExists, EnableLoopFrame, InPoint, OutPoint, KeyDelay,
// AudioDelay, LoopFrame, AVIFile, Loop, Audio, Video, HoldOffUIUpdate,
// CueNextClip, Play, PlayIM, Stop, GotoInPoint, GotoFrame, Load,
// LoadCurrent, RebuildFG.

#include "automation/elements/ElementProxy.h"

#include <functional>

class CClipData;
class CClipPrimitive;

namespace orvia::automation {

class CClipProxy : public CElementProxy
{
public:
    // What Load gives the clip (its text and numbers as a script passes them).
    struct LoadRequest
    {
        QString file;
        bool loop = false;
        bool audio = false;
        bool video = false;
        int32_t inPoint = 0;
        int32_t outPoint = 0;
        int32_t filler = 0;
        int32_t matteDelay = 0;
        int32_t audioDelay = 0;
    };

    CClipProxy(CPrimitive* primitive, CNode* node);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CClipProxy"; }

    // A value of the clip's record (0, empty or FALSE without a clip).
    int32_t ReadRecord(const char* logName, const std::function<int32_t(const CClipData&)>& read);
    // Changes the clip's own record, then tells the views.
    void ChangeRecord(const char* logName, int32_t value, const std::function<void(CClipData&)>& change);
    QString HardwareType();
    bool ClipExists();
    void EnableLoopFrame(int32_t frame);
    QString GetAVIFile();
    void SetAVIFile(const QString& file);
    void SetLoop(int32_t loop);
    bool GetHoldOffUIUpdate() const { return m_holdOffUIUpdate; }
    void SetHoldOffUIUpdate(bool holdOff);
    void CueNextClip();
    // A start frame of -1 plays from the clip's in point.
    void Play(const char* logName, const Variant& startFrame);
    void Stop();
    void GotoInPoint();
    void GotoFrame(int32_t offset);
    void Load(const LoadRequest& request);
    bool LoadCurrent();
    void RebuildFG();

    static constexpr uint32_t kChangeClip = 1;
    static constexpr uint32_t kChangeArgument = 2;

protected:
    ~CClipProxy() override = default;

private:
    template <class Result, class Body>
    Result WithClip(Result empty, Body&& body);
    void NotifyChange();

    bool m_holdOffUIUpdate = false;
};

} // namespace orvia::automation
