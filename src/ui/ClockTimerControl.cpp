#include "ui/ClockTimerControl.h"

#include "document/TimelineDoc.h"
#include "models3d/ports/PropertyDefinitions.h"
#include "objects2d/clocks/ClockTimer.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/archive/Archive.h"
#include "platform/archive/Exception.h"
#include "platform/archive/File.h"
#include "platform/archive/MemFile.h"
#include "platform/log/Logger.h"
#include "platform/registry/SaveFileCommit.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneLock.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneGraphRoles.h"
#include "scene/ports/SceneStreamSections.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <chrono>

namespace orvia {

namespace {

// The buttons of the page the global bindings start on.
constexpr int32_t kToggleStartButton = 1;
constexpr int32_t kToggleShowButton = 2;
constexpr int32_t kResetButton = 3;
// The bindings are settings of every kind of object.
constexpr int32_t kClockTimerAnyKind = -1;
// The document's naming counters of clocks and timers.
constexpr int32_t kClockNameKind = 3;
constexpr int32_t kTimerNameKind = 4;
constexpr uint32_t kClockTimerBufferSize = 4096;

// The system tick count in seconds, as a 32-bit millisecond count: the one
// time stamp of an action on all timers.
double TickSeconds()
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<uint32_t>(ms.count()) * 0.001;
}

// The scenes the editor shows: the canvas document's current scene, then
// every scene on an output's air.
std::vector<CSceneGraph*> ServedScenes()
{
    std::vector<CSceneGraph*> scenes;
    const auto add = [&scenes](CSceneGraph* scene) {
        if (scene && std::find(scenes.begin(), scenes.end(), scene) == scenes.end())
            scenes.push_back(scene);
    };
    CTimelineDoc* document = Service<CTimelineDoc>();
    if (!document)
        return scenes;
    add(document->GetCurrentScene());
    IFrameBufferManager* manager = document->GetFrameBufferMgr();
    for (int32_t number = 0; manager && number < manager->GetCount(); ++number) {
        auto* buffer = dynamic_cast<CFrameBuffer*>(manager->GetFrameBuffer(number));
        CSceneManager* output = buffer ? buffer->GetOutputSceneManager() : nullptr;
        if (!output)
            continue;
        std::vector<CPlayItem*> items;
        output->GetPlayMapItems(items);
        for (CPlayItem* item : items)
            add(item ? item->GetScene() : nullptr);
    }
    return scenes;
}

// Whether a node tree carries the node: it has a primitive not made at run
// time from another node's object (made again when that one loads).
bool ClockTreeCarries(const CNode* node)
{
    const CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    return primitive && !dynamic_cast<const IRunTimeObjectSceneRole*>(primitive);
}

std::vector<CNode*> ClockTreeChildren(const CNode* node)
{
    std::vector<CNode*> children;
    for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child))
        if (ClockTreeCarries(child))
            children.push_back(child);
    return children;
}

int32_t ClockTreeSize(const CNode* node)
{
    int32_t size = 1;
    for (const CNode* child : ClockTreeChildren(node))
        size += ClockTreeSize(child);
    return size;
}

// One node and its descendants as nested records of the node-tree stream.
void WriteClockTree(CSceneGraph& scene, CArchive& ar, CNode* node)
{
    const std::vector<CNode*> children = ClockTreeChildren(node);
    scene.SerializeNodeRecord(ar, node, true);
    ar << static_cast<uint32_t>(children.size());
    for (CNode* child : children)
        WriteClockTree(scene, ar, child);
}

// The clocks and timers of a scene that head their own tree (a clock under
// another clock goes with that one's descendants).
std::vector<CNode*> ClockTreeHeads(CSceneGraph& scene)
{
    std::vector<CNode*> clocks;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node))
        if (ClockTreeCarries(node) && dynamic_cast<CClockTimer*>(node->GetPrimitive()))
            clocks.push_back(node);
    std::vector<CNode*> heads;
    for (CNode* clock : clocks) {
        bool nested = false;
        for (const CNode* up = clock->GetParent(); up && !nested; up = up->GetParent())
            nested = std::find(clocks.begin(), clocks.end(), up) != clocks.end();
        if (!nested)
            heads.push_back(clock);
    }
    return heads;
}

} // namespace

CClockTimerControl::CClockTimerControl()
{
    for (int32_t action = 0; action < CClockTimerAction::kActionCount; ++action)
        m_global[static_cast<size_t>(action)] = CClockTimerAction(action);
    m_global[CClockTimerAction::kToggleStart].SetExtraCode(kToggleStartButton);
    m_global[CClockTimerAction::kToggleShow].SetExtraCode(kToggleShowButton);
    m_global[CClockTimerAction::kReset].SetExtraCode(kResetButton);
}

CClockTimerAction* CClockTimerControl::GetGlobalAction(int32_t action)
{
    if (action < 0 || action >= CClockTimerAction::kActionCount)
        return nullptr;
    return &m_global[static_cast<size_t>(action)];
}

