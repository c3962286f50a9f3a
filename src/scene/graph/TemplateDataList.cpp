#include "scene/graph/TemplateDataList.h"

#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/TemplateFieldReport.h"
#include "scene/ports/TemplateFieldRoles.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/primitive/TemplateData.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <unordered_set>

namespace {

// A tree deeper than this is damaged (a loop); a walk stops there.
constexpr int32_t kTemplateListMaxDepth = 4096;
// The description a field report gives a message without one.
constexpr const char* kTemplateListNoText = "********";

bool TemplateListAllowsDescent(const CNode* node)
{
    const auto* role = dynamic_cast<const orvia::ITemplateValueRole*>(node ? node->GetPrimitive() : nullptr);
    return !role || role->AllowsTemplateDescent();
}

bool TemplateListHasChildren(const CNode* node)
{
    return node && node->GetNextChild(nullptr) != nullptr;
}

// A file value as a template data message carries it: with forward slashes
// when the file is there, else a single space.
QString TemplateListFileValue(const QString& name)
{
    if (name.isEmpty()) {
        return QStringLiteral(" ");
    }
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(path).isFile() ? path : QStringLiteral(" ");
}

} // namespace

CTemplateDataList::CTemplateDataList() = default;

CTemplateDataList::~CTemplateDataList() = default;

CTemplateData* CTemplateDataList::GetAt(int32_t position) const
{
    return position >= 0 && position < GetCount() ? m_records[static_cast<std::size_t>(position)].get() : nullptr;
}

void CTemplateDataList::DeleteAll()
{
    m_records.clear();
    m_autoFollow = false;
}

bool CTemplateDataList::InsertSorted(std::unique_ptr<CTemplateData> record)
{
    if (!record) {
        return false;
    }
    const int32_t key = record->GetIndex();
    if (key < 0) {
        m_records.push_back(std::move(record));
        return true;
    }
    // From the tail: after the last record with a smaller, non-negative key.
    std::size_t at = 0;
    for (std::size_t i = m_records.size(); i > 0; --i) {
        const int32_t other = m_records[i - 1]->GetIndex();
        if (other >= 0 && other < key) {
            at = i;
            break;
        }
    }
    m_records.insert(m_records.begin() + static_cast<std::ptrdiff_t>(at), std::move(record));
    return true;
}

bool CTemplateDataList::AddTemplateField(orvia::ITemplateFieldRole* field, CPrimitive* window, bool sorted)
{
    if (!field) {
        return true;
    }
    if (field->FollowsOtherFields()) {
        m_autoFollow = true;
    }
    CNode* node = window ? window->GetOwnerNode() : nullptr;
    auto record = std::make_unique<CTemplateData>(node, window, *field, field->GetTemplateFieldNumber());
    if (sorted) {
        return InsertSorted(std::move(record));
    }
    m_records.push_back(std::move(record));
    return true;
}

bool CTemplateDataList::AddPrimitive(CPrimitive* primitive, bool sorted)
{
    if (!primitive) {
        return false;
    }
    CNode* node = primitive->GetOwnerNode();
    if (sorted) {
        return InsertSorted(std::make_unique<CTemplateData>(node, primitive, nullptr, primitive->GetTemplateNumber()));
    }
    m_records.push_back(std::make_unique<CTemplateData>(node, primitive, nullptr, node ? node->GetId() : -1));
    return true;
}

// ---------------------------------------------------------------------------
// Build

int32_t CTemplateDataList::Build(CSceneGraph& scene, int32_t filter, int32_t mode, const QString* messagePath,
                                 const QString* messageText)
{
    DeleteAll();
    m_scene = &scene;
    m_filter = filter;
    m_mode = mode;
    m_messagePath = messagePath;
    m_messageText = messageText;
    m_headerSent = false;
    int32_t count = 0;
    if (mode == kFlat) {
        for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
            count += AddNodeEntries(node);
        }
    } else {
        for (CNode* root = scene.GetNextRootNode(nullptr); root; root = scene.GetNextRootNode(root)) {
            count += AddNodeTree(root, 0);
        }
    }
    if (mode == kReferencesFirst && m_records.size() > 1) {
        SortByFollowTarget();
    }
    m_messagePath = nullptr;
    m_messageText = nullptr;
    return count;
}

