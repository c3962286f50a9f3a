// CCharacterPrimitive: the texture layers of its surfaces: which layer draws,
// binding a layer with its material and texture matrix, the surface opacity,
// textures from the pool, from pictures and from movies, moving a layer,
// removal and release, the half-texel insets, and the object textures that
// other nodes render into a layer.

#include "templates3d/characters/CharacterPrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "output/compositor/FrameBufferObject.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "render/Dib.h"
#include "render/GLObjectRelease.h"
#include "render/PixelBlock.h"
#include "render/PrimitiveTextureProperties.h"
#include "render/TexData.h"
#include "render/TexInfo.h"
#include "render/TexParams.h"
#include "render/TextureFlags.h"
#include "render/TextureManager.h"
#include "scene/animation/AnimationState.h"
#include "scene/node/Node.h"
#include "templates3d/characters/PixelBlockFromDib.h"
#include "templates3d/ports/CharacterMoviePlayback.h"
#include "templates3d/template/Template3D.h"
#include "text/fonts/GlyphBufferCache.h"

#include <algorithm>
#include <cmath>

namespace {

using orvia::SurfaceLayer;

constexpr int32_t kDefaultObjectTextureSide = 512;
constexpr int32_t kTexAttributeBase = 201;
// Texture attribute k of a unit's block: scale x, scale y, offset x, offset y,
// rotation, transparency, centre x, centre y.
enum TexAttribute : int32_t { kScaleX = 0, kScaleY = 1, kOffsetX = 2, kOffsetY = 3, kRotate = 4, kCentreX = 6, kCentreY = 7 };

const QString kSurfaceNames[orvia::CharacterSurfaces::kSurfaceCount] = {
    QStringLiteral("Face"), QStringLiteral("Bevels"), QStringLiteral("Sides")};

CGL* LayerGL()
{
    return GL(ContextTypeCurrent);
}

bool IsMovieFileName(const QString& name)
{
    const QString lower = name.toLower();
    return lower.endsWith(QStringLiteral(".mov")) || lower.endsWith(QStringLiteral(".avi"));
}

// Whether the character plays `fileName` already: its own movie, or (with
// none) its template's.
bool PlaysMovieFile(const CCharacterPrimitive& character, const QString& fileName)
{
    if (const orvia::ICharacterMovie* own = character.GetMovie())
        return own->PlaysFile(fileName);
    const C3DTemplate* owner = character.FindTemplate();
    const orvia::ICharacterMovie* shared = owner ? owner->GetMovie() : nullptr;
    return shared && shared->PlaysFile(fileName);
}

// Opens `fileName` as the character's own movie, playing, for the surface
// (counted from the face, 0); false when it does not open (the layer then
// keeps the name and draws untextured).
bool OpenCharacterMovie(CCharacterPrimitive& character, int32_t surfaceIndex, const QString& fileName)
{
    orvia::ICharacterMovieSource* movies = orvia::Service<orvia::ICharacterMovieSource>();
    std::unique_ptr<orvia::ICharacterMovie> movie = movies ? movies->OpenMovie(&character, fileName) : nullptr;
    if (!movie) {
        CLogger::Instance().Log(7, "Movies", "Character %d cannot play the movie %s", character.GetCharCode(),
                                fileName.toUtf8().constData());
        return false;
    }
    movie->SetMovieWord(static_cast<uint32_t>(surfaceIndex));
    movie->SetPlaying(true);
    character.SetMovie(std::move(movie));
    // A character that plays a movie changes every frame.
    if (CNode* owner = character.GetOwnerNode())
        owner->ClearStaticFlag();
    return true;
}

int32_t AttributeId(int32_t unit, int32_t surface, int32_t k)
{
    return (unit + kTexAttributeBase + 10 * surface) * 10 + k;
}

double Attribute(CAnimationState* state, int32_t id, double fallback)
{
    return state ? state->GetAttribute(id, true) : fallback;
}

uint32_t PoolFlags(const SurfaceLayer& layer)
{
    return layer.rgba ? orvia::kTexRGBOrder : 0u;
}

// Swaps what two layers show (the texture and its settings), leaving their
// materials and their places in the chain.
void SwapTextures(SurfaceLayer& a, SurfaceLayer& b)
{
    std::swap(a.textureType, b.textureType);
    std::swap(a.pixels, b.pixels);
    std::swap(a.bytesPerPixel, b.bytesPerPixel);
    std::swap(a.hasTexture, b.hasTexture);
    std::swap(a.texture, b.texture);
    std::swap(a.handleWord, b.handleWord);
    std::swap(a.pooled, b.pooled);
    std::swap(a.realised, b.realised);
    std::swap(a.flags, b.flags);
    std::swap(a.rgba, b.rgba);
    std::swap(a.fileName, b.fileName);
    std::swap(a.resizeX, b.resizeX);
    std::swap(a.resizeY, b.resizeY);
    std::swap(a.extentX, b.extentX);
    std::swap(a.extentY, b.extentY);
    std::swap(a.offsetX, b.offsetX);
    std::swap(a.offsetY, b.offsetY);
    std::swap(a.rotation, b.rotation);
    std::swap(a.transparency, b.transparency);
    std::swap(a.reflection, b.reflection);
    std::swap(a.projection, b.projection);
    std::swap(a.extendToAll, b.extendToAll);
    std::swap(a.wrapMode, b.wrapMode);
    std::swap(a.generationMode, b.generationMode);
    std::swap(a.horizontalFlip, b.horizontalFlip);
    std::swap(a.verticalFlip, b.verticalFlip);
    std::swap(a.environmentMode, b.environmentMode);
    std::swap(a.ramp, b.ramp);
    std::swap(a.anchorCount, b.anchorCount);
    std::swap(a.linkTexts, b.linkTexts);
    std::swap(a.linkWords, b.linkWords);
    std::swap(a.sourceWord, b.sourceWord);
    std::swap(a.layerId, b.layerId);
    std::swap(a.pluginGuid, b.pluginGuid);
    std::swap(a.renderTarget, b.renderTarget);
    std::swap(a.insetU, b.insetU);
    std::swap(a.insetV, b.insetV);
}

// Uploads a layer's own pixels as its GL texture (the calling thread's context).
bool GenerateTexture(SurfaceLayer& layer)
{
    if (!layer.pixels || !orvia::HasCurrentContext())
        return false;
    CGL* gl = LayerGL();
    uint32_t name = 0;
    gl->GenTextures(1, &name);
    if (name == 0)
        return false;
    const bool alpha = layer.bytesPerPixel == 4;
    const unsigned format = alpha ? (layer.rgba ? GL_RGBA : GL_BGRA) : (layer.rgba ? GL_RGB : GL_BGR);
    gl->BindTexture(GL_TEXTURE_2D, name);
    gl->PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->TexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_RGBA8 : GL_RGB8, layer.pixels->nTexWidth, layer.pixels->nTexHeight, 0,
                   format, GL_UNSIGNED_BYTE, layer.pixels->pBits);
    gl->PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    layer.texture = name;
    layer.hasTexture = true;
    layer.pooled = false;
    return true;
}

} // namespace

