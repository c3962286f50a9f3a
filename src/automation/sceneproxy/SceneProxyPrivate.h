#pragma once

// The scene proxy's recorded key frames and the lock guard its members
// share; only the scene proxy's own files include this.

#include "automation/sceneproxy/SceneProxy.h"

#include <QString>

#include <map>
#include <mutex>
#include <tuple>

class CMfcglView;
class CTimelineDoc;

namespace orvia::automation {

// The canvas document of the scene: its own, else the application's (the
// scenes the outputs play carry none); null without either
// (SceneProxyIdentity.cpp).
CTimelineDoc* SceneCanvasDocument(const CSceneGraph& scene);
// The canvas view of that document; null without one (SceneProxyIdentity.cpp).
CMfcglView* SceneCanvasView(CSceneProxy& proxy);
// At the proxy's release: its effects leave its buffer on the
// user-interface thread, asked of it from any other (SceneProxyEffects.cpp).
void ReleaseSceneEffects(CSceneProxy& proxy);

// One key edit's place: ordered by the case-sensitive node name, then the
// attribute id, then the frame.
struct SceneKeyFramePlace
{
    QString node;
    int32_t attribute = 0;
    int32_t frame = 0;

    bool operator<(const SceneKeyFramePlace& other) const
    {
        return std::tie(node, attribute, frame) < std::tie(other.node, other.attribute, other.frame);
    }
};

struct SceneKeyFrameEdit
{
    double value = 0.0;
    int32_t interpolation = -1;
};

struct SceneKeyFrameLog
{
    std::mutex lock; // guards edits (the canvas records, the macro host flushes)
    std::map<SceneKeyFramePlace, SceneKeyFrameEdit> edits;
};

// The proxy's own lock for one member: taken without time-out, released on
// every way out.
class SceneProxyLock
{
public:
    explicit SceneProxyLock(CSafeAccessProxy& proxy) : m_proxy(proxy)
    {
        m_proxy.TryLock(CSafeAccessProxy::kNoTimeout);
    }
    ~SceneProxyLock() { m_proxy.Unlock(); }
    SceneProxyLock(const SceneProxyLock&) = delete;
    SceneProxyLock& operator=(const SceneProxyLock&) = delete;

private:
    CSafeAccessProxy& m_proxy;
};

// The error texts of the node members.
inline const QString kSceneErrInvalidScene = QStringLiteral("Invalid Scene");
inline const QString kSceneErrInvalidItem = QStringLiteral("Invalid Item");
inline const QString kSceneErrInvalidItemProxy = QStringLiteral("Invalid Item Proxy");
inline const QString kSceneErrInvalidNodeIndex = QStringLiteral("Invalid Node Index");

} // namespace orvia::automation
