#include "SceneTestSupport.h"

#include "core/lock/LockSettings.h"
#include "platform/log/LogLibrary.h"
#include "platform/log/Logger.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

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

namespace {
ListTransformEvents* g_lastEvents = nullptr;

std::unique_ptr<ITransformEvents> MakeListEvents(CSceneGraph&)
{
    auto events = std::make_unique<ListTransformEvents>();
    g_lastEvents = events.get();
    return events;
}
} // namespace

ListTransformEventsScope::ListTransformEventsScope()
{
    SetTransformEventsFactory(&MakeListEvents);
}

ListTransformEventsScope::~ListTransformEventsScope()
{
    SetTransformEventsFactory(nullptr);
    g_lastEvents = nullptr;
}

ListTransformEvents* ListTransformEventsScope::Last()
{
    return g_lastEvents;
}

LogCapture::LogCapture()
{
    m_dir = testRoot() + "/log-" + std::to_string(reinterpret_cast<uintptr_t>(this));
    std::filesystem::create_directories(m_dir);
    CLogger::ResetForTesting();
    CLogger::SetProgramFolder(m_dir);
    writeFile(m_dir + "/ClientConfig.icf", "[StdLog]\nFolder=" + m_dir + "/logs\n");
    CLogger::Instance().Enable(true);
}

LogCapture::~LogCapture()
{
    CLogger::Instance().Enable(false);
    CLogger::ResetForTesting();
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

std::vector<std::string> LogCapture::Lines(const std::string& channel)
{
    CLogLibrary::Instance().Shutdown();
    std::vector<std::string> lines;
    const std::filesystem::path folder = m_dir + "/logs";
    if (!std::filesystem::exists(folder)) {
        return lines;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::istringstream in(readFile(entry.path().string()));
        // Records: time, level, channel, source, text, separated by TABs.
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> fields;
            size_t start = 0;
            for (size_t tab; fields.size() < 4 && (tab = line.find('\t', start)) != std::string::npos;
                 start = tab + 1) {
                fields.push_back(line.substr(start, tab - start));
            }
            if (fields.size() == 4 && fields[2] == channel) {
                lines.push_back(line.substr(start));
            }
        }
    }
    return lines;
}

size_t LogCapture::Count(const std::string& channel, const std::string& text)
{
    const std::vector<std::string> lines = Lines(channel);
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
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
