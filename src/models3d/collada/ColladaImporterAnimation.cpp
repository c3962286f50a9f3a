// CColladaImporter: a node's transformation elements, converted to Y-up
// axes, and the document's animation channels as keys.

#include "models3d/collada/ColladaImporter.h"

#include "models3d/cameras_lights/ColladaPerspectiveCameraPrimitive.h"
#include "models3d/cameras_lights/ColladaSpotLightPrimitive.h"
#include "models3d/collada/ColladaImportSupport.h"
#include "models3d/collada/ColladaPrimitive.h"
#include "models3d/collada/ColladaText.h"
#include "platform/log/Logger.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <map>

using namespace orvia::collada;
namespace attr = orvia::attr;

namespace {

constexpr int32_t kBezierKind = 1;
constexpr int32_t kLinearKind = 0;

const std::map<std::string, int32_t>& TargetTable()
{
    static const std::map<std::string, int32_t> table{
        {"translate.X", attr::XPosition},    {"location.X", attr::XPosition},
        {"translate.Y", attr::YPosition},    {"location.Y", attr::YPosition},
        {"translate.Z", attr::ZPosition},    {"location.Z", attr::ZPosition},
        {"rotateX.ANGLE", attr::XRotation},  {"rotation_x.ANGLE", attr::XRotation},
        {"rotateY.ANGLE", attr::YRotation},  {"rotation_y.ANGLE", attr::YRotation},
        {"rotateZ.ANGLE", attr::ZRotation},  {"rotation_z.ANGLE", attr::ZRotation},
        {"scale.X", attr::XScale},           {"scale.Y", attr::YScale},
        {"scale.Z", attr::ZScale},
    };
    return table;
}

int32_t ToFrame(float seconds)
{
    const double frame = std::trunc(static_cast<double>(seconds) * CColladaImporter::kFramesPerSecond);
    if (!std::isfinite(frame) || frame < 0.0)
        return 0;
    return frame > 1e8 ? 100000000 : static_cast<int32_t>(frame);
}

bool IsPositional(int32_t attribute)
{
    return attribute == attr::XPosition || attribute == attr::YPosition || attribute == attr::ZPosition ||
           attribute == attr::XScale || attribute == attr::YScale || attribute == attr::ZScale;
}

// Where a channel's attribute lands in a Z-up file, and whether its values
// change sign.
int32_t ZUpAttribute(int32_t attribute, bool& negate)
{
    negate = false;
    switch (attribute) {
    case attr::YPosition:
        negate = true;
        return attr::ZPosition;
    case attr::ZPosition:
        return attr::YPosition;
    case attr::YScale:
        return attr::ZScale;
    case attr::ZScale:
        return attr::YScale;
    default:
        return attribute;
    }
}

} // namespace

ColladaTransform CColladaImporter::ReadTransform(const std::string& name, Element* node)
{
    ColladaTransform transform;
    transform.name = name;
    bool nothingFound = true;
    const bool zUp = m_upAxis == kZUp;
    const auto readVector = [&](const char* element, std::array<float, 3>& target, bool negateLast) {
        Element* child = GetChildElement(node, element);
        if (!child)
            return;
        const std::vector<float> v = ParseFloatList(child);
        if (v.empty())
            return;
        nothingFound = false;
        if (v.size() < 3) {
            Warn("node \"" + name + "\": a " + element + " holds " + std::to_string(v.size()) + " numbers, not 3");
            return;
        }
        if (zUp)
            target = {v[0], v[2], negateLast ? -v[1] : v[1]};
        else
            target = {v[0], v[1], v[2]};
    };
    readVector("translate", transform.translate, true);
    readVector("scale", transform.scale, false);
    if (zUp && (m_authoringTool == kFbxExporter || m_authoringTool == kBlender)) {
        transform.rotations.push_back({1.0f, 0.0f, 0.0f, -90.0f});
        transform.rotationSids.emplace_back();
    }
    std::vector<Element*> rotates;
    GetChildElements(node, "rotate", rotates);
    for (Element* rotate : rotates) {
        nothingFound = false;
        std::vector<float> values = ParseFloatList(rotate);
        if (values.size() < 4) {
            Warn("node \"" + name + "\": a rotation holds " + std::to_string(values.size()) + " numbers, not 4");
            continue;
        }
        transform.rotations.push_back(std::move(values));
        transform.rotationSids.push_back(GetElementAttribute(rotate, "sid"));
    }
    if (!nothingFound)
        return transform;
    if (!m_matrixMessageShown) {
        m_matrixMessageShown = true;
        Message(QStringLiteral("Transformations were not loaded correctly for the current object (Did you forget "
                               "to disable the single matrix option during export?)"),
                false);
    }
    transform.translate = {0.0f, 0.0f, 0.0f};
    transform.rotations.clear();
    transform.rotationSids.clear();
    transform.scale = {1.0f, 1.0f, 1.0f};
    const std::vector<float> matrix = ParseFloatList(GetChildElement(node, "matrix"));
    if (matrix.size() >= 12)
        transform.translate = {matrix[3], matrix[7], matrix[11]};
    return transform;
}