QString CCharacterPrimitive::GetSurfaceName(int32_t surfaceIndex)
{
    return surfaceIndex >= 0 && surfaceIndex < orvia::CharacterSurfaces::kSurfaceCount ? kSurfaceNames[surfaceIndex]
                                                                                        : QString();
}

SurfaceLayer* CCharacterPrimitive::GetActiveLayer(int32_t surfaceIndex, int32_t layerIndex) const
{
    if (surfaceIndex < 0 || surfaceIndex > orvia::CharacterSurfaces::kSurfaceCount)
        return nullptr;
    SurfaceLayer* candidate = m_surfaces.Layer(surfaceIndex, layerIndex);
    SurfaceLayer* face = m_surfaces.Layer(0, layerIndex);
    if (face && face->extendToAll && face->realised && face->textureType >= SurfaceLayer::kImageFile)
        return face;
    return candidate;
}

float CCharacterPrimitive::GetSurfaceOpacity(CAnimationState* state, int32_t surfaceIndex) const
{
    const SurfaceLayer* own = m_surfaces.Surface(surfaceIndex);
    const double a = state ? (100.0 - state->GetAttribute(orvia::attr::Transparency, true)) * 0.01 : 0.0;
    const double d = own ? own->diffuse[3] : 1.0;
    const CNode* node = GetOwnerNode();
    CNode* parent = node ? node->GetParent() : nullptr;
    const double p = parent && parent != node ? const_cast<CCharacterPrimitive*>(this)->GetCumulativeOpacity(parent, nullptr)
                                              : 1.0;
    return static_cast<float>(a * d * p * m_dVisibility);
}