int32_t CTemplateDataList::AddNodeTree(CNode* node, int32_t depth)
{
    if (!node || depth > kTemplateListMaxDepth) {
        return 0;
    }
    const CPrimitive* primitive = node->GetPrimitive();
    if (m_mode == kTree && primitive && primitive->GetTypeId() == orvia::ptype::Template3D) {
        return 0;
    }
    if (!TemplateListHasChildren(node)) {
        return AddNodeEntries(node);
    }
    if (m_mode != kReferencesFirst) {
        AddNodeEntries(node);
    }
    int32_t count = 0;
    for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child)) {
        count += AddNodeTree(child, depth + 1);
    }
    if (m_mode == kReferencesFirst) {
        AddNodeEntries(node);
    }
    return count;
}

int32_t CTemplateDataList::AddNodeEntries(CNode* node)
{
    CPrimitive* primitive = node->GetPrimitive();
    if (m_mode == kReferencesFirst) {
        // A node appears once, whether or not it has a primitive.
        if (node->HasAutoFollow() && FindNode(node) < 0) {
            m_records.push_back(std::make_unique<CTemplateData>(node, primitive, nullptr, node->GetId()));
        }
        return 0;
    }
    // A movie is collected through its picture.
    CPrimitive* target = primitive;
    if (const auto* role = dynamic_cast<const orvia::ITemplateValueRole*>(primitive)) {
        if (CPrimitive* stand = role->GetTemplateTarget()) {
            target = stand;
        }
    }
    if (!target || target->GetRenderPassMask() == orvia::ptype::kMaskTextWindow
        || (m_skipCollected && target->IsTemplateCollected())) {
        return 0;
    }
    int32_t kind = orvia::ITemplateSubFieldsRole::kRemoteFields;
    const bool reports = target->GetExternalUpdate() != 0 && m_messagePath;
    if (reports) {
        kind = orvia::ITemplateSubFieldsRole::kExternalFields;
        RegisterMessageHeader();
    } else if (target->GetExternalUpdate() == 0 && (m_filter == kExternalOnly || target->GetRemoteUpdate() == 0)) {
        return 0;
    }
    orvia::ITemplateFieldReport* report = reports ? orvia::Service<orvia::ITemplateFieldReport>() : nullptr;
    int32_t count = 0;
    bool anyField = false;
    if (auto* fields = dynamic_cast<orvia::ITemplateSubFieldsRole*>(target)) {
        QString name;
        for (int32_t handle = fields->NextTemplateSubField(kind, 0, &name); handle != 0;
             handle = fields->NextTemplateSubField(kind, handle, &name)) {
            anyField = true;
            if (reports) {
                if (report) {
                    report->AddNamedReportField(name);
                }
                ++count;
            }
            CNode* owner = target->GetOwnerNode();
            auto record = std::make_unique<CTemplateData>(owner, target, nullptr, owner ? owner->GetId() : -1);
            record->SetSubField(handle);
            record->SetUpdateFlags(fields->GetSubFieldFlag(handle, orvia::ITemplateSubFieldsRole::kExternalFlag),
                                   fields->GetSubFieldFlag(handle, orvia::ITemplateSubFieldsRole::kRemoteFlag));
            record->SetName(name);
            m_records.push_back(std::move(record));
        }
    }
    if (!anyField) {
        if (reports) {
            ReportNode(node);
            count = 1;
        }
        AddPrimitive(target != primitive ? primitive : target, false);
    }
    target->SetTemplateCollected(true);
    if (target != primitive && primitive) {
        primitive->SetTemplateCollected(true);
    }
    return count;
}

// The message is its file name without folder and extension (a path
// without a folder names none); the description stands in as asterisks
// when it is empty.
void CTemplateDataList::RegisterMessageHeader()
{
    if (m_headerSent || !m_messagePath) {
        return;
    }
    m_headerSent = true;
    const QString& path = *m_messagePath;
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    QString name;
    if (slash >= 0) {
        name = path.mid(slash + 1);
        if (const qsizetype dot = name.indexOf(QLatin1Char('.')); dot >= 0) {
            name.truncate(dot);
        }
    }
    const QString text =
        m_messageText && !m_messageText->isEmpty() ? *m_messageText : QString::fromLatin1(kTemplateListNoText);
    if (orvia::ITemplateFieldReport* report = orvia::Service<orvia::ITemplateFieldReport>()) {
        report->BeginFieldReport(name, text);
    }
}

// A whole object is reported by its node's name. (A tree build never
// reaches a 3D template, so no field goes by its template number.)
void CTemplateDataList::ReportNode(CNode* node)
{
    if (orvia::ITemplateFieldReport* report = orvia::Service<orvia::ITemplateFieldReport>()) {
        report->AddNamedReportField(node->GetNodeName());
    }
}

