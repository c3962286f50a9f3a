#include "scene/primitive/PrimHandler.h"

#include "platform/dispatch/DispatchObject.h"
#include "scene/animation/AnimationState.h"

#include <vector>

namespace {

constexpr const char* kMethodNames[CPrimHandler::kMethodCount] = {
    "Enable", "Render", "SetGLRenderState", "Transform", "Activate", "OnTimeline", "Trigger",
    "Arm",    "Disable", "Load",           "Unload",    "Dispose",  "Update",
};

// The order in which the ids are resolved.
constexpr CPrimHandler::Method kResolveOrder[] = {
    CPrimHandler::kEnable,   CPrimHandler::kRender,  CPrimHandler::kSetGLRenderState, CPrimHandler::kTransform,
    CPrimHandler::kOnTimeline, CPrimHandler::kActivate, CPrimHandler::kTrigger,      CPrimHandler::kArm,
    CPrimHandler::kDisable,  CPrimHandler::kLoad,    CPrimHandler::kUnload,           CPrimHandler::kDispose,
    CPrimHandler::kUpdate,
};

} // namespace

CPrimHandler::~CPrimHandler()
{
    if (m_object) {
        m_object->Release();
    }
}

void CPrimHandler::Attach(orvia::CDispatchObject* object)
{
    if (m_object) {
        m_object->Release();
    }
    m_object = object;
    m_ids.fill(orvia::DISPID_UNKNOWN);
    if (!m_object) {
        return;
    }
    for (Method method : kResolveOrder) {
        std::vector<orvia::DISPID> ids;
        if (m_object->GetIDsOfNames({QString::fromLatin1(kMethodNames[method])}, &ids) >= 0 && ids.size() == 1) {
            m_ids[method] = ids[0];
        }
    }
}

orvia::Variant CPrimHandler::StateArray(const CAnimationState& state)
{
    std::vector<orvia::Variant> values;
    values.reserve(kStateValues);
    for (int32_t id = 0; id < kStateValues; ++id) {
        values.push_back(orvia::Variant::FromR8(state.GetAttribute(id, true)));
    }
    return orvia::Variant::FromTypedArray(orvia::VT_R8, std::move(values));
}

bool CPrimHandler::Call(Method method, std::vector<orvia::Variant> arguments, orvia::Variant* result)
{
    if (!m_object || m_ids[method] == orvia::DISPID_UNKNOWN) {
        return false;
    }
    orvia::Variant ignored;
    const orvia::HRESULT hr =
        m_object->Invoke(m_ids[method], orvia::DISPATCH_METHOD, std::move(arguments), result ? result : &ignored);
    if (hr < 0) {
        throw CallFailed{hr};
    }
    return true;
}

orvia::HRESULT CPrimHandler::CallForResult(Method method, std::vector<orvia::Variant> arguments,
                                           orvia::HRESULT preset)
{
    orvia::Variant result;
    if (!Call(method, std::move(arguments), &result)) {
        return preset;
    }
    // The method answers an HRESULT; one that answers nothing succeeded.
    return result.Type() == orvia::VT_EMPTY ? orvia::S_OK : static_cast<orvia::HRESULT>(result.Int64());
}

bool CPrimHandler::Enable(const CAnimationState& state)
{
    return Call(kEnable, {StateArray(state)}, nullptr);
}

bool CPrimHandler::Render(const CAnimationState& state, int32_t frame, int32_t field)
{
    return Call(kRender, {StateArray(state), orvia::Variant::FromI4(frame), orvia::Variant::FromI4(field)}, nullptr);
}

bool CPrimHandler::SetGLRenderState(int32_t stateNumber, const CAnimationState* state)
{
    return Call(kSetGLRenderState, {orvia::Variant::FromI4(stateNumber), state ? StateArray(*state) : orvia::Variant()},
                nullptr);
}

bool CPrimHandler::Transform(const CAnimationState& state, int32_t frame, int32_t field)
{
    return Call(kTransform, {StateArray(state), orvia::Variant::FromI4(frame), orvia::Variant::FromI4(field)},
                nullptr);
}

bool CPrimHandler::Activate()
{
    return Call(kActivate, {}, nullptr);
}

bool CPrimHandler::OnTimeline(int32_t hint)
{
    return Call(kOnTimeline, {orvia::Variant::FromI4(hint)}, nullptr);
}

orvia::HRESULT CPrimHandler::Trigger(int32_t frame)
{
    return CallForResult(kTrigger, {orvia::Variant::FromI4(frame)}, orvia::E_NOTIMPL);
}

orvia::HRESULT CPrimHandler::Arm(int32_t frame)
{
    return CallForResult(kArm, {orvia::Variant::FromI4(frame)}, orvia::E_NOTIMPL);
}

orvia::HRESULT CPrimHandler::Disable()
{
    return CallForResult(kDisable, {}, orvia::E_UNEXPECTED);
}

bool CPrimHandler::Dispose()
{
    return Call(kDispose, {}, nullptr);
}

orvia::HRESULT CPrimHandler::Update(int32_t region, int32_t source, int32_t operation, const QString& data)
{
    return CallForResult(kUpdate,
                         {orvia::Variant::FromI4(region), orvia::Variant::FromI4(source),
                          orvia::Variant::FromI4(operation), orvia::Variant::FromString(data)},
                         orvia::E_NOTIMPL);
}