void CColladaImporter::ImportAnimations()
{
    std::vector<Element*> animations;
    GetChildElements(GetLibrary("library_animations"), "animation", animations);
    for (Element* animation : animations)
        ImportAnimation(animation);
}

void CColladaImporter::ImportAnimation(Element* animation)
{
    // An explicit stack: nested animations in document order, any depth.
    std::vector<Element*> pending{animation};
    while (!pending.empty()) {
        Element* current = pending.back();
        pending.pop_back();
        std::vector<Element*> children;
        if (GetChildElements(current, "animation", children))
            pending.insert(pending.end(), children.rbegin(), children.rend());
        else
            ImportAnimationChannel(current);
    }
}

void CColladaImporter::ImportAnimationChannel(Element* animation)
{
    ColladaAnimation read;
    Element* channel = GetChildElement(animation, "channel");
    if (!channel)
        return;
    std::vector<std::string> parts;
    SplitString(GetElementAttribute(channel, "target"), parts, '/', false);
    read.targetNode = parts.front();
    if (!read.targetNode.empty() && read.targetNode.back() == '/')
        read.targetNode.pop_back();
    if (parts.size() < 2)
        return;
    read.attribute = InterpretAnimationTarget(parts[1]);
    read.targetSid = parts[1].substr(0, parts[1].find('.'));
    Element* sampler = GetChildElement(animation, "sampler");
    if (!sampler)
        return;
    std::map<std::string, std::string> semantics;
    std::vector<Element*> inputs;
    GetChildElements(sampler, "input", inputs);
    for (Element* input : inputs) {
        std::string source = GetElementAttribute(input, "source");
        if (!source.empty() && source[0] == '#')
            source.erase(0, 1);
        semantics[source] = GetElementAttribute(input, "semantic");
    }
    std::vector<Element*> sources;
    GetChildElements(animation, "source", sources);
    for (Element* source : sources) {
        const auto found = semantics.find(GetElementAttribute(source, "id"));
        if (found == semantics.end())
            continue;
        const std::string& semantic = found->second;
        if (semantic == "INPUT")
            read.input = ParseFloatList(GetChildElement(source, "float_array"));
        else if (semantic == "OUTPUT")
            read.output = ParseFloatList(GetChildElement(source, "float_array"));
        else if (semantic == "INTERPOLATION")
            read.interpolations = ParseStringList(GetChildElement(source, "Name_array"));
        else if (semantic == "IN_TANGENT")
            read.inTangents = ParseFloatList(GetChildElement(source, "float_array"));
        else if (semantic == "OUT_TANGENT")
            read.outTangents = ParseFloatList(GetChildElement(source, "float_array"));
    }
    CreateAnimationKeys(read);
}

int32_t CColladaImporter::InterpretAnimationTarget(const std::string& component)
{
    const auto& table = TargetTable();
    const auto found = table.find(component);
    if (found != table.end())
        return found->second;
    CLogger::Instance().Log(kFailureLevel, kLogChannel, "Could not interpret animation type \"%s\"", component.c_str());
    return ColladaAnimation::kNoAttribute;
}