// ---------------------------------------------------------------------------
// Finds and removal

bool CTemplateDataList::BelongsTo(const CTemplateData& record, const CNode* node) const
{
    if (!node) {
        return false;
    }
    return record.GetNode() == node || (node->GetPrimitive() && record.GetPrimitive() == node->GetPrimitive());
}

int32_t CTemplateDataList::RemoveNode(const CNode* node)
{
    const std::size_t before = m_records.size();
    std::erase_if(m_records, [this, node](const std::unique_ptr<CTemplateData>& record) {
        return BelongsTo(*record, node);
    });
    return static_cast<int32_t>(before - m_records.size());
}

int32_t CTemplateDataList::FindNode(const CNode* node, int32_t after) const
{
    for (int32_t i = std::max(after + 1, 0); i < GetCount(); ++i) {
        if (BelongsTo(*m_records[static_cast<std::size_t>(i)], node)) {
            return i;
        }
    }
    return -1;
}

int32_t CTemplateDataList::FindByName(const QString& name, int32_t after) const
{
    if (name.isEmpty()) {
        return -1;
    }
    for (int32_t i = std::max(after + 1, 0); i < GetCount(); ++i) {
        const CTemplateData& record = *m_records[static_cast<std::size_t>(i)];
        const CNode* node = record.GetNode();
        if (!node && record.GetPrimitive()) {
            node = record.GetPrimitive()->GetOwnerNode();
        }
        if (node && node->GetNodeName() == name) {
            return i;
        }
    }
    return -1;
}

int32_t CTemplateDataList::FindDescendantEntry(const CNode* node, int32_t after) const
{
    // Child by child; an explicit stack keeps a damaged (looping) tree finite.
    struct Level
    {
        const CNode* parent;
        const CNode* child;
    };
    std::vector<Level> stack{{node, node ? node->GetNextChild(nullptr) : nullptr}};
    while (!stack.empty()) {
        Level& level = stack.back();
        const CNode* child = level.child;
        if (!child) {
            stack.pop_back();
            continue;
        }
        level.child = level.parent->GetNextChild(child);
        if (const int32_t found = FindNode(child, after); found >= 0) {
            return found;
        }
        if (TemplateListHasChildren(child) && TemplateListAllowsDescent(child)
            && stack.size() < static_cast<std::size_t>(kTemplateListMaxDepth)) {
            stack.push_back({child, child->GetNextChild(nullptr)});
        }
    }
    return -1;
}

// Depth first from each record in list order: a record goes after its
// reference's record (or a record of the reference's descendants); a cycle
// is cut where it closes.
bool CTemplateDataList::SortByFollowTarget()
{
    if (m_records.size() < 2) {
        return false;
    }
    const std::size_t count = m_records.size();
    std::vector<bool> placed(count, false);
    std::vector<bool> onPath(count, false);
    std::vector<std::size_t> order;
    order.reserve(count);
    std::vector<std::size_t> path;
    for (std::size_t first = 0; first < count; ++first) {
        std::size_t index = first;
        path.clear();
        while (!placed[index] && !onPath[index]) {
            onPath[index] = true;
            path.push_back(index);
            CNode* node = Resolve(*m_records[index]);
            CNode* reference = node ? node->GetAutoFollowTargetChecked(nullptr) : nullptr;
            if (!reference) {
                break;
            }
            int32_t next = FindNode(reference);
            if (next < 0 && TemplateListHasChildren(reference) && TemplateListAllowsDescent(reference)) {
                next = FindDescendantEntry(reference);
            }
            if (next < 0) {
                break;
            }
            index = static_cast<std::size_t>(next);
        }
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            placed[*it] = true;
            order.push_back(*it);
        }
    }
    bool moved = false;
    std::vector<std::unique_ptr<CTemplateData>> sorted;
    sorted.reserve(count);
    for (std::size_t i = 0; i < order.size(); ++i) {
        moved = moved || order[i] != i;
        sorted.push_back(std::move(m_records[order[i]]));
    }
    m_records = std::move(sorted);
    return moved;
}

// ---------------------------------------------------------------------------
// Template data message values