bool CCharacterPrimitive::BindLayer(CAnimationState* state, int32_t surfaceIndex, int32_t unit, SurfaceLayer* given)
{
    SurfaceLayer* layer = given ? given : GetActiveLayer(surfaceIndex, unit);
    const SurfaceLayer* own = m_surfaces.Surface(surfaceIndex);
    if (!layer || !own)
        return false;
    CGL* gl = LayerGL();
    const float opacity = GetSurfaceOpacity(state, surfaceIndex);
    gl->Color4f(own->diffuse[0], own->diffuse[1], own->diffuse[2], opacity);
    const std::array<float, 4> diffuse{own->diffuse[0], own->diffuse[1], own->diffuse[2], opacity};
    gl->Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, own->ambient.data());
    gl->Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse.data());
    gl->Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, own->specular.data());
    gl->Materialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(own->shininess, 0.0f, 128.0f));
    // A glyph draws untextured while it or its template has texturing off.
    const C3DTemplate* holder = FindTemplate();
    const bool texturing = IsTexturing() && (!holder || holder->IsTexturing());
    if (layer->textureType < SurfaceLayer::kImageFile || !texturing) {
        gl->Disable(GL_TEXTURE_2D, nullptr);
        return true;
    }

    switch (layer->environmentMode) {
    case SurfaceLayer::kDecal:
        gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        break;
    case SurfaceLayer::kReplace:
        gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        break;
    case SurfaceLayer::kInterpolate: {
        gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PREVIOUS);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, GL_CONSTANT);
        gl->TexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
        const float constant[4] = {0.0f, 0.0f, 0.0f, layer->transparency};
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
        break;
    }
    default:
        gl->TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        break;
    }
    const int32_t generation = layer->generationMode != 0 ? static_cast<int32_t>(layer->generationMode) : GL_OBJECT_LINEAR;
    gl->TexGeni(GL_S, GL_TEXTURE_GEN_MODE, generation);
    gl->TexGeni(GL_T, GL_TEXTURE_GEN_MODE, generation);
    gl->Enable(GL_TEXTURE_GEN_S, nullptr);
    gl->Enable(GL_TEXTURE_GEN_T, nullptr);

    float movieScale[2] = {1.0f, 1.0f};
    bool movieBound = false;
    if (layer->textureType == SurfaceLayer::kMovieFile) {
        orvia::ICharacterMovie* movie = m_pMovie.get();
        if (!movie) {
            const C3DTemplate* owner = FindTemplate();
            movie = owner ? owner->GetMovie() : nullptr;
        }
        movieBound = BindMovieTexture(surfaceIndex, unit, GetCurrentFrame(), GetCurrentField(), layer, movieScale, movie)
            == orvia::S_OK;
        if (!movieBound) {
            gl->Disable(GL_TEXTURE_2D, nullptr);
            return false;
        }
    } else if (layer->textureType == SurfaceLayer::kLiveTarget && layer->renderTarget) {
        if (!layer->renderTarget->IsValid()) {
            gl->Disable(GL_TEXTURE_2D, nullptr);
            return false;
        }
        const orvia::CFrameBufferObject::Attachment* colour = layer->renderTarget->GetAttachment(GL_COLOR_ATTACHMENT0);
        layer->texture = colour && colour->IsTexture() ? colour->name : 0;
        layer->hasTexture = layer->texture != 0;
        const int32_t width = layer->renderTarget->Width();
        const int32_t height = layer->renderTarget->Height();
        if (width > 0 && height > 0) {
            layer->insetU = layer->extentX / (2.0f * width);
            layer->insetV = layer->extentY / (2.0f * height);
        }
    } else if (!layer->HasTexture()) {
        // Realise: the pool's texture of a named layer, or the layer's own pixels.
        TexData record;
        uint32_t flags = 0;
        if (layer->pixels)
            GenerateTexture(*layer);
        else if (!layer->fileName.isEmpty() && LoadPoolTexture(layer->fileName, &record, layer->rgba, &flags)) {
            layer->texture = record.TextureName();
            layer->hasTexture = layer->texture != 0;
            layer->pooled = true;
        }
        layer->realised = layer->hasTexture;
        if (!layer->hasTexture) {
            gl->Disable(GL_TEXTURE_2D, nullptr);
            return false;
        }
    }
    if (layer->hasTexture) {
        gl->Enable(GL_TEXTURE_2D, nullptr);
        gl->BindTexture(GL_TEXTURE_2D, layer->texture);
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<int>(layer->wrapMode));
        gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<int>(layer->wrapMode));
    }

    gl->MatrixMode(GL_TEXTURE);
    gl->LoadIdentity();
    if (layer->horizontalFlip)
        gl->Scalef(-1.0f, 1.0f, 1.0f);
    const bool decoded = (layer->flags & SurfaceLayer::kDecodedPixels) != 0;
    const bool ramp = (layer->flags & SurfaceLayer::kRampLayer) != 0 && layer->textureType == SurfaceLayer::kRamp;
    const bool verticalFlip = (decoded || ramp) ? layer->verticalFlip : !layer->verticalFlip;
    if (verticalFlip)
        gl->Scalef(1.0f, -1.0f, 1.0f);

    CAnimationState* evaluated = state;
    CNode* node = GetOwnerNode();
    if (!evaluated && node)
        evaluated = node->GetAnimationState(GetCurrentFrame(), GetCurrentField());
    // A unit's texture attributes of surface s: block (unit + 201 + 10 s) x 10.
    double offsetX = layer->offsetX - layer->insetU + Attribute(evaluated, AttributeId(unit, surfaceIndex, kOffsetX), 0.0);
    double offsetY = layer->offsetY + layer->insetV + Attribute(evaluated, AttributeId(unit, surfaceIndex, kOffsetY), 0.0);
    double scaleX = layer->resizeX / (2.0 * layer->insetU + layer->extentX)
        * Attribute(evaluated, AttributeId(unit, surfaceIndex, kScaleX), 1.0);
    double scaleY = layer->resizeY / (2.0 * layer->insetV + layer->extentY)
        * Attribute(evaluated, AttributeId(unit, surfaceIndex, kScaleY), 1.0);
    double rotation = layer->rotation + Attribute(evaluated, AttributeId(unit, surfaceIndex, kRotate), 0.0);
    double centreX = Attribute(evaluated, AttributeId(unit, surfaceIndex, kCentreX), 0.0);
    double centreY = Attribute(evaluated, AttributeId(unit, surfaceIndex, kCentreY), 0.0);
    if (const C3DTemplate* owner = FindTemplate()) {
        CNode* templateNode = owner->GetOwnerNode();
        CAnimationState* t = templateNode ? templateNode->GetAnimationState(owner->GetCurrentFrame(), owner->GetCurrentField())
                                          : nullptr;
        if (t) {
            const double width = m_bufferBox[1] - m_bufferBox[0];
            const double height = m_bufferBox[3] - m_bufferBox[2];
            offsetX += t->GetAttribute(AttributeId(unit, surfaceIndex, kOffsetX), true) * width;
            offsetY += t->GetAttribute(AttributeId(unit, surfaceIndex, kOffsetY), true) * height;
            scaleX *= t->GetAttribute(AttributeId(unit, surfaceIndex, kScaleX), true);
            scaleY *= t->GetAttribute(AttributeId(unit, surfaceIndex, kScaleY), true);
            rotation += t->GetAttribute(AttributeId(unit, surfaceIndex, kRotate), true);
            centreX += t->GetAttribute(AttributeId(unit, surfaceIndex, kCentreX), true) * width;
            centreY += t->GetAttribute(AttributeId(unit, surfaceIndex, kCentreY), true) * height;
        }
    }
    const auto fx = [](double v) { return static_cast<float>(v); };
    if (surfaceIndex == 0 || surfaceIndex == 1) {
        const float planeS[4] = {1, 0, 0, 0};
        const float planeT[4] = {0, 1, 0, 0};
        gl->TexGenfv(GL_S, GL_OBJECT_PLANE, planeS);
        gl->TexGenfv(GL_T, GL_OBJECT_PLANE, planeT);
        gl->Translatef(fx(-centreX), fx(-centreY), 0.0f);
        gl->Rotatef(fx(rotation + 180.0), 0.0f, 0.0f, 1.0f);
        gl->Rotatef(180.0f, 0.0f, 1.0f, 0.0f);
        gl->Translatef(fx(centreX), fx(centreY), 0.0f);
        gl->Scalef(movieScale[0], movieScale[1], 1.0f);
        if (movieBound && movieScale[1] > 0.0f)
            gl->Translatef(0.0f, 1.0f, 0.0f);
        gl->Translatef(fx(-centreX), fx(-centreY), 0.0f);
        gl->Scalef(fx(scaleX), fx(scaleY), 1.0f);
        gl->Translatef(fx(centreX), fx(centreY), 0.0f);
        gl->Translatef(fx(-offsetX), fx(-offsetY), 0.0f);
    } else if (surfaceIndex == 2) {
        const float planeS[4] = {1, 1, 0, 0};
        const float planeT[4] = {0, 0, 1, 1};
        gl->TexGenfv(GL_S, GL_OBJECT_PLANE, planeS);
        gl->TexGenfv(GL_T, GL_OBJECT_PLANE, planeT);
        gl->Scalef(movieScale[0], movieScale[1], 1.0f);
        if (movieBound && movieScale[1] > 0.0f)
            gl->Translatef(0.0f, -1.0f, 0.0f);
        gl->Translatef(fx(-centreY), fx(-centreX), 0.0f);
        gl->Rotatef(fx(rotation - 90.0), 0.0f, 0.0f, 1.0f);
        gl->Scalef(fx(scaleX), fx(-scaleY), 1.0f);
        gl->Translatef(fx(centreY), fx(centreX), 0.0f);
        gl->Translatef(fx(-offsetY), fx(-offsetX), 0.0f);
    }
    gl->MatrixMode(GL_MODELVIEW);
    return true;
}

