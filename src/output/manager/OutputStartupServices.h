#pragma once

// COutputStartupServices: the services of the frame-buffer manager that run
// at start-up or on request:
//   - the default cut effects in "CutEffects" ("EFFECT IN", "EFFECT OUT"):
//     saved from the current frame buffer as a whole new group that replaces
//     the old one in one change (a crash or a reader never meets the key
//     deleted or half written), loaded into frame buffers 1 to n;
//   - the 3D canvas set-up and the renderer warm-up, whose waits for a scene
//     to end are bounded ("Init3D Wait Limit" ms in "Settings", default
//     30000) and keep the calling thread's messages flowing;
//   - the touch-screen assignments "Touch Framebuffer %i" in "Preferences".
// Runs on the user-interface thread.

#include "platform/dispatch/HResult.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>

class CSceneGraph;

namespace orvia {

class CFrameBufferMgr;

class COutputStartupServices
{
public:
    static constexpr uint32_t kDefaultWaitLimitMs = 30000;

    explicit COutputStartupServices(CFrameBufferMgr& manager) : m_manager(manager) {}

    // load false: saves the current frame buffer's defaults; true: reads
    // them into frame buffers 1 to `count` (-1: the output count).
    bool LoadDefaultCutEffects(bool load, int32_t count);
    HRESULT Init3D();
    HRESULT RunRendererCatchUp(const QString& glVendor, const QString& glRenderer);
    // Frame-buffer number -> touch-screen name ("" for none).
    void SaveTouchScreenAssignments(const std::map<int32_t, QString>& screens);

    // Waits while `isRunning` answers true, testing every 16 ms and handling
    // the calling thread's messages meanwhile; false (logged) after `limitMs`.
    static bool WaitForSceneEnd(const std::function<bool()>& isRunning, uint32_t limitMs);
    static uint32_t WaitLimitMs();

private:
    bool SaveDefaultCutEffects();
    bool ReadDefaultCutEffects(int32_t count);
    bool WaitForScene(CSceneGraph* scene);

    CFrameBufferMgr& m_manager;
};

} // namespace orvia