CClockTimer* CClockTimerControl::ClockOf(CNode* node)
{
    return node ? dynamic_cast<CClockTimer*>(node->GetPrimitive()) : nullptr;
}

std::vector<CNode*> CClockTimerControl::ClockNodes() const
{
    std::vector<CNode*> clocks;
    for (CSceneGraph* scene : ServedScenes()) {
        for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
            if (ClockOf(node))
                clocks.push_back(node);
        }
    }
    return clocks;
}

void CClockTimerControl::SaveTimerSlots(CSceneGraph* scene)
{
    if (!scene)
        return;
    for (const CClockTimerAction& binding : m_global) {
        const QString name = QString::fromStdString(CClockTimerAction::GetPropertyName(binding.GetAction()));
        scene->SetSceneSettingLong(name, static_cast<int32_t>(binding.Pack()));
    }
}

void CClockTimerControl::RestoreTimerSlots(CSceneGraph* scene)
{
    if (!scene)
        return;
    // A message without the settings leaves the bindings as they are.
    for (CClockTimerAction& binding : m_global) {
        const QString name = QString::fromStdString(CClockTimerAction::GetPropertyName(binding.GetAction()));
        int32_t packed = 0;
        if (scene->GetSceneSettingLong(name, &packed))
            binding.Unpack(static_cast<uint32_t>(packed));
    }
}

int32_t CClockTimerControl::RegisterTimerActionProperties()
{
    IPropertyDefinitions* definitions = Service<IPropertyDefinitions>();
    if (!definitions)
        return 0;
    int32_t declared = 0;
    for (const CClockTimerAction& binding : m_global) {
        PropertyDefinition definition;
        definition.name = QString::fromStdString(CClockTimerAction::GetPropertyName(binding.GetAction()));
        definition.kind = PropertyDefinition::kInteger;
        definition.defaultValue = Variant::FromI4(0);
        definition.typeIds = {kClockTimerAnyKind};
        if (definitions->RegisterDefinition(definition, nullptr))
            ++declared;
    }
    return declared;
}

int32_t CClockTimerControl::ReadClockTimerMessage(const QString& path)
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    if (!document || !document->GetCurrentScene())
        return -1;
    try {
        CFile file(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary);
        CArchive ar(&file, CArchive::load, kClockTimerBufferSize);
        ar.m_strFileName = path;
        const int32_t read = ReadClockTimerArchive(ar, *document);
        if (read != 0)
            CLogger::Instance().Log(3, "Main", "Clock/timer message %s not read", path.toUtf8().constData());
        return read;
    } catch (const CException& error) {
        CLogger::Instance().Log(7, "Main", "Clock/timer message %s not read: %s", path.toUtf8().constData(),
                                error.GetErrorMessage().toUtf8().constData());
        return -1;
    }
}

int32_t CClockTimerControl::ReadClockTimerArchive(CArchive& ar, CTimelineDoc& document)
{
    CSceneGraph* scene = document.GetCurrentScene();
    if (!scene)
        return -1;
    try {
        uint16_t version = 0;
        uint16_t mark = 0;
        ar >> version >> mark;
        if (version >= kClockTimerVersion) {
            int32_t clocks = 0;
            int32_t timers = 0;
            ar >> clocks >> timers;
            document.SetObjectNumber(kClockNameKind, static_cast<uint16_t>(clocks));
            document.SetObjectNumber(kTimerNameKind, static_cast<uint16_t>(timers));
        }
        if (mark != kClockTimerMark)
            return -1;
        // The clocks join the scene between two of its frames on air.
        SceneLock::Guard guard(scene->GetSceneLock());
        if (!guard)
            return -1;
        scene->SerializeScene(ar, &document, true, false, true, CSceneGraph::kImportKeepNames);
        ar.Close();
    } catch (const CException&) {
        return -1;
    } catch (const std::exception&) {
        // A stream that asks for more than can be had.
        return -1;
    }
    return 0;
}

bool CClockTimerControl::HasClocksToWrite() const
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr;
    return scene && !ClockTreeHeads(*scene).empty();
}

int32_t CClockTimerControl::WriteClockTimerMessage(const QString& path)
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    if (!document || !document->GetCurrentScene())
        return -1;
    CMemFile memory;
    try {
        CArchive ar(&memory, CArchive::store, kClockTimerBufferSize);
        ar.m_strFileName = path;
        if (WriteClockTimerArchive(ar, *document) != 0)
            return -1;
        ar.Close();
    } catch (const CException& error) {
        CLogger::Instance().Log(7, "Main", "Clock/timer message %s not written: %s", path.toUtf8().constData(),
                                error.GetErrorMessage().toUtf8().constData());
        return -1;
    }
    // Written whole or not at all: a failed write leaves the old file.
    QSaveFile file(path);
    const auto data = memory.GetData();
    if (!file.open(QIODevice::WriteOnly)
        || file.write(reinterpret_cast<const char*>(data.data()), static_cast<qint64>(data.size()))
            != static_cast<qint64>(data.size())
        || !orvia::CommitWhole(file)) {
        CLogger::Instance().Log(7, "Main", "Clock/timer message %s not written: %s", path.toUtf8().constData(),
                                file.errorString().toUtf8().constData());
        return -1;
    }
    return 0;
}

