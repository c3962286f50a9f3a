// Fuzz target: what scripts hand the element members as text: a surface's
// texture attribute names, a model's LoadFromURL references and a clock's
// display formats.
//
// Input: the first byte picks the member, the rest is UTF-8 text.
//
// 0. TextureAttribute of a surface: an empty value, or an integer.
// 1. LoadFromURL of a model element without a canvas view: always FALSE;
//    the asset reference reader takes text other than a "GUID://" reference
//    unchanged, and never a non-text value.
// 2. A clock's ValidateFormat and Format: a format that fails the check
//    leaves the format as it was.

#include "FuzzSupport.h"

#include "automation/elements/3DObjElementProxy.h"
#include "automation/elements/AssetReference.h"
#include "automation/elements/ClockTimerProxy.h"
#include "automation/elements/SurfaceProxy.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "objects2d/clocks/ClockTimer.h"
#include "platform/dispatch/Variant.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <sanitizer/lsan_interface.h>

#include <memory>

using orvia::fuzz::Fail;

namespace {

struct ElementMembersScene
{
    CSceneGraph scene{false};
    CNode* modelNode = nullptr;
    CNode* clockNode = nullptr;
};

ElementMembersScene* g_elementScene = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    // The scene's objects load Fontconfig's configuration once per process,
    // and that load loses a few bytes inside Fontconfig's own XML reader: it
    // is made here with leak reports off, so every input's own leaks count.
    __lsan::ScopedDisabler unreported;
    g_elementScene = new ElementMembersScene;
    g_elementScene->modelNode = new CNode(new C3DObjectPrimitive, &g_elementScene->scene, true);
    g_elementScene->scene.AddLink(g_elementScene->modelNode, nullptr, 1, true);
    g_elementScene->clockNode = new CNode(new CClockTimer(CClockTimer::kTimerDown), &g_elementScene->scene, true);
    g_elementScene->scene.AddLink(g_elementScene->clockNode, nullptr, 2, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const orvia::Variant value = orvia::Variant::FromString(text);
    switch (data[0] % 3) {
    case 0: {
        auto* surface = new orvia::automation::CSurfaceProxy(g_elementScene->modelNode->GetPrimitive(), 1, 0);
        const orvia::Variant attribute = surface->GetTextureAttribute(value);
        if (attribute.Type() != orvia::VT_EMPTY && attribute.Type() != orvia::VT_I4)
            Fail("a texture attribute of kind %d", static_cast<int>(attribute.Type()));
        surface->SetTextureAttribute(value, orvia::Variant::FromString(text));
        surface->Release();
        break;
    }
    case 1: {
        auto* model = new orvia::automation::C3DObjElementProxy(
            static_cast<C3DObjectPrimitive*>(g_elementScene->modelNode->GetPrimitive()), nullptr);
        if (model->LoadFromURL(value))
            Fail("loaded a model without a canvas view");
        model->Release();
        QString path;
        const bool resolved = orvia::automation::ResolveAssetReference(value, &path);
        if (resolved && path != text)
            Fail("a reference resolved to another text");
        if (resolved && text.size() > 7 && text.startsWith(QStringLiteral("GUID://"), Qt::CaseInsensitive))
            Fail("an asset reference resolved without an asset database");
        if (orvia::automation::ResolveAssetReference(orvia::Variant::FromI4(static_cast<int32_t>(size)), &path))
            Fail("a number resolved");
        break;
    }
    default: {
        auto* clock = new orvia::automation::CClockTimerProxy(
            static_cast<CClockTimer*>(g_elementScene->clockNode->GetPrimitive()), nullptr);
        const QString before = clock->GetFormat();
        const bool valid = clock->ValidateFormat(text);
        clock->SetFormat(text);
        if (!valid && clock->GetFormat() != before)
            Fail("a format that failed the check was taken");
        clock->Release();
        break;
    }
    }
    return 0;
}
