// The scene proxy's grouping, erasing and canvas command members: Group
// (the selected nodes, recorded with the name as a script literal by the
// document), GroupByNames, Ungroup, Erase with its options, Refresh, Copy
// and Paste through the main frame's command routing, UpdateDBLinkFields,
// and ExportHTML to the interactive-TV engine plug-in when it is loaded.
//
// Erase changes the canvas's text only on the user-interface thread; from
// any other thread it reaches the outputs by sending the main frame its
// stop-and-erase message (UWM_STOP_FRAMEBUFFER) per frame buffer, so the
// erase runs there before Erase returns. The erase that keeps the text
// (option 9) turns the templates of every text window of the canvas's
// scene into free text, each window an undoable text edit.

#include "automation/sceneproxy/SceneProxyRows.h"

#include "automation/AutomationMember.h"
#include "automation/AutomationWaits.h"
#include "automation/MemberRows.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/dispparams/VariantLists.h"
#include "automation/ports/PluginList.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "automation/sceneproxy/SceneProxyPrivate.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "output/FrameBufferManager.h"
#include "scene/ports/SceneOutput.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/log/Logger.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "views/MfcglView.h"

namespace orvia::automation {

namespace {

// Erase's options (the prelude's erase mode names).
enum EraseOption : int16_t
{
    kEraseTextActiveWindow = 0,
    kEraseAllText = 1,
    kEraseScene = 2,
    kEraseAllOutput = 3,
    kEraseActiveOutput = 4,
    kEraseOutput1 = 5,
    kEraseOutput4 = 8,
    kEraseTemplatesLeaveText = 9,
    kEraseScenes = 10,
};
// The output an EraseOutputN option names is option - 4.
constexpr int16_t kEraseOutputBase = 4;
// The stop-and-erase mode of the main frame's message.
constexpr intptr_t kCommandStopWithErase = 1;
// Group names are cut to this many characters.
constexpr qsizetype kCommandGroupNameChars = 20;
constexpr int kCommandNodeNameChars = 128;
// The views hear of a renamed group: (13, 0).
constexpr uint32_t kCommandHintRenamed = 13;
const QString kCommandItvProgId = QStringLiteral("Pelmar.Orvia.ITV.Engine.1");
const QString kCommandItvExport = QStringLiteral("ExportToITV");

// Sends the main frame a command and waits for it; false without a main frame.
bool CommandToMainFrame(uint32_t command)
{
    CMainFrame* frame = Service<CMainFrame>();
    return frame && SendMessage(frame->Receiver(), msg::WM_COMMAND, command, 0, nullptr, kInfinite);
}

// The main frame erases output `number` on its own thread.
void CommandEraseOutputOnUiThread(int32_t number)
{
    CLogger::Instance().Log(1, "KOVA", "Erase sends output %d its erase", number);
    if (CMainFrame* frame = Service<CMainFrame>())
        SendMessage(frame->Receiver(), msg::UWM_STOP_FRAMEBUFFER, static_cast<uintptr_t>(number),
                    kCommandStopWithErase, nullptr, kInfinite);
}

void CommandEraseOutput(CTimelineDoc& document, int32_t number, bool onUiThread)
{
    if (onUiThread)
        document.EraseOutputs(number);
    else
        CommandEraseOutputOnUiThread(number);
}

void CommandEraseAllOutputs(CTimelineDoc& document, bool onUiThread)
{
    if (onUiThread) {
        document.EraseAllFrameBuffers();
        return;
    }
    const IFrameBufferManager* manager = document.GetFrameBufferMgr();
    if (!manager)
        return;
    const int32_t last = manager->GetCount() - 1;
    for (int32_t number = last != 0 ? 1 : 0; number <= last; ++number)
        CommandEraseOutputOnUiThread(number);
}

void CommandErase(CSceneProxy& proxy, int16_t option)
{
    RunMember(&proxy, "CSceneProxy::Erase",
              EntryLine("CSceneProxy::Erase", &proxy, QString::asprintf(",EraseOptions=%hd", option)), [&] {
                  SceneProxyLock lock(proxy);
                  bool reached = false;
                  proxy.WithScene([&](CSceneGraph& scene) {
                      CTimelineDoc* document = SceneCanvasDocument(scene);
                      if (!document)
                          return;
                      reached = true;
                      const bool onUiThread = UiThread::IsUiThread();
                      IFrameBufferManager* manager = document->GetFrameBufferMgr();
                      switch (option) {
                      case kEraseTextActiveWindow:
                          if (onUiThread)
                              document->EraseCurrentWindowText();
                          break;
                      case kEraseAllText:
                          if (onUiThread)
                              document->EraseAllWindowText();
                          break;
                      case kEraseScene:
                          document->EraseScene();
                          break;
                      case kEraseAllOutput:
                          CommandEraseAllOutputs(*document, onUiThread);
                          break;
                      case kEraseActiveOutput:
                          if (ISceneOutput* output = scene.GetFrameBuffer())
                              CommandEraseOutput(*document, output->GetNumber(), onUiThread);
                          break;
                      case kEraseTemplatesLeaveText:
                          if (onUiThread)
                              document->DeleteAllTemplates();
                          break;
                      case kEraseScenes:
                          CommandToMainFrame(cmd::ID_ERASE_OUTPUT);
                          break;
                      default:
                          if (option >= kEraseOutput1 && option <= kEraseOutput4 && manager &&
                              manager->GetFrameBuffer(option - kEraseOutputBase))
                              CommandEraseOutput(*document, option - kEraseOutputBase, onUiThread);
                          break;
                      }
                  });
                  if (!reached)
                      ThrowMacroError(kErrInvalidItem, kSceneErrInvalidScene);
              });
}

void CommandGroup(CSceneProxy& proxy, const QString& name)
{
    RunMember(&proxy, "CSceneProxy::Group",
              EntryLine("CSceneProxy::Group", &proxy, QStringLiteral(",pGroupName=\"%1\"").arg(name)), [&] {
                  SceneProxyLock lock(proxy);
                  proxy.WithScene([&](CSceneGraph& scene) {
                      CTimelineDoc* document = SceneCanvasDocument(scene);
                      CNode* group = document ? document->GroupSelection(&scene) : nullptr;
                      if (!group || name.isEmpty())
                          return;
                      group->SetName(name.left(kCommandNodeNameChars));
                      document->UpdateViews(nullptr, group, kCommandHintRenamed, 0);
                  });
              });
}

int32_t CommandGroupByNames(CSceneProxy& proxy, const QString& name, const Variant& nodes)
{
    return RunMember(&proxy, "CSceneProxy::GroupByNames",
                     EntryLine("CSceneProxy::GroupByNames", &proxy,
                               QStringLiteral(",pGroupName=\"%1\",sNodes=\"%2\"")
                                   .arg(name, QString::fromStdString(VariantToLogString(nodes)))),
                     [&] {
                         std::vector<QString> names;
                         if (Failed(VariantToStringArray(nodes, &names, -1)) || names.empty())
                             return 0;
                         SceneProxyLock lock(proxy);
                         int32_t grouped = 0;
                         proxy.WithScene([&](CSceneGraph& scene) {
                             CTimelineDoc* document = SceneCanvasDocument(scene);
                             if (!document)
                                 return;
                             CNodeList list;
                             int32_t start = scene.GetMaxEndFrame();
                             int32_t end = 0;
                             for (const QString& each : names) {
                                 CNode* node = scene.FindNodeW(each, nullptr);
                                 if (!node || !node->GetPrimitive() || node->GetPrimitive()->GetTypeId() == ptype::GlobalLight)
                                     continue;
                                 list.Nodes().push_back(node);
                                 start = std::min(start, node->GetStartFrame());
                                 end = std::max(end, node->GetEndFrame());
                             }
                             grouped = static_cast<int32_t>(list.Nodes().size());
                             if (grouped > 0)
                                 document->CreateGroup(name.left(kCommandGroupNameChars), list, start, end, &scene);
                         });
                         return grouped;
                     });
}

void CommandUngroup(CSceneProxy& proxy, const Variant& which, bool erase)
{
    RunMember(&proxy, "CSceneProxy::Ungroup",
              EntryLine("CSceneProxy::Ungroup", &proxy,
                        QStringLiteral(",varNode=\"%1\",bErase=%2")
                            .arg(QString::fromStdString(VariantToLogString(which)))
                            .arg(erase ? 1 : 0)),
              [&] {
                  SceneProxyLock lock(proxy);
                  CNode* node = proxy.NodeFromVariant(which);
                  proxy.WithScene([&](CSceneGraph& scene) {
                      CTimelineDoc* document = SceneCanvasDocument(scene);
                      if (!document || !node || !scene.ContainsNode(node) ||
                          (node->GetChildCount() == 0 && !node->GetParent()))
                          return;
                      document->UngroupNode(node, erase);
                  });
              });
}

void CommandRefresh(CSceneProxy& proxy)
{
    RunMember(&proxy, "CSceneProxy::Refresh", EntryLine("CSceneProxy::Refresh", &proxy), [&] {
        if (CMfcglView* view = SceneCanvasView(proxy))
            view->DrawNow();
    });
}

// Copy and Paste go to the canvas the way the menu's commands do.
void CommandCanvas(CSceneProxy& proxy, const char* logName, uint32_t command)
{
    RunMember(&proxy, logName, EntryLine(logName, &proxy), [&] {
        if (SceneCanvasView(proxy))
            CommandToMainFrame(command);
    });
}

void CommandExportHtml(CSceneProxy& proxy, CDispatchObject* options)
{
    RunMember(&proxy, "CSceneProxy::ExportHTML",
              EntryLine("CSceneProxy::ExportHTML", &proxy,
                        QString::asprintf(",optionsDispatch=%p", static_cast<void*>(options))),
              [&] {
                  // Only a plug-in the host has loaded is called; a name never loads one.
                  IPluginList* plugins = PluginList();
                  IAutomationPlugin* engine = plugins ? plugins->FindByProgID(kCommandItvProgId) : nullptr;
                  if (engine)
                      engine->Execute(kCommandItvExport, Variant::FromDispatch(options));
              });
}

} // namespace

void AddSceneCommandRows(CMemberRows& rows)
{
    using SceneP = CSceneProxy;
    CDispatchMap own;
    AddMethod<SceneP>(own, "Erase", {VT_I2}, VT_EMPTY, [](SceneP& p, DispatchCall& c) {
        CommandErase(p, c.Short(0));
        return Variant();
    });
    AddMethod<SceneP>(own, "Refresh", {}, VT_EMPTY, [](SceneP& p, DispatchCall&) {
        CommandRefresh(p);
        return Variant();
    });
    AddMethod<SceneP>(own, "UpdateDBLinkFields", {}, VT_EMPTY, [](SceneP& p, DispatchCall&) {
        CommandCanvas(p, "CSceneProxy::UpdateDBLinkFields", cmd::ID_UPDATE_DBLINK_FIELDS);
        return Variant();
    });
    AddMethod<SceneP>(own, "ExportHTML", {VT_DISPATCH}, VT_EMPTY, [](SceneP& p, DispatchCall& c) {
        CommandExportHtml(p, DispatchOf(c.Arg(0)));
        return Variant();
    });
    AddMethod<SceneP>(own, "Group", {VT_BSTR}, VT_EMPTY, [](SceneP& p, DispatchCall& c) {
        CommandGroup(p, c.Text(0));
        return Variant();
    });
    AddMethod<SceneP>(own, "Copy", {}, VT_EMPTY, [](SceneP& p, DispatchCall&) {
        CommandCanvas(p, "CSceneProxy::Copy", cmd::ID_EDIT_COPY);
        return Variant();
    });
    AddMethod<SceneP>(own, "Paste", {}, VT_EMPTY, [](SceneP& p, DispatchCall&) {
        CommandCanvas(p, "CSceneProxy::Paste", cmd::ID_EDIT_PASTE);
        return Variant();
    });
    AddMethod<SceneP>(own, "Ungroup", {VT_VARIANT, VT_BOOL}, VT_EMPTY, [](SceneP& p, DispatchCall& c) {
        CommandUngroup(p, c.Arg(0), c.Bool(1));
        return Variant();
    });
    AddMethod<SceneP>(own, "GroupByNames", {VT_BSTR, VT_VARIANT}, VT_I4, [](SceneP& p, DispatchCall& c) {
        return Variant::FromI4(CommandGroupByNames(p, c.Text(0), c.Arg(1)));
    });
    rows.AddFrom(own);
}

} // namespace orvia::automation
