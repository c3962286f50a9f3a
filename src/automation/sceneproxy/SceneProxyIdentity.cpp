// The scene proxy's identity and document members: message number, events,
// frame buffer, index, names, file, persistence and priorities, focus and
// GUID. The play item that holds the scene in its output keeps the file
// path, the GUID text, the id and the swap-update-priority flag; the scene
// keeps its name, description, persistence and priority, and re-files
// itself in its scene manager when they change (SceneGraphIdentity.cpp).
// GetParameterList and Parameters are not built yet (the scene's parameter
// list has no automation form): they answer Nothing.

#include "automation/sceneproxy/SceneProxyRows.h"

#include "automation/AutomationMember.h"
#include "automation/MemberRows.h"
#include "automation/appproxies/FrameBufferProxy.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/ParameterListProxy.h"
#include "automation/ports/ParameterLists.h"
#include "automation/sceneproxy/SceneParameterList.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "automation/sceneproxy/SceneProxyPrivate.h"
#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "scene/graph/SceneGraph.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/TransformEvents.h"
#include "views/MfcglView.h"

#include <QFileInfo>

namespace orvia::automation {

namespace {

const QString kIdentityMessageExtension = QStringLiteral(".orv");
// Render-order notices after SwapPriority: the node is about to move, then
// its priority changed.
constexpr uint32_t kIdentityHintNodeLeaving = 5;
constexpr uint32_t kIdentityHintPriority = 4;

CPlayItem* IdentityItemOf(const CSceneGraph& scene)
{
    return dynamic_cast<CPlayItem*>(scene.GetPlayEntry());
}


// The scene's settings changed: the document's views and the outputs' lists show it again.
void IdentityNotify(CSceneGraph& scene)
{
    if (CTimelineDoc* document = SceneCanvasDocument(scene))
        document->UpdateAllViews(nullptr, hint::kOutputSwitching, nullptr);
}

// The file name's base read as an unsigned decimal number; -1 for an
// empty path or a name with anything but digits.
int32_t IdentityMessageNumber(const QString& path)
{
    if (path.isEmpty())
        return -1;
    const QString base = QFileInfo(path).completeBaseName();
    bool ok = false;
    const uint number = base.toUInt(&ok, 10);
    if (!ok || base.isEmpty() || !base.front().isDigit() || number > static_cast<uint>(INT32_MAX))
        return -1;
    return static_cast<int32_t>(number);
}

template <class Result, class Body>
Result IdentityRead(CSceneProxy& proxy, const char* logName, Result neutral, Body body)
{
    return RunMember(&proxy, logName, EntryLine(logName, &proxy), [&] {
        Result result = neutral;
        proxy.WithScene([&](CSceneGraph& scene) { result = body(scene); });
        return result;
    });
}

template <class Body>
void IdentityWrite(CSceneProxy& proxy, const char* logName, const QString& arguments, Body body)
{
    RunMember(&proxy, logName, EntryLine(logName, &proxy, arguments), [&] { proxy.WithScene(body); });
}

int32_t SceneEventCount(CSceneProxy& proxy)
{
    return RunMember(&proxy, "CSceneProxy::GetEventCount", EntryLine("CSceneProxy::GetEventCount", &proxy), [&] {
        int32_t count = 0;
        proxy.ReachScene([&](CSceneGraph& scene) { count = static_cast<int32_t>(scene.GetTransformEvents().GetEventNames().size()); });
        return count;
    });
}

Variant SceneMessage(CSceneProxy& proxy)
{
    return Variant::FromI4(IdentityRead(proxy, "CSceneProxy::Message", -1, [](CSceneGraph& scene) {
        const CPlayItem* item = IdentityItemOf(scene);
        return item ? IdentityMessageNumber(item->GetFilePath()) : -1;
    }));
}

Variant SceneFilename(CSceneProxy& proxy)
{
    return Variant::FromString(IdentityRead(proxy, "CSceneProxy::GetFilename", QString(), [](CSceneGraph& scene) {
        const CPlayItem* item = IdentityItemOf(scene);
        QString path = item ? item->GetFilePath() : QString();
        if (!path.isEmpty() && !path.endsWith(kIdentityMessageExtension, Qt::CaseInsensitive))
            path += kIdentityMessageExtension;
        return path;
    }));
}

int32_t SceneIndex(CSceneProxy& proxy)
{
    return IdentityRead(proxy, "CSceneProxy::GetIndex", -1, [](CSceneGraph& scene) {
        const CPlayItem* item = IdentityItemOf(scene);
        return item ? item->GetId() : -1;
    });
}

// The scene is the current one of the scene manager that is its frame
// buffer's active one.
bool SceneHasFocus(CSceneProxy& proxy)
{
    return IdentityRead(proxy, "CSceneProxy::HasFocus", false, [](CSceneGraph& scene) {
        const CPlayItem* item = IdentityItemOf(scene);
        CSceneManager* manager = item ? item->GetSceneManager() : nullptr;
        auto* buffer = dynamic_cast<CFrameBuffer*>(scene.GetFrameBuffer());
        return manager && buffer && manager->GetCurrentScene() == &scene && buffer->GetActiveSceneManager() == manager;
    });
}

CDispatchObject* SceneFrameBuffer(CSceneProxy& proxy)
{
    return IdentityRead<CDispatchObject*>(proxy, "CSceneProxy::GetFrameBuffer", nullptr, [&](CSceneGraph& scene) {
        auto* buffer = dynamic_cast<CFrameBuffer*>(scene.GetFrameBuffer());
        return buffer ? static_cast<CDispatchObject*>(new CFrameBufferProxy(buffer, proxy.RootObject())) : nullptr;
    });
}

bool SceneSwapPriority(CSceneProxy& proxy, const QString& first, const QString& second)
{
    return RunMember(&proxy, "CSceneProxy::SwapPriority",
                     EntryLine("CSceneProxy::SwapPriority", &proxy,
                               QStringLiteral(",zNodeName1=\"%1\",zNodeName2=\"%2\"").arg(first, second)),
                     [&] {
                         bool swapped = false;
                         proxy.WithScene([&](CSceneGraph& scene) {
                             CNode* a = scene.FindNodeW(first, nullptr);
                             CNode* b = scene.FindNodeW(second, nullptr);
                             if (!a || !b || a == b || !scene.SwapPriority(a, b))
                                 return;
                             swapped = true;
                             CTimelineDoc* document = SceneCanvasDocument(scene);
                             auto* manager = document ? dynamic_cast<CFrameBufferMgr*>(document->GetFrameBufferMgr()) : nullptr;
                             if (manager && manager->GetCurrentScene() == &scene) {
                                 document->UpdateAllViews(nullptr, kIdentityHintNodeLeaving, a);
                                 document->UpdateAllViews(nullptr, kIdentityHintPriority, a);
                             }
                         });
                         return swapped;
                     });
}

} // namespace

CTimelineDoc* SceneCanvasDocument(const CSceneGraph& scene)
{
    ISceneDocument* document = scene.GetDocument() ? scene.GetDocument() : Service<ISceneDocument>();
    return dynamic_cast<CTimelineDoc*>(document);
}

CMfcglView* SceneCanvasView(CSceneProxy& proxy)
{
    CTimelineDoc* document = nullptr;
    proxy.WithScene([&](CSceneGraph& scene) { document = SceneCanvasDocument(scene); });
    return document ? dynamic_cast<CMfcglView*>(document->GetMfcglView()) : nullptr;
}

namespace {

// The scene's message parameters: a new list object on every call, over
// the scene's own list while the scene lives (null when detached, or when
// the data provider made the scene no list).
CDispatchObject* SceneParameterListProxy(CSceneProxy& proxy)
{
    return RunMember(&proxy, "CSceneProxy::GetParameterList", EntryLine("CSceneProxy::GetParameterList", &proxy),
                     [&]() -> CDispatchObject* {
                         std::shared_ptr<IAutomationParameterList> list;
                         proxy.WithScene([&](CSceneGraph& scene) {
                             IParameterLibrary* library = ParameterLibrary();
                             IParameterList* own = scene.GetParameterList();
                             if (library && own) {
                                 if (auto view = library->SceneList(*own))
                                     list = std::make_shared<CSceneParameterList>(scene.GetLivenessToken(), std::move(view));
                             }
                         });
                         return list ? new CParameterListProxy(std::move(list)) : nullptr;
                     });
}

} // namespace

void AddSceneIdentityRows(CMemberRows& rows)
{
    using SceneP = CSceneProxy;
    CDispatchMap own;
    AddReadOnly<SceneP>(own, "Message", VT_I4, [](SceneP& p) { return SceneMessage(p); });
    AddReadOnly<SceneP>(own, "EventCount", VT_I4, [](SceneP& p) { return Variant::FromI4(SceneEventCount(p)); });
    AddReadOnly<SceneP>(own, "FrameBuffer", VT_DISPATCH, [](SceneP& p) { return DispatchValue(SceneFrameBuffer(p)); });
    AddReadOnly<SceneP>(own, "Index", VT_I4, [](SceneP& p) { return Variant::FromI4(SceneIndex(p)); });
    AddProperty<SceneP>(
        own, "Name", VT_BSTR,
        [](SceneP& p) {
            return Variant::FromString(IdentityRead(p, "CSceneProxy::GetName", QString(),
                                                    [](CSceneGraph& s) { return s.GetMessageName(); }));
        },
        [](SceneP& p, const Variant& value) {
            const QString name = value.String();
            IdentityWrite(p, "CSceneProxy::SetName", QStringLiteral(",szName=\"%1\"").arg(name), [&](CSceneGraph& s) {
                s.SetName(name);
                IdentityNotify(s);
            });
        });
    AddReadOnly<SceneP>(own, "Filename", VT_VARIANT, [](SceneP& p) { return SceneFilename(p); });
    AddProperty<SceneP>(
        own, "Description", VT_BSTR,
        [](SceneP& p) {
            return Variant::FromString(IdentityRead(p, "CSceneProxy::GetDescription", QString(),
                                                    [](CSceneGraph& s) { return s.GetMessageDescription(); }));
        },
        [](SceneP& p, const Variant& value) {
            const QString text = value.String();
            IdentityWrite(p, "CSceneProxy::SetDescription", QStringLiteral(",szDesc=\"%1\"").arg(text), [&](CSceneGraph& s) {
                s.SetMessageDescription(text);
                IdentityNotify(s);
            });
        });
    AddReadOnly<SceneP>(own, "SceneID", VT_BSTR, [](SceneP& p) {
        return Variant::FromString(QString::number(SceneIndex(p)));
    });
    AddProperty<SceneP>(
        own, "Persistent", VT_BOOL,
        [](SceneP& p) {
            return Variant::FromBool(IdentityRead(p, "CSceneProxy::GetPersistent", false,
                                                  [](CSceneGraph& s) { return s.IsPersistent(); }));
        },
        [](SceneP& p, const Variant& value) {
            const bool on = value.Int64() != 0;
            IdentityWrite(p, "CSceneProxy::SetPersistent", QStringLiteral(",bPersistent=%1").arg(on ? 1 : 0),
                          [&](CSceneGraph& s) {
                              s.SetPersistent(on);
                              IdentityNotify(s);
                          });
        });
    AddProperty<SceneP>(
        own, "Priority", VT_I4,
        [](SceneP& p) {
            return Variant::FromI4(IdentityRead(p, "CSceneProxy::GetPriority", 1,
                                                [](CSceneGraph& s) { return s.GetScenePriority(); }));
        },
        [](SceneP& p, const Variant& value) {
            const auto priority = static_cast<int32_t>(value.Int64());
            IdentityWrite(p, "CSceneProxy::SetPriority", QStringLiteral(",iPriority=%1").arg(priority),
                          [&](CSceneGraph& s) {
                              s.SetPriority(priority);
                              IdentityNotify(s);
                          });
        });
    AddMethod<SceneP>(own, "SwapPriority", {VT_BSTR, VT_BSTR}, VT_BOOL, [](SceneP& p, DispatchCall& c) {
        return Variant::FromBool(SceneSwapPriority(p, c.Text(0), c.Text(1)));
    });
    AddReadOnly<SceneP>(own, "HasFocus", VT_BOOL, [](SceneP& p) { return Variant::FromBool(SceneHasFocus(p)); });
    AddProperty<SceneP>(
        own, "MessageGUID", VT_BSTR,
        [](SceneP& p) {
            return Variant::FromString(IdentityRead(p, "CSceneProxy::GetMessageGUID", QString(), [](CSceneGraph& s) {
                const CPlayItem* item = IdentityItemOf(s);
                return item ? item->GetGuidText() : QString();
            }));
        },
        [](SceneP& p, const Variant& value) {
            const QString guid = value.String();
            IdentityWrite(p, "CSceneProxy::SetMessageGUID", QStringLiteral(",szDesc=\"%1\"").arg(guid),
                          [&](CSceneGraph& s) {
                              if (CPlayItem* item = IdentityItemOf(s))
                                  item->SetGuidText(guid);
                          });
        });
    AddProperty<SceneP>(
        own, "SwapUpdatePriority", VT_BOOL,
        [](SceneP& p) {
            return Variant::FromBool(IdentityRead(p, "CSceneProxy::GetSwapUpdatePriority", false, [](CSceneGraph& s) {
                const CPlayItem* item = IdentityItemOf(s);
                return item && item->GetSwapUpdatePriority();
            }));
        },
        [](SceneP& p, const Variant& value) {
            const bool on = value.Int64() != 0;
            IdentityWrite(p, "CSceneProxy::SetSwapUpdatePriority",
                          QStringLiteral(",bSwapUpdatePriority=%1").arg(on ? 1 : 0), [&](CSceneGraph& s) {
                              if (CPlayItem* item = IdentityItemOf(s)) {
                                  item->SetSwapUpdatePriority(on);
                                  IdentityNotify(s);
                              }
                          });
        });
    AddMethod<SceneP>(own, "GetParameterList", {}, VT_DISPATCH,
                      [](SceneP& p, DispatchCall&) { return DispatchValue(SceneParameterListProxy(p)); });
    AddReadOnly<SceneP>(own, "Parameters", VT_DISPATCH, [](SceneP& p) { return DispatchValue(SceneParameterListProxy(p)); });
    rows.AddFrom(own);
}

} // namespace orvia::automation