bool CTemplateDataList::CollectUpdateValues(CSceneGraph& scene, QStringList& values, QStringList& names,
                                            QStringList& kinds, int32_t mode, std::vector<CPrimitive*>* sources)
{
    m_skipCollected = false;
    Build(scene, 2, mode);
    m_skipCollected = true;
    if (m_records.empty()) {
        return false;
    }
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it) {
        const CTemplateData& record = **it;
        CPrimitive* primitive = record.GetPrimitive();
        orvia::ITemplateValueRole::Value value;
        bool found = false;
        auto* role = dynamic_cast<orvia::ITemplateValueRole*>(primitive);
        if (role && primitive->GetRemoteUpdate() != 0) {
            found = role->GetTemplateValue(value);
        } else if (primitive && record.GetSubField() != 0 && record.TakesRemoteUpdates()) {
            if (auto* fields = dynamic_cast<orvia::ITemplateSubFieldsRole*>(primitive)) {
                value.value = fields->GetSubFieldFileName(record.GetSubField());
                value.name = record.GetName();
                value.isFileName = true;
                found = true;
            }
        }
        if (!found) {
            continue;
        }
        values.append(value.isFileName ? TemplateListFileValue(value.value) : value.value);
        names.append(value.name);
        kinds.prepend(QStringLiteral("0"));
        if (sources) {
            sources->push_back(primitive);
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Auto-follow

void CTemplateDataList::BuildFromScene(CSceneGraph& scene, int32_t mode)
{
    Build(scene, 0, mode);
}

CNode* CTemplateDataList::Resolve(const CTemplateData& record) const
{
    CNode* node = record.GetNode();
    if (!record.IsNodeAlive() || !m_scene || !m_scene->ContainsNode(node)) {
        return nullptr;
    }
    return node;
}

bool CTemplateDataList::ApplyEntry(int32_t position, int32_t frame, bool* recursion)
{
    CTemplateData& record = *m_records[static_cast<std::size_t>(position)];
    record.SetState(CTemplateData::kApplying);
    CNode* node = Resolve(record);
    if (!node) {
        record.SetState(CTemplateData::kApplied);
        return false;
    }
    CNode* reference = node->GetAutoFollowTargetChecked(nullptr);
    if (const int32_t at = FindNode(reference); at >= 0) {
        // A reference that follows this node in turn (or closes a longer
        // cycle) is not applied first.
        CTemplateData& referenceRecord = *m_records[static_cast<std::size_t>(at)];
        const bool mutual = referenceRecord.GetState() == CTemplateData::kNotVisited
                            && reference->GetAutoFollowTargetChecked(nullptr) == node;
        if (mutual || referenceRecord.GetState() == CTemplateData::kApplying) {
            CLogger::Instance().Log(7, "AutoFollow", "Recursion between \"%s\" and \"%s\"", node->GetName().c_str(),
                                    reference->GetName().c_str());
            *recursion = true;
        } else if (referenceRecord.GetState() == CTemplateData::kNotVisited) {
            ApplyEntry(at, frame, recursion);
        }
    }
    const bool applied = node->ReapplyAutoFollow(frame);
    record.SetState(CTemplateData::kApplied);
    return applied;
}

bool CTemplateDataList::ApplyAll(int32_t frame, bool* again)
{
    for (const auto& record : m_records) {
        record->SetState(CTemplateData::kNotVisited);
    }
    bool recursion = false;
    bool result = true;
    for (int32_t i = 0; i < GetCount(); ++i) {
        if (m_records[static_cast<std::size_t>(i)]->GetState() == CTemplateData::kNotVisited) {
            result = ApplyEntry(i, frame, &recursion) && result;
        }
    }
    if (again) {
        *again = recursion;
    }
    return result;
}

bool CTemplateDataList::ApplyFromAlongFollowers(const CNode* node, int32_t frame)
{
    bool result = false;
    for (const auto& record : m_records) {
        record->SetState(CTemplateData::kNotVisited);
    }
    std::unordered_set<const CNode*> walked;
    for (int32_t position = FindNode(node); position >= 0;) {
        CTemplateData& record = *m_records[static_cast<std::size_t>(position)];
        CNode* current = Resolve(record);
        if (!current || !walked.insert(current).second) {
            break;
        }
        record.SetState(CTemplateData::kNotVisited);
        bool recursion = false;
        result = ApplyEntry(position, frame, &recursion) || result;
        CNode* follower = current->GetFollower();
        position = follower ? FindNode(follower) : -1;
    }
    return result;
}

std::vector<CNode*> CTemplateDataList::GetNodes() const
{
    std::vector<CNode*> nodes;
    nodes.reserve(m_records.size());
    CollectNodes(&nodes);
    return nodes;
}

void CTemplateDataList::CollectNodes(std::vector<CNode*>* nodes) const
{
    nodes->clear();
    for (const auto& record : m_records) {
        if (CNode* node = Resolve(*record)) {
            nodes->push_back(node);
        }
    }
}