int32_t CClockTimerControl::WriteClockTimerArchive(CArchive& ar, CTimelineDoc& document)
{
    CSceneGraph* scene = document.GetCurrentScene();
    ISceneStreamSections* sections = Service<ISceneStreamSections>();
    if (!scene || !sections)
        return -1;
    // The clocks are read between two of their frames on air.
    SceneLock::Guard guard(scene->GetSceneLock());
    if (!guard)
        return -1;
    const std::vector<CNode*> heads = ClockTreeHeads(*scene);
    if (heads.empty())
        return -1;
    int32_t count = 0;
    for (const CNode* head : heads)
        count += ClockTreeSize(head);
    ar << kClockTimerVersion << kClockTimerMark;
    ar << static_cast<int32_t>(document.GetObjectNumber(kClockNameKind))
       << static_cast<int32_t>(document.GetObjectNumber(kTimerNameKind));
    // The node-tree stream: the node count, the texture section, the trees.
    ar << static_cast<uint32_t>(count);
    sections->SerializeTextures(*scene, ar, 1);
    for (CNode* head : heads)
        WriteClockTree(*scene, ar, head);
    return 0;
}

void CClockTimerControl::Refresh()
{
    // A selected clock that is no longer served is forgotten.
    if (m_selection == Selection::kOne) {
        const std::vector<CNode*> clocks = ClockNodes();
        if (std::find(clocks.begin(), clocks.end(), m_selected) == clocks.end())
            SelectNothing();
    }
}

bool CClockTimerControl::RunOn(CNode& node, int32_t action, double time)
{
    CClockTimer* clock = ClockOf(&node);
    CSceneGraph* scene = node.GetScene();
    if (!clock || !scene)
        return false;
    SceneLock::Guard guard(scene->GetSceneLock());
    if (!guard)
        return false;
    clock->DoAction(action, time);
    return true;
}

bool CClockTimerControl::PerformAction(int32_t action, CNode* node)
{
    if (node) {
        const std::vector<CNode*> clocks = ClockNodes();
        return std::find(clocks.begin(), clocks.end(), node) != clocks.end() && RunOn(*node, action, 0.0);
    }
    switch (m_selection) {
    case Selection::kNothing:
        return false;
    case Selection::kAllTimers:
        return PerformActionOnAllTimers(action);
    case Selection::kOne:
        return PerformAction(action, m_selected);
    }
    return false;
}

bool CClockTimerControl::PerformActionOnAllTimers(int32_t action)
{
    const double time = TickSeconds();
    bool performed = false;
    try {
        for (CNode* node : ClockNodes())
            performed = RunOn(*node, action, time) || performed;
    } catch (...) {
        CLogger::Instance().Log(15, "Main", "Caught exception in PerformAction");
    }
    return performed;
}

template <class Bindings>
int32_t CClockTimerControl::BoundAction(const Bindings& bindings, uint16_t key, bool ctrl, bool alt, bool shift)
{
    for (const auto& entry : bindings) {
        const CClockTimerAction& binding = *entry;
        if (binding.GetKey() != 0 && (binding.GetKey() & 0xFF) == (key & 0xFF) && binding.IsKey(binding.GetKey(), ctrl, alt, shift))
            return binding.GetAction();
    }
    return -1;
}

bool CClockTimerControl::HandleKey(uint16_t key, bool ctrl, bool alt, bool shift)
{
    if (m_selection == Selection::kNothing || (key & 0xFF) == 0)
        return false;
    bool performed = false;
    std::vector<const CClockTimerAction*> global;
    for (int32_t action = 0; action < CClockTimerAction::kActionCount; ++action)
        global.push_back(GetGlobalAction(action));
    if (const int32_t action = BoundAction(global, key, ctrl, alt, shift); action >= 0)
        performed = PerformAction(action, nullptr);
    for (CNode* node : ClockNodes()) {
        CClockTimer* clock = ClockOf(node);
        std::vector<const CClockTimerAction*> own;
        for (int32_t index = 0; index < CClockTimerAction::kActionCount; ++index) {
            if (const CClockTimerAction* binding = clock->GetAction(index))
                own.push_back(binding);
        }
        if (const int32_t action = BoundAction(own, key, ctrl, alt, shift); action >= 0)
            performed = RunOn(*node, action, 0.0) || performed;
    }
    return performed;
}

} // namespace orvia