uint32_t CCharacterPrimitive::GetTextureHandle(int32_t surfaceNumber, int32_t layerIndex) const
{
    const SurfaceLayer* layer = GetActiveLayer(surfaceNumber > 0 ? surfaceNumber - 1 : 0, layerIndex);
    return layer && layer->hasTexture ? layer->texture : 0;
}

void CCharacterPrimitive::Enable(int32_t argument)
{
    CPrimitive::Enable(argument);
    for (int32_t surface = 0; surface < GetSurfaceCount(); ++surface) {
        for (SurfaceLayer* layer = m_surfaces.Surface(surface); layer; layer = layer->next.get()) {
            if (layer->textureType < SurfaceLayer::kImageFile || layer->textureType == SurfaceLayer::kMovieFile
                || layer->HasTexture())
                continue;
            TexData record;
            uint32_t flags = 0;
            if (layer->pixels)
                GenerateTexture(*layer);
            else if (!layer->fileName.isEmpty() && LoadPoolTexture(layer->fileName, &record, layer->rgba, &flags)) {
                layer->texture = record.TextureName();
                layer->hasTexture = layer->texture != 0;
                layer->pooled = true;
            }
            layer->realised = layer->hasTexture;
        }
    }
    if (orvia::HasCurrentContext())
        LayerGL()->Disable(GL_TEXTURE_2D, nullptr);
}

bool CCharacterPrimitive::HasMovieTexture()
{
    for (int32_t surface = 0; surface < GetSurfaceCount(); ++surface) {
        for (const SurfaceLayer* layer = m_surfaces.Surface(surface); layer; layer = layer->next.get()) {
            if (layer->textureType == SurfaceLayer::kMovieFile)
                return true;
        }
    }
    return false;
}

