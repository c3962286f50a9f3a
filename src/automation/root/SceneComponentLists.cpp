#include "automation/root/SceneComponentLists.h"

#include "core/strings/StringConversions.h"
#include "objects2d/data/DataObjectPrimitive.h"
#include "objects2d/flipbook/FlipbookPrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/ClipData.h"
#include "scene/primitive/ClipPrimitive.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/template/Template3D.h"
#include "text/window/Window2D.h"

#include <QFileInfo>

#include <functional>
#include <set>
#include <vector>

namespace orvia::automation {

namespace {

void ForEachPrimitive(const CSceneGraph& scene, const std::function<void(CPrimitive&)>& visit)
{
    const QString transform = scene.GetActiveTransformName();
    for (CNode* node = scene.GetNextNodeInTransform(nullptr, &transform); node;
         node = scene.GetNextNodeInTransform(node, &transform)) {
        if (CPrimitive* primitive = node->GetPrimitive())
            visit(*primitive);
    }
}

void AddOnce(QStringList* list, const QString& text)
{
    if (!list->contains(text))
        list->append(text);
}

// The clip names of the clips whose clip data has every bit of `flag`,
// each at the head of the list: the clip objects, and the objects of a
// plug-in's kind whose plug-in serves a clip device.
QStringList ClipNames(const CSceneGraph& scene, uint32_t flag)
{
    QStringList names;
    ForEachPrimitive(scene, [&](CPrimitive& primitive) {
        const bool clipObject = primitive.GetTypeId() == ptype::Clip && dynamic_cast<CClipPrimitive*>(&primitive);
        if (!clipObject && !primitive.IsClip())
            return;
        CClipData clip;
        if (primitive.GetClipData(&clip) && clip.TestFlags(flag))
            names.prepend(AnsiToWide(clip.GetClipName()));
    });
    return names;
}

QStringList ObjectImages(const CSceneGraph& scene)
{
    // An object that stands in the scene more than once (or is reached
    // through another) is asked once.
    std::set<const CPrimitive*> asked;
    QStringList names;
    ForEachPrimitive(scene, [&](CPrimitive& primitive) {
        if (!asked.insert(&primitive).second)
            return;
        QStringList own;
        primitive.GetFileNamesW(own);
        for (const QString& name : own)
            AddOnce(&names, name);
    });
    return names;
}

QStringList Fonts(const CSceneGraph& scene)
{
    QStringList fonts;
    ForEachPrimitive(scene, [&](CPrimitive& primitive) {
        if (const auto* window = dynamic_cast<const CWindow2D*>(&primitive)) {
            for (const QString& font : window->CollectFontNames())
                AddOnce(&fonts, font);
        } else if (const auto* text = dynamic_cast<const C3DTemplate*>(&primitive)) {
            for (const QString& font : text->CollectFontNames())
                AddOnce(&fonts, font);
        }
    });
    return fonts;
}

QStringList EmbeddedGraphics(const CSceneGraph& scene)
{
    QStringList names;
    ForEachPrimitive(scene, [&](CPrimitive& primitive) {
        if (primitive.GetTypeId() != ptype::TextWindow)
            return;
        if (const auto* window = dynamic_cast<const CWindow2D*>(&primitive)) {
            for (const QString& name : window->CollectEmbeddedGraphicNames())
                AddOnce(&names, name);
        }
    });
    return names;
}

QStringList ImageSequences(const CSceneGraph& scene)
{
    QStringList sequences;
    ForEachPrimitive(scene, [&](CPrimitive& primitive) {
        if (primitive.GetTypeId() != ptype::Flipbook)
            return;
        if (const auto* flipbook = dynamic_cast<const CFlipbookPrimitive*>(&primitive))
            sequences.prepend(AnsiToWide(flipbook->GetTextureKeyList()));
    });
    return sequences;
}

QStringList DataFiles(const CSceneGraph& scene)
{
    QStringList files;
    ForEachPrimitive(scene, [&](CPrimitive& primitive) {
        if (primitive.GetTypeId() != ptype::DataObject)
            return;
        const auto* data = dynamic_cast<const DataObjectPrimitive*>(&primitive);
        const QString file = data ? data->GetDataSourceName() : QString();
        if (!file.isEmpty() && QFileInfo(file).isFile())
            files.append(file);
    });
    return files;
}

} // namespace

QStringList CollectSceneComponents(const CSceneGraph& scene, int32_t kind)
{
    switch (kind) {
    case SceneComponent::kVideoClips:
        return ClipNames(scene, CClipData::kVideo);
    case SceneComponent::kAudioClips:
        return ClipNames(scene, CClipData::kAudio);
    case SceneComponent::kObjectImages:
        return ObjectImages(scene);
    case SceneComponent::kEmbeddedGraphics:
        return EmbeddedGraphics(scene);
    case SceneComponent::kFonts:
        return Fonts(scene);
    case SceneComponent::kImageSequences:
        return ImageSequences(scene);
    case SceneComponent::kDataFiles:
        return DataFiles(scene);
    default:
        return {};
    }
}

} // namespace orvia::automation
