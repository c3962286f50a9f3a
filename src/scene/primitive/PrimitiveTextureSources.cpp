// CPrimitive's surface texture sources besides image files: a texture made
// by a plug-in object ("Name{GUID}"), a streaming video texture, and the
// gradient description of a colour ramp inside subclass records.

#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitivePrivate.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/OutputTextureSources.h"
#include "scene/ports/SceneOutput.h"
#include "scene/ports/PluginTextures.h"
#include "scene/ports/SurfaceTexturePool.h"

#include <QRegularExpression>

namespace {

// Surface properties of the texture sources.
constexpr int32_t kSourceStreamName = 13;
constexpr int32_t kSourceKindProperty = 14;
constexpr int32_t kSourceReset = 21;
constexpr int32_t kSourceName = 22;
constexpr int32_t kPluginSourceName = 43;
// Source kinds.
constexpr int32_t kPluginSourceKind = 7;
constexpr int32_t kStreamSourceKind = 8;

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" at the end of a name.
bool EndsWithBracedGuid(const QString& name)
{
    static const QRegularExpression guid(
        QStringLiteral("\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}$"));
    return guid.match(name).hasMatch();
}

} // namespace

// The name with a braced GUID at its end (a new one when it has none).
QString CPrimitive::WithGuidSuffix(const QString& name)
{
    return EndsWithBracedGuid(name) ? name : name + QString::fromStdString(CNode::NewLabel());
}

// A plug-in object's texture as the surface's source: the name gets a
// braced GUID unless it ends with one (source kind 7, the name in
// property 43); a primitive whose node has children takes the sum of
// their dynamic object-texture counts. The source set already only
// releases its cached textures (true when one was).
bool CPrimitive::SetPluginTextureSource(int32_t surface, int32_t channel, const QString& name)
{
    QString current;
    if (GetSurfaceIntValue(kSourceKindProperty, surface, channel) >= 0 && GetSurfaceStringW(kSourceName, surface, channel, &current)
        && !name.isEmpty() && current == name) {
        // The same source again: its cached textures are made anew.
        orvia::ISurfaceTexturePool* pool = orvia::Service<orvia::ISurfaceTexturePool>();
        return pool && pool->ReleaseNamedTextures(name);
    }
    const QString source = WithGuidSuffix(name);
    SetSurfaceDouble(kSourceReset, surface, channel, 0.0);
    if (!SetSurfaceInt(kSourceKindProperty, surface, channel, kPluginSourceKind)
        || !SetSurfaceStringW(kPluginSourceName, surface, channel, source)) {
        return false;
    }
    if (CNode* node = GetOwnerNode(); node && node->GetChildCount() > 0) {
        int32_t count = 0;
        for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child)) {
            if (const CPrimitive* primitive = child->GetPrimitive()) {
                count += primitive->GetObjectTextureCount();
            }
        }
        SetObjectTextureCount(count);
    }
    QString baseName;
    QString guid;
    orvia::SplitNameAndGuid(source, &baseName, &guid);
    if (orvia::IPluginTextureHost* host = orvia::Service<orvia::IPluginTextureHost>()) {
        if (orvia::IPluginTextureSource* plugin = host->FindPluginObjectByName(baseName)) {
            plugin->OnTextureSourceSet(source);
        }
    }
    return true;
}

// A streaming video texture (source kind 8, the name in property 13);
// the output's source of that name is asked for its texture first.
bool CPrimitive::SetStreamTextureSource(int32_t surface, int32_t channel, const QString& name)
{
    SetSurfaceDouble(kSourceReset, surface, channel, 0.0);
    orvia::StreamingTexture current;
    GetStreamingTexture(name, &current);
    if (!SetSurfaceInt(kSourceKindProperty, surface, channel, kStreamSourceKind)) {
        return false;
    }
    return SetSurfaceStringW(kSourceStreamName, surface, channel, name);
}

// The current texture of the streaming source of that name on the
// scene's output; false without an output, without sources or without a
// source of the name.
bool CPrimitive::GetStreamingTexture(const QString& name, orvia::StreamingTexture* texture) const
{
    CSceneGraph* scene = GetSceneGraph();
    auto* sources = dynamic_cast<orvia::IOutputTextureSources*>(scene ? scene->GetFrameBuffer() : nullptr);
    orvia::StreamingTexture found;
    if (!sources || !sources->GetStreamingTexture(name, &found)) {
        return false;
    }
    if (texture) {
        *texture = found;
    }
    return true;
}

// The gradient description inside a subclass record: the 192 anchor
// bytes as they are and the drawing case as a DWORD; loading makes the
// gradient texture (its id and the following word go out).
bool CPrimitive::SerializeGradient(CArchive& ar, int32_t* textureId, int32_t* word, const QString& name,
                                   AnchorRamp* anchors, DrawingCasesDef* drawingCase, int32_t surface,
                                   int32_t channel)
{
    if (ar.IsStoring()) {
        ar.Write(anchors->data(), sizeof(AnchorRamp));
        ar << static_cast<uint32_t>(*drawingCase);
        return true;
    }
    if (ar.Read(anchors->data(), sizeof(AnchorRamp)) != sizeof(AnchorRamp)) {
        throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName,
                                QStringLiteral("a gradient description ends early"));
    }
    uint32_t drawing = 0;
    ar >> drawing;
    *drawingCase = static_cast<DrawingCasesDef>(drawing);
    return GenerateGradientTexture(textureId, word, name, *anchors, *drawingCase, surface, channel);
}

bool CPrimitive::GenerateGradientTexture(int32_t* textureId, int32_t* word, const QString& name,
                                         const AnchorRamp& anchors, DrawingCasesDef drawingCase,
                                         int32_t surface, int32_t channel)
{
    if (Data::s_textureTrace.load()) {
        const CNode* node = GetOwnerNode();
        CLogger::Instance().Log(3, "Textures", "Gen'ing GradTex for %s", node ? node->GetName().c_str() : "????");
    }
    orvia::ISurfaceTexturePool* pool = orvia::Service<orvia::ISurfaceTexturePool>();
    int32_t id = 0;
    int32_t after = 0;
    if (!pool || !pool->MakeGradientTexture(name, anchors, drawingCase, *this, surface, channel, &id, &after)) {
        return false;
    }
    if (textureId) {
        *textureId = id;
    }
    if (word) {
        *word = after;
    }
    return id != 0;
}