void CCharacterPrimitive::GetFileNames(std::list<std::string>& names)
{
    for (int32_t surface = 0; surface < GetSurfaceCount(); ++surface) {
        for (const SurfaceLayer* layer = m_surfaces.Surface(surface); layer; layer = layer->next.get()) {
            if (layer->fileName.isEmpty())
                continue;
            const std::string name = (layer->rgba ? layer->fileName : layer->fileName + QStringLiteral("<BGRA>")).toStdString();
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    }
}

void CCharacterPrimitive::GetFileNamesW(QStringList& names)
{
    for (int32_t surface = 0; surface < GetSurfaceCount(); ++surface) {
        for (const SurfaceLayer* layer = m_surfaces.Surface(surface); layer; layer = layer->next.get()) {
            if (layer->fileName.isEmpty()
                || (layer->textureType != SurfaceLayer::kImageFile && layer->textureType != SurfaceLayer::kMovieFile))
                continue;
            const QString name = layer->rgba ? layer->fileName : layer->fileName + QStringLiteral("<BGRA>");
            if (!names.contains(name))
                names.push_back(name);
        }
    }
}

void CCharacterPrimitive::ReleaseTextureOf(SurfaceLayer& layer, int32_t surfaceIndex, int32_t layerIndex)
{
    if (layer.hasTexture) {
        TexParams params;
        const orvia::PrimitiveTextureProperties properties(this);
        params.LoadFromPrimitive(&properties, surfaceIndex, layerIndex);
        CLogger::Instance().Log(1, "Textures", "Removing texture %s for character %d surf=%d,layer=%d",
                                layer.fileName.toLatin1().constData(), m_nCharCode, surfaceIndex, layerIndex);
        if (layer.pooled && !layer.fileName.isEmpty()
            && orvia::ServiceOrDefault<CTextureManager>().Release(layer.fileName, PoolFlags(layer), &params)) {
            layer.hasTexture = false;
        }
    }
    layer.pixels.reset();
    if (layer.hasTexture && !layer.IsLive()) {
        if (m_pMovie && m_pMovie->ReleaseTexture(layer.texture)) {
            // The movie owned the texture and deleted it.
        } else {
            if (orvia::GlyphBufferCache::VerboseLogging()) {
                const CNode* node = GetOwnerNode();
                CLogger::Instance().Log(1, "Textures", "Character \"%s\" deleting texture %u (type %d, %s)",
                                        node ? node->GetName().c_str() : "?????", layer.texture, layer.textureType,
                                        layer.fileName.toLatin1().constData());
            }
            orvia::ReleaseTextureName(layer.texture);
        }
    }
    layer.renderTarget.reset();
    layer.fileName.clear();
    layer.hasTexture = false;
    layer.texture = 0;
    layer.handleWord = 0;
    layer.pooled = false;
    layer.realised = false;
}

bool CCharacterPrimitive::RemoveTexture(int32_t surfaceIndex, int32_t layerIndex, SurfaceLayer* layer)
{
    if (!SurfaceHasTriangles(surfaceIndex))
        return false;
    SurfaceLayer* target = layer ? layer : m_surfaces.Layer(surfaceIndex, layerIndex);
    if (!target)
        return false;
    ReleaseTextureOf(*target, surfaceIndex, target->Index());
    return true;
}

int32_t CCharacterPrimitive::ReleaseAllTextures()
{
    int32_t removed = 0;
    for (int32_t surface = 0; surface < orvia::CharacterSurfaces::kRecordCount; ++surface) {
        const bool triangles = SurfaceHasTriangles(surface);
        m_surfaces.ReleaseChain(surface, [&](SurfaceLayer& layer) {
            const bool holds = layer.hasTexture || layer.pixels || !layer.fileName.isEmpty() || layer.renderTarget;
            if (triangles && holds) {
                ReleaseTextureOf(layer, surface, layer.Index());
                ++removed;
            }
        });
    }
    return removed;
}

bool CCharacterPrimitive::SurfaceHasTriangles(int32_t surfaceIndex) const
{
    const CMeshTriangleArray& triangles = *m_CharObject.GetTriangles();
    for (int32_t t = 0; t < triangles.GetSize(); ++t) {
        const int32_t tagged = triangles.GetElement(t)->GetSurface();
        if (tagged == surfaceIndex || (tagged < 0 && surfaceIndex == 0))
            return true;
    }
    return false;
}

void CCharacterPrimitive::UpdateTexelInsets()
{
    const orvia::PrimitiveTextureProperties properties(this);
    for (int32_t surface = 0; surface < GetSurfaceCount(); ++surface) {
        for (SurfaceLayer* layer = m_surfaces.Surface(surface); layer; layer = layer->next.get()) {
            int32_t width = 0;
            int32_t height = 0;
            if (layer->textureType == SurfaceLayer::kImageFile || layer->textureType == SurfaceLayer::kRamp) {
                TexParams params;
                params.LoadFromPrimitive(&properties, surface, layer->Index());
                const uint32_t flags = (layer->textureType == SurfaceLayer::kRamp ? orvia::kTexPicture : orvia::kTexTopDown)
                    | (layer->rgba ? orvia::kTexRGBOrder : 0u);
                TexInfo info;
                if (orvia::ServiceOrDefault<CTextureManager>().GetTexInfo(&info, layer->fileName, flags, &params)) {
                    width = info.nWidth;
                    height = info.nHeight;
                }
            } else if (layer->textureType == SurfaceLayer::kMovieFile && m_pMovie) {
                width = m_pMovie->Width();
                height = m_pMovie->Height();
            }
            if (width > 0 && height > 0) {
                layer->insetU = layer->extentX / (width * 2.0f);
                layer->insetV = layer->extentY / (height * 2.0f);
            }
        }
    }
}

bool CCharacterPrimitive::LoadPoolTexture(const QString& name, TexData* record, bool rgba, uint32_t* flags)
{
    if (rgba)
        *flags |= orvia::kTexRGBOrder;
    if (!orvia::ServiceOrDefault<CTextureManager>().RetrieveTexture(record, name, *flags, &record->params))
        return false;
    TexInfo info;
    if (orvia::ServiceOrDefault<CTextureManager>().GetTexInfo(&info, name, *flags | orvia::kTexNoReference, &record->params))
        *flags = info.nFlags;
    return true;
}

int32_t CCharacterPrimitive::AssignTexture(int32_t surfaceIndex, const QString& fileName, CDib* image,
                                           uint32_t sourceWord, uint32_t textureFlags, int32_t layerIndex,
                                           SurfaceLayer* layer, bool deleteImage)
{
    auto dropImage = [&]() {
        if (deleteImage)
            delete image;
    };
    if (!SurfaceHasTriangles(surfaceIndex) || !orvia::HasCurrentContext()) {
        dropImage();
        return 0;
    }
    if (!layer) {
        const int32_t count = m_surfaces.LayerCount(surfaceIndex);
        if (layerIndex < count) {
            layer = m_surfaces.Layer(surfaceIndex, layerIndex);
        } else if (layerIndex == count) {
            layer = m_surfaces.Append(surfaceIndex);
            const C3DTemplate* owner = FindTemplate();
            const CCharacterPrimitive* holder = owner ? owner->GetCaretCharacter() : nullptr;
            const SurfaceLayer* pattern = holder ? holder->Surfaces().Layer(surfaceIndex, layerIndex) : nullptr;
            if (pattern) {
                const auto guid = layer->pluginGuid;
                layer->CopySettingsFrom(*pattern);
                layer->pluginGuid = guid;
            }
            const SurfaceLayer* own = m_surfaces.Surface(surfaceIndex);
            layer->wrapMode = own->wrapMode;
            layer->offsetX = own->offsetX;
            layer->offsetY = own->offsetY;
        }
        if (!layer) {
            dropImage();
            return 0;
        }
    }
    const bool movie = IsMovieFileName(fileName);
    orvia::PixelBlockPtr pixels;
    int32_t bytesPerPixel = 0;
    TexData record;
    uint32_t poolFlags = textureFlags & orvia::kTexRGBOrder;
    bool fromPool = false;
    if (!movie && layer->textureType != SurfaceLayer::kPluginTexture) {
        if (image) {
            pixels.reset(orvia::CreatePixelBlockFromDib(image, &bytesPerPixel));
            if (!pixels) {
                dropImage();
                return 0;
            }
        } else {
            fromPool = LoadPoolTexture(fileName, &record, (textureFlags & orvia::kTexRGBOrder) != 0, &poolFlags);
            if (!fromPool && !IsSceneCharacter())
                return 0;
        }
    }
    if (orvia::GlyphBufferCache::VerboseLogging())
        CLogger::Instance().Log(3, "Textures", "Replacing %s with %s on %d %s (%d)", layer->fileName.toLatin1().constData(),
                                fileName.toLatin1().constData(), m_nCharCode, GetSurfaceName(surfaceIndex).toLatin1().constData(),
                                static_cast<int>(textureFlags));
    ReleaseTextureOf(*layer, surfaceIndex, layer->Index());
    layer->sourceWord = sourceWord;
    layer->flags = textureFlags;
    layer->rgba = (textureFlags & orvia::kTexRGBOrder) != 0;
    layer->fileName = fileName;
    if (movie) {
        layer->textureType = SurfaceLayer::kMovieFile;
        // A movie named from outside (automation, remote updates, another
        // character's format) plays as one chosen on the surface page does;
        // a template's format holders draw nothing and play none.
        const bool holder = m_nCharCode == kDefaultCharacterCode || m_nCharCode == kCaretCharacterCode;
        if (!holder && !PlaysMovieFile(*this, fileName))
            OpenCharacterMovie(*this, surfaceIndex, fileName);
        if (m_pMovie && m_pMovie->Width() > 0 && m_pMovie->Height() > 0) {
            layer->insetU = layer->extentX / (2.0f * m_pMovie->Width());
            layer->insetV = layer->extentY / (2.0f * m_pMovie->Height());
        }
    } else if (pixels) {
        // A ramp picture stays a ramp layer; any other is a picture.
        layer->textureType = (textureFlags & SurfaceLayer::kRampLayer) ? SurfaceLayer::kRamp : SurfaceLayer::kPicture;
        if (image->IsRamp()) {
            layer->ramp = image->Anchors();
            layer->anchorCount = static_cast<uint32_t>(layer->ramp.size());
        }
        layer->insetU = layer->extentX / (2.0f * pixels->nTexWidth);
        layer->insetV = layer->extentY / (2.0f * pixels->nTexHeight);
        layer->bytesPerPixel = bytesPerPixel;
        layer->pixels = std::move(pixels);
        layer->flags |= SurfaceLayer::kDecodedPixels;
        LayerGL()->Enable(GL_TEXTURE_2D, nullptr);
        GenerateTexture(*layer);
        LayerGL()->Disable(GL_TEXTURE_2D, nullptr);
        layer->realised = layer->hasTexture;
    } else if (fromPool) {
        layer->textureType = layer->textureType == SurfaceLayer::kNoTexture ? SurfaceLayer::kImageFile : layer->textureType;
        TexInfo info;
        if (orvia::ServiceOrDefault<CTextureManager>().GetTexInfo(&info, fileName, poolFlags | orvia::kTexNoReference, &record.params)
            && info.HasSize()) {
            layer->insetU = layer->extentX / (2.0f * info.nWidth);
            layer->insetV = layer->extentY / (2.0f * info.nHeight);
        }
        layer->texture = record.TextureName();
        layer->hasTexture = layer->texture != 0;
        layer->pooled = true;
        layer->realised = layer->hasTexture;
        if (orvia::GlyphBufferCache::VerboseLogging())
            CLogger::Instance().Log(3, "Textures", "Assigning Image %s to %d %s (%d)", fileName.toLatin1().constData(),
                                    m_nCharCode, GetSurfaceName(surfaceIndex).toLatin1().constData(),
                                    static_cast<int>(textureFlags));
    } else {
        layer->textureType = SurfaceLayer::kImageFile;
    }
    dropImage();
    return 1;
}

bool CCharacterPrimitive::MoveTextureChannelKeys(int32_t surface, int32_t from, int32_t to)
{
    if (from == to)
        return false;
    if (surface == 0) {
        bool moved = false;
        for (int32_t s = 1; s <= GetSurfaceCount(); ++s)
            moved = MoveTextureChannelKeys(s, from, to) || moved;
        return moved;
    }
    const int32_t index = surface - 1;
    SurfaceLayer* a = m_surfaces.Layer(index, from);
    SurfaceLayer* b = m_surfaces.Layer(index, to);
    if (!a || !b || a->textureType == SurfaceLayer::kNoTexture || b->textureType == SurfaceLayer::kNoTexture)
        return false;
    // The surface's own record stays first: what the layers show moves along the chain.
    const int32_t step = from < to ? 1 : -1;
    for (int32_t i = from; i != to; i += step)
        SwapTextures(*m_surfaces.Layer(index, i), *m_surfaces.Layer(index, i + step));
    return CPrimitive::MoveTextureChannelKeys(surface, from, to) || true;
}

int32_t CCharacterPrimitive::BindMovieTexture(int32_t surfaceIndex, int32_t layerIndex, int32_t frame, int32_t field,
                                              SurfaceLayer* layer, float scale[2], orvia::ICharacterMovie* movie)
{
    (void)frame;
    (void)field;
    SurfaceLayer* target = layer ? layer : m_surfaces.Layer(surfaceIndex, layerIndex);
    if (!movie || !target)
        return orvia::E_FAIL;
    if (target->textureType != SurfaceLayer::kMovieFile
        || (movie->SurfaceWord() != 0 && movie->SurfaceWord() != surfaceIndex))
        return orvia::E_FAIL;
    CGL* gl = LayerGL();
    gl->Enable(GL_TEXTURE_2D, nullptr);
    const uint32_t texture = movie->CurrentFrameTexture();
    if (texture == 0 || !gl->IsTexture(texture))
        return orvia::E_FAIL;
    gl->BindTexture(GL_TEXTURE_2D, texture);
    target->texture = texture;
    target->hasTexture = true;
    scale[0] = movie->ScaleX();
    scale[1] = movie->FramesFlipped() ? -movie->ScaleY() : movie->ScaleY();
    if (movie->FramesFlipped()) {
        gl->MatrixMode(GL_TEXTURE);
        gl->Translatef(0.0f, -(1.0f - movie->ScaleY()), 0.0f);
        gl->MatrixMode(GL_MODELVIEW);
    }
    return orvia::S_OK;
}

int32_t CCharacterPrimitive::GetMovieTextureScale(int32_t surfaceIndex, int32_t layerIndex, SurfaceLayer* layer,
                                                  float scale[2]) const
{
    const SurfaceLayer* target = layer ? layer : m_surfaces.Layer(surfaceIndex, layerIndex);
    if (!target || target->textureType != SurfaceLayer::kMovieFile)
        return orvia::E_FAIL;
    const orvia::ICharacterMovie* movie = m_pMovie.get();
    if (!movie) {
        const C3DTemplate* owner = FindTemplate();
        movie = owner ? owner->GetMovie() : nullptr;
    }
    if (!movie)
        return orvia::E_FAIL;
    scale[0] = movie->ScaleX();
    scale[1] = movie->FramesFlipped() ? -movie->ScaleY() : movie->ScaleY();
    return orvia::S_OK;
}

void CCharacterPrimitive::RefreshSurface(int32_t surfaceNumber, int32_t word)
{
    (void)word;
    ExtractMovieAudio(surfaceNumber);
}

bool CCharacterPrimitive::ExtractMovieAudio(int32_t surfaceNumber)
{
    if (!IsSceneCharacter())
        return false;
    CPrimitive* owner = this;
    if (!FindTemplate() && !IsSceneCharacter() && GetParentPrimitive())
        owner = GetParentPrimitive();
    bool last = false;
    const int32_t first = surfaceNumber == 0 ? 1 : surfaceNumber;
    const int32_t end = surfaceNumber == 0 ? GetSurfaceCount() : surfaceNumber;
    for (int32_t number = first; number <= end; ++number) {
        for (const SurfaceLayer* layer = m_surfaces.Surface(number - 1); layer; layer = layer->next.get()) {
            if (layer->textureType != SurfaceLayer::kMovieFile || !m_pMovie)
                continue;
            m_pMovie->SetOwner(owner);
            last = m_pMovie->ExtractAudio();
            if (last)
                break;
        }
    }
    return last;
}

bool CCharacterPrimitive::GetObjectTextureSize(int32_t surface, int32_t layer, int32_t* width, int32_t* height) const
{
    const SurfaceLayer* at = m_surfaces.Layer(surface - 1, layer);
    if (!at || surface < 1 || surface > GetSurfaceCount())
        return false;
    int32_t w = kDefaultObjectTextureSide;
    int32_t h = kDefaultObjectTextureSide;
    if (at->renderTarget && at->renderTarget->Width() > 0) {
        w = at->renderTarget->Width();
        h = at->renderTarget->Height();
    } else if (at->pixels) {
        w = at->pixels->nTexWidth;
        h = at->pixels->nTexHeight;
    }
    *width = w;
    *height = h;
    return true;
}

void CCharacterPrimitive::ApplyObjectTexture(int32_t surface, int32_t layer, uint32_t texture)
{
    SurfaceLayer* at = m_surfaces.Layer(surface - 1, layer);
    if (!at)
        return;
    // The texture belongs to the target it was rendered into: a live layer.
    at->textureType = SurfaceLayer::kLiveTarget;
    at->texture = texture;
    at->hasTexture = texture != 0;
    at->realised = at->hasTexture;
    at->pooled = false;
}

uint32_t CCharacterPrimitive::GetObjectTexture(int32_t surface, int32_t layer) const
{
    const SurfaceLayer* at = m_surfaces.Layer(surface - 1, layer);
    return at && at->hasTexture ? at->texture : 0;
}

bool CCharacterPrimitive::SetSurfaceColour(int32_t surfaceNumber, double packed)
{
    if (surfaceNumber < 1 || surfaceNumber > orvia::CharacterSurfaces::kRecordCount)
        return false;
    const uint32_t word = static_cast<uint32_t>(packed);
    SurfaceLayer* surface = m_surfaces.Surface(surfaceNumber - 1);
    for (size_t channel = 0; channel < 4; ++channel)
        surface->diffuse[channel] = static_cast<float>((word >> (8 * channel)) & 0xFF) / 255.0f;
    return true;
}

double CCharacterPrimitive::GetSurfaceColour(int32_t surfaceNumber) const
{
    if (surfaceNumber < 1 || surfaceNumber > orvia::CharacterSurfaces::kRecordCount)
        return 0.0;
    const SurfaceLayer* surface = m_surfaces.Surface(surfaceNumber - 1);
    uint32_t word = 0;
    for (size_t channel = 0; channel < 4; ++channel)
        word |= static_cast<uint32_t>(std::lround(std::clamp(surface->diffuse[channel], 0.0f, 1.0f) * 255.0f)) << (8 * channel);
    return static_cast<double>(word);
}

void CCharacterPrimitive::TakeLinkedTexture(int32_t surfaceIndex, SurfaceLayer& layer, const QString& fileName)
{
    const int32_t layerIndex = layer.Index();
    ReleaseTextureOf(layer, surfaceIndex, layerIndex);
    layer.fileName = fileName;
    if (IsMovieFileName(fileName)) {
        layer.textureType = SurfaceLayer::kMovieFile;
        OpenCharacterMovie(*this, surfaceIndex, fileName);
        return;
    }
    layer.textureType = SurfaceLayer::kImageFile;
    if (!layer.hasTexture)
        AssignTexture(surfaceIndex, fileName, nullptr, layer.sourceWord, layer.flags, layerIndex, &layer, false);
    DeleteDisplayList();
}

bool CCharacterPrimitive::SetFaceTextureFile(const QString& fileName)
{
    constexpr int32_t kFace = 0;
    SurfaceLayer* face = m_surfaces.Surface(kFace);
    if (RemoveTexture(kFace, 0, face))
        face->textureType = SurfaceLayer::kNoTexture;
    if (AssignTexture(kFace, fileName, nullptr, 0, 0, 1, nullptr, false) != 1)
        return false;
    SurfaceLayer* layer = m_surfaces.Layer(kFace, 1);
    if (!layer)
        return false;
    if (IsMovieFileName(fileName)) {
        // A movie on the face plays on it.
        TakeLinkedTexture(kFace, *layer, fileName);
        layer->environmentMode = SurfaceLayer::kInterpolate;
        layer->transparency = 0.0f;
        return GetMovie() != nullptr;
    }
    layer->textureType = SurfaceLayer::kImageFile;
    layer->environmentMode = SurfaceLayer::kInterpolate;
    layer->transparency = 0.0f;
    return true;
}
