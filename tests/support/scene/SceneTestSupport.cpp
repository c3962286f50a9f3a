#include "SceneTestSupport.h"

#include "core/lock/LockSettings.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>

namespace orvia::test {

int EventLog::IndexOf(const std::string& event) const
{
    const auto it = std::find(m_events.begin(), m_events.end(), event);
    return it == m_events.end() ? -1 : static_cast<int>(it - m_events.begin());
}

TestPrimitive::TestPrimitive(int32_t typeId, EventLog* log, std::string label)
    : m_log(log), m_label(std::move(label))
{
    SetTypeId(typeId);
    SetRenderPassMask(ptype::RenderPassMask(typeId));
}

TestPrimitive::~TestPrimitive()
{
    if (onDelete) {
        onDelete();
    }
    if (m_log) {
        m_log->Note(m_label + " deleted");
    }
}

TestLight::TestLight(int32_t index)
    : TestPrimitive(index == 0 ? ptype::GlobalLight : ptype::PositionalLight), m_index(index)
{
    SetRemovable(index != 0);
}

CNode* MakeNode(int32_t typeId, const QString& name, CSceneGraph* scene)
{
    auto* node = new CNode(new TestPrimitive(typeId), scene, true);
    node->SetName(name);
    return node;
}

CNode* MakeLightNode(int32_t index, const QString& name)
{
    auto* node = new CNode(new TestLight(index), nullptr, true);
    node->SetName(name.isEmpty() ? QStringLiteral("Light %1").arg(index) : name);
    return node;
}

bool ListTransformEvents::AddNode(const QString& name, CNode* node)
{
    if (name.isEmpty()) {
        return false;
    }
    auto& list = lists[name];
    if (std::find(list.begin(), list.end(), node) == list.end()) {
        list.push_back(node);
    }
    return true;
}

bool ListTransformEvents::RemoveNode(const QString& name, CNode* node)
{
    const auto it = lists.find(name);
    return it != lists.end() && std::erase(it->second, node) > 0;
}

void ListTransformEvents::RemoveNodeFromAll(CNode* node)
{
    for (auto& [name, list] : lists) {
        std::erase(list, node);
    }
}

bool ListTransformEvents::EventHoldsNode(const QString& name, const CNode* node) const
{
    const auto it = lists.find(name);
    return it != lists.end() && std::find(it->second.begin(), it->second.end(), node) != it->second.end();
}

CNode* ListTransformEvents::GetNextNode(const QString& name, const CNode* after, bool) const
{
    const auto it = lists.find(name);
    if (it == lists.end() || it->second.empty()) {
        return nullptr;
    }
    const auto& list = it->second;
    if (!after) {
        return list.front();
    }
    const auto at = std::find(list.begin(), list.end(), after);
    return at == list.end() || at + 1 == list.end() ? nullptr : *(at + 1);
}

std::unique_ptr<ITransformEvents> ListTransformEventsScope::Create(CSceneGraph&)
{
    auto events = std::make_unique<ListTransformEvents>();
    m_last = events.get();
    return events;
}

void SceneTest::SetUp()
{
    LockSettings::SetForTesting(LockSettings::kReentrantKind, true);
}

void SceneTest::TearDown()
{
    LockSettings::ResetForTesting();
}

} // namespace orvia::test
