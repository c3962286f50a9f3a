#include "automation/appproxies/HotSpotProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/ChangeNotices.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/ReactionProxy.h"
#include "automation/appproxies/RectProxy.h"
#include "automation/ports/HotSpots.h"
#include "platform/log/Logger.h"
#include "gl/CS.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/SceneOutput.h"

#include <array>

namespace orvia::automation {

namespace {

using HotSpotP = CHotSpotProxy;

constexpr std::array<const char*, 17> kGestureNames{
    "NW",      "N",      "NE",      "W",      "E",       "SW",     "S",       "SE",     "NWFlick",
    "NFlick",  "NEFlick", "WFlick", "EFlick", "SWFlick", "SFlick", "SEFlick", "Select",
};
constexpr int32_t kNoReaction = -1;
// Viewport entries of the width and the height.
constexpr size_t kViewportWidth = 2;
constexpr size_t kViewportHeight = 3;

const char* BoolText(bool on)
{
    return on ? "TRUE" : "FALSE";
}

// The gesture index a selector gives: a 16- or 32-bit integer's low 16 bits
// as a signed number, a text by its name; kNoGesture for anything else.
int32_t GestureIndexOf(const Variant& selector)
{
    Variant plain;
    if (Failed(selector.CopyDeref(&plain)))
        return CHotSpotProxy::kNoGesture;
    switch (plain.Type()) {
    case VT_I2:
    case VT_I4:
        return static_cast<int16_t>(static_cast<uint16_t>(plain.Int64() & 0xFFFF));
    case VT_BSTR:
        return CHotSpotProxy::GestureIndexFromName(plain.String());
    default:
        return CHotSpotProxy::kNoGesture;
    }
}

// The width and height of the current view angle of the output that renders
// the scene; false without an output.
bool OutputSize(const CSceneGraph* scene, int32_t* width, int32_t* height)
{
    const ISceneOutput* output = scene ? scene->GetFrameBuffer() : nullptr;
    if (!output)
        return false;
    int32_t viewport[4] = {};
    if (output->GetViewAngleViewport(viewport)) {
        *width = viewport[kViewportWidth];
        *height = viewport[kViewportHeight];
        return true;
    }
    CS standard;
    if (!output->GetCanvasStandard(*scene, &standard))
        return false;
    *width = standard.width;
    *height = standard.height;
    return true;
}

CDispatchMap MakeHotSpotMap()
{
    CDispatchMap map;
    AddMethod<HotSpotP>(map, "AddReaction", {VT_VARIANT}, VT_I4,
                        [](HotSpotP& p, DispatchCall& c) { return Variant::FromI4(p.AddReaction(c.Arg(0))); }); // 1
    AddMethod<HotSpotP>(map, "GetReaction", {VT_I4}, VT_DISPATCH,
                        [](HotSpotP& p, DispatchCall& c) { return DispatchValue(p.GetReaction(c.Long(0))); });
    AddMethod<HotSpotP>(map, "RemoveReaction", {VT_I4}, VT_I4,
                        [](HotSpotP& p, DispatchCall& c) { return Variant::FromI4(p.RemoveReaction(c.Long(0))); });
    AddMethod<HotSpotP>(map, "SetGesture", {VT_VARIANT, VT_BOOL}, VT_EMPTY, [](HotSpotP& p, DispatchCall& c) {
        p.SetGesture(c.Arg(0), c.Long(1) != 0);
        return Variant();
    });
    AddMethod<HotSpotP>(map, "GetGesture", {VT_VARIANT}, VT_BOOL,
                        [](HotSpotP& p, DispatchCall& c) { return Variant::FromBool(p.GetGesture(c.Arg(0))); }); // 5
    AddProperty<HotSpotP>(
        map, "UseGestures", VT_BOOL, [](HotSpotP& p) { return Variant::FromBool(p.GetUseGestures()); },
        [](HotSpotP& p, const Variant& v) { p.SetUseGestures(v.Int64() != 0); });
    AddProperty<HotSpotP>(
        map, "FollowNode", VT_BOOL, [](HotSpotP& p) { return Variant::FromBool(p.GetFollowNode()); },
        [](HotSpotP& p, const Variant& v) { p.SetFollowNode(v.Int64() != 0); });
    AddProperty<HotSpotP>(
        map, "UseNodeExtents", VT_BOOL, [](HotSpotP& p) { return Variant::FromBool(p.GetUseNodeExtents()); },
        [](HotSpotP& p, const Variant& v) { p.SetUseNodeExtents(v.Int64() != 0); });
    AddMethod<HotSpotP>(map, "AssignUserRect", {VT_R4, VT_R4, VT_R4, VT_R4, VT_BOOL}, VT_EMPTY,
                        [](HotSpotP& p, DispatchCall& c) {
                            p.AssignUserRect(static_cast<float>(c.Arg(0).Real()), static_cast<float>(c.Arg(1).Real()),
                                             static_cast<float>(c.Arg(2).Real()), static_cast<float>(c.Arg(3).Real()),
                                             c.Long(4) != 0);
                            return Variant();
                        });
    AddProperty<HotSpotP>(
        map, "UserRect", VT_DISPATCH, [](HotSpotP& p) { return DispatchValue(p.GetUserRect()); },
        [](HotSpotP& p, const Variant& v) { p.SetUserRect(DispatchOf(v)); }); // 10
    AddMethod<HotSpotP>(map, "CopyHotSpot", {}, VT_DISPATCH,
                        [](HotSpotP& p, DispatchCall&) { return DispatchValue(p.CopyHotSpot()); });
    return map;
}

} // namespace

CHotSpotProxy::CHotSpotProxy(IHotSpot* hotSpot) : m_hotSpot(hotSpot) {}

CHotSpotProxy::CHotSpotProxy(std::unique_ptr<IHotSpot> owned) : m_hotSpot(owned.get()), m_owned(std::move(owned)) {}

CHotSpotProxy::~CHotSpotProxy() = default;

const CDispatchMap& CHotSpotProxy::Map()
{
    static const CDispatchMap map = MakeHotSpotMap();
    return map;
}

int32_t CHotSpotProxy::GestureIndexFromName(const QString& name)
{
    if (name.isEmpty())
        return kSelectGesture;
    for (size_t i = 0; i < kGestureNames.size(); ++i) {
        if (name == QLatin1String(kGestureNames[i]))
            return static_cast<int32_t>(i);
    }
    return kNoGesture;
}

std::unique_ptr<IHotSpot> CHotSpotProxy::CloneHotSpot() const
{
    std::unique_ptr<IHotSpot> copy;
    m_hotSpot.Reach([&](IHotSpot& hotSpot) { copy = hotSpot.Clone(); });
    return copy;
}

void CHotSpotProxy::Announce() const
{
    NotifyCanvasView(nullptr, kHotSpotViewFlags);
}

int32_t CHotSpotProxy::AddReaction(const Variant& adder)
{
    return RunMember(
        this, "CHotSpotProxy::AddReaction",
        EntryLine("CHotSpotProxy::AddReaction", this,
                  QStringLiteral(",reactionAdder=%1").arg(QString::fromStdString(VariantToLogString(adder)))),
        [&] {
            int32_t position = kNoReaction;
            Variant plain;
            if (Succeeded(adder.CopyDeref(&plain))) {
                m_hotSpot.Reach([&](IHotSpot& hotSpot) {
                    if (plain.Type() == VT_I4 || plain.Type() == VT_I2) {
                        position = hotSpot.AddNewReaction(static_cast<int16_t>(plain.Int64() & 0xFFFF));
                        return;
                    }
                    auto* proxy = dynamic_cast<CReactionProxy*>(DispatchOf(plain));
                    if (!proxy || !proxy->GetReaction())
                        return;
                    if (proxy->OwnsReaction()) {
                        position = hotSpot.AddReaction(proxy->OwnedReaction());
                        return;
                    }
                    std::unique_ptr<IReaction> copy = proxy->CloneReaction();
                    position = copy ? hotSpot.AddReaction(copy) : kNoReaction;
                });
            }
            Announce();
            return position;
        });
}

CDispatchObject* CHotSpotProxy::GetReaction(int32_t position)
{
    return RunMember(this, "CHotSpotProxy::GetReaction",
                     EntryLine("CHotSpotProxy::GetReaction", this, QString::asprintf(",iPosition=%d", position)),
                     [&]() -> CDispatchObject* {
                         CDispatchObject* proxy = nullptr;
                         m_hotSpot.Reach([&](IHotSpot& hotSpot) {
                             if (position >= 0 && position < hotSpot.ReactionCount())
                                 proxy = CreateReactionProxy(hotSpot.GetReaction(position));
                         });
                         return proxy;
                     });
}

int32_t CHotSpotProxy::RemoveReaction(int32_t position)
{
    return RunMember(this, "CHotSpotProxy::RemoveReaction",
                     EntryLine("CHotSpotProxy::RemoveReaction", this, QString::asprintf(",iPosition=%d", position)),
                     [&] {
                         int32_t result = kNoReaction;
                         m_hotSpot.Reach([&](IHotSpot& hotSpot) { result = hotSpot.RemoveReaction(position); });
                         Announce();
                         return result;
                     });
}

void CHotSpotProxy::SetGesture(const Variant& selector, bool on)
{
    RunMember(this, "CHotSpotProxy::SetGesture",
              EntryLine("CHotSpotProxy::SetGesture", this,
                        QStringLiteral(",gestureSelector=%1,bValue=%2")
                            .arg(QString::fromStdString(VariantToLogString(selector)), QLatin1String(BoolText(on)))),
              [&] {
                  // An index outside the bits changes none, but the Select
                  // rule still runs.
                  m_hotSpot.Reach([&](IHotSpot& hotSpot) { hotSpot.SetGesture(GestureIndexOf(selector), on); });
                  Announce();
              });
}

bool CHotSpotProxy::GetGesture(const Variant& selector)
{
    return RunMember(this, "CHotSpotProxy::GetGesture",
                     EntryLine("CHotSpotProxy::GetGesture", this,
                               QStringLiteral(",gestureSelector=%1").arg(QString::fromStdString(VariantToLogString(selector)))),
                     [&] {
                         const int32_t index = GestureIndexOf(selector);
                         bool on = false;
                         if (index >= 0 && index < IHotSpot::kGestureCount)
                             m_hotSpot.Reach([&](IHotSpot& hotSpot) { on = hotSpot.GetGesture(index); });
                         return on;
                     });
}

bool CHotSpotProxy::GetUseGestures()
{
    return RunMember(this, "CHotSpotProxy::GetUseGestures", EntryLine("CHotSpotProxy::GetUseGestures", this),
                     [] { return true; });
}

void CHotSpotProxy::SetUseGestures(bool on)
{
    RunMember(this, "CHotSpotProxy::SetUseGestures",
              EntryLine("CHotSpotProxy::SetUseGestures", this, QStringLiteral(",bValue=%1").arg(QLatin1String(BoolText(on)))),
              [] {});
}

bool CHotSpotProxy::GetFollowNode()
{
    return RunMember(this, "CHotSpotProxy::GetFollowNode", EntryLine("CHotSpotProxy::GetFollowNode", this), [&] {
        bool on = false;
        m_hotSpot.Reach([&](IHotSpot& hotSpot) { on = hotSpot.GetFollowNode(); });
        return on;
    });
}

void CHotSpotProxy::SetFollowNode(bool on)
{
    RunMember(this, "CHotSpotProxy::SetFollowNode",
              EntryLine("CHotSpotProxy::SetFollowNode", this, QStringLiteral(",bValue=%1").arg(QLatin1String(BoolText(on)))),
              [&] {
                  if (m_hotSpot.Reach([&](IHotSpot& hotSpot) { hotSpot.SetFollowNode(on); }))
                      Announce();
              });
}

bool CHotSpotProxy::GetUseNodeExtents()
{
    return RunMember(this, "CHotSpotProxy::GetUseNodeExtents", EntryLine("CHotSpotProxy::GetUseNodeExtents", this),
                     [&] {
                         bool on = false;
                         m_hotSpot.Reach([&](IHotSpot& hotSpot) { on = hotSpot.GetUseNodeExtents(); });
                         return on;
                     });
}

void CHotSpotProxy::SetUseNodeExtents(bool on)
{
    RunMember(this, "CHotSpotProxy::SetUseNodeExtents",
              EntryLine("CHotSpotProxy::SetUseNodeExtents", this,
                        QStringLiteral(",bValue=%1").arg(QLatin1String(BoolText(on)))),
              [&] {
                  if (m_hotSpot.Reach([&](IHotSpot& hotSpot) { hotSpot.SetUseNodeExtents(on); }))
                      Announce();
              });
}

void CHotSpotProxy::AssignUserRect(float x, float y, float x2, float y2, bool preTransformed)
{
    RunMember(this, "CHotSpotProxy::AssignUserRect",
              EntryLine("CHotSpotProxy::AssignUserRect", this,
                        QString::asprintf(",fX=%f,fY=%f,fX2=%f,fY2=%f,bPreTransformed=%s", x, y, x2, y2,
                                          BoolText(preTransformed))),
              [&] {
                  bool assigned = false;
                  m_hotSpot.Reach([&](IHotSpot& hotSpot) {
                      int32_t width = 0;
                      int32_t height = 0;
                      if (!OutputSize(hotSpot.GetScene(), &width, &height))
                          return;
                      hotSpot.AssignUserRect(x, y, x2, y2, width, height, preTransformed);
                      assigned = true;
                  });
                  if (assigned)
                      Announce();
              });
}

CDispatchObject* CHotSpotProxy::GetUserRect()
{
    return RunMember(this, "CHotSpotProxy::GetUserRect", EntryLine("CHotSpotProxy::GetUserRect", this),
                     [&]() -> CDispatchObject* {
                         IHotSpot::Rect rect{};
                         m_hotSpot.Reach([&](IHotSpot& hotSpot) { rect = hotSpot.GetUserRect(); });
                         return CFloatRectProxy::FromHorizontalFirst(rect[0], rect[1], rect[2], rect[3]);
                     });
}

void CHotSpotProxy::SetUserRect(CDispatchObject* rectangle)
{
    RunMember(this, "CHotSpotProxy::SetUserRect",
              EntryLine("CHotSpotProxy::SetUserRect", this,
                        QString::asprintf(",rect=%p", static_cast<void*>(rectangle))),
              [&] {
                  IHotSpot::Rect rect{};
                  if (auto* floats = dynamic_cast<CFloatRectProxy*>(rectangle))
                      rect = {floats->GetLeft(), floats->GetRight(), floats->GetTop(), floats->GetBottom()};
                  if (m_hotSpot.Reach([&](IHotSpot& hotSpot) { hotSpot.SetUserRect(rect); }))
                      Announce();
              });
}

CDispatchObject* CHotSpotProxy::CopyHotSpot()
{
    return RunMember(this, "CHotSpotProxy::CopyHotSpot", EntryLine("CHotSpotProxy::CopyHotSpot", this),
                     [&]() -> CDispatchObject* {
                         std::unique_ptr<IHotSpot> copy = CloneHotSpot();
                         return copy ? new CHotSpotProxy(std::move(copy)) : nullptr;
                     });
}

} // namespace orvia::automation