void CColladaImporter::CreateAnimationKeys(const ColladaAnimation& animation)
{
    if (animation.targetNode.empty() || animation.attribute == ColladaAnimation::kNoAttribute || m_upAxis == kXUp)
        return;
    CNode* node = FindNode(animation.targetNode);
    if (!node || animation.input.empty() || animation.output.empty())
        return;
    const size_t n = animation.input.size();
    const size_t keys = std::min(n, animation.output.size());
    const bool withInterpolations = animation.interpolations.size() == n;
    const bool withTangents = animation.inTangents.size() == 2 * n && animation.outTangents.size() == 2 * n;
    bool negate = false;
    const int32_t attribute = m_upAxis == kZUp ? ZUpAttribute(animation.attribute, negate) : animation.attribute;
    const double scale = IsPositional(animation.attribute) ? m_unitScale : 1.0;
    const double sign = negate ? -1.0 : 1.0;

    // The first channel of a node places its start; a later one moving it
    // would move the keys of the earlier ones with it.
    const bool firstChannel = m_animatedEnds.find(node) == m_animatedEnds.end();
    if (firstChannel)
        node->SetStartFrame(ToFrame(animation.input[0]), true);
    const int32_t last = ToFrame(animation.input[n - 1]);
    for (size_t i = 0; i < keys; ++i) {
        const int32_t frame = ToFrame(animation.input[i]);
        const double value = sign * scale * animation.output[i];
        // Keys past the transformation's end lengthen it first.
        if (!node->SetKeyFrame(attribute, frame, value, -1, 1, nullptr, true))
            continue;
        if (!withInterpolations || i + 1 >= n)
            continue;
        const int32_t distance = ToFrame(animation.input[i + 1] - animation.input[i]);
        const int32_t kind = IsBezierInterpolation(animation.interpolations[i]) ? kBezierKind : kLinearKind;
        node->SetKeyParams(frame, attribute, distance, kind, true, nullptr);
        CTransformation* transformation = node->GetActiveTransformation();
        KeyFrame key;
        if (!withTangents || !transformation || kind != kBezierKind)
            continue;
        const int32_t start = transformation->GetStart();
        const int32_t relative = frame - start;
        if (!transformation->GetKeyData(attribute, relative, key))
            continue;
        key.inHandle = {animation.inTangents[2 * i] * kFramesPerSecond - start,
                        sign * animation.inTangents[2 * i + 1] * m_unitScale};
        key.outHandle = {animation.outTangents[2 * i] * kFramesPerSecond - start,
                         sign * animation.outTangents[2 * i + 1] * m_unitScale};
        if (KeyFrame::IsHandle(key.inHandle) && KeyFrame::IsHandle(key.outHandle))
            transformation->SetKeyData(attribute, relative, key);
    }
    if (animation.attribute == attr::XRotation || animation.attribute == attr::YRotation ||
        animation.attribute == attr::ZRotation)
        QuietAnimatedRotation(node, animation.targetSid);
    // The node ends at its last key; another channel's later keys stay.
    int32_t& end = m_animatedEnds[node];
    end = std::max(end, last);
    node->SetEndFrame(end, false, true);
}

void CColladaImporter::QuietAnimatedRotation(CNode* node, const std::string& sid)
{
    const auto sids = m_rotationSids.find(node);
    if (sid.empty() || sids == m_rotationSids.end())
        return;
    const auto at = std::find(sids->second.begin(), sids->second.end(), sid);
    if (at == sids->second.end())
        return;
    size_t index = static_cast<size_t>(at - sids->second.begin());
    orvia::RotationList* list = RotationListOf(node);
    if (!list || index >= list->Entries().size())
        return;
    // A camera's list holds the inverse: the node's rotations last first.
    if (dynamic_cast<CColladaPerspectiveCameraPrimitive*>(node->GetPrimitive()))
        index = list->Entries().size() - 1 - index;
    std::vector<orvia::RotationList::Entry> entries = list->Entries();
    if (entries[index].size() >= 4)
        entries[index][3] = 0.0f;
    list->Clear();
    for (auto& entry : entries)
        list->Append(std::move(entry));
}

orvia::RotationList* CColladaImporter::RotationListOf(CNode* node)
{
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    if (auto* mesh = dynamic_cast<C3DColladaPrimitive*>(primitive))
        return &mesh->Rotations();
    if (auto* camera = dynamic_cast<CColladaPerspectiveCameraPrimitive*>(primitive))
        return &camera->Rotations();
    if (auto* spot = dynamic_cast<CColladaSpotLightPrimitive*>(primitive))
        return &spot->Rotations();
    return nullptr;
}

bool CColladaImporter::IsBezierInterpolation(const std::string& name)
{
    std::string text = name;
    RemoveWhitespace(text);
    return text == "BEZIER";
}
