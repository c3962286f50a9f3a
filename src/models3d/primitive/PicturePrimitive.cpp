// CPicturePrimitive: the card's square, its shaders, its stored tail and the
// roles it answers (the drawing is in PicturePrimitiveDraw.cpp).

#include "models3d/primitive/PicturePrimitive.h"

#include "gl/glsl/BlinnPhongShader.h"
#include "models3d/mesh/MeshModel.h"
#include "output/compositor/FrameBufferObject.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/egl/EglContext.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <string>

namespace {

// The square's corners (from 1; entry 0 unused) facing +z, and their
// texture coordinates: top left, bottom left, top right, bottom right.
constexpr float kCardVertices[] = {0, 0, 0, -1, 1, 0, -1, -1, 0, 1, 1, 0, 1, -1, 0};
constexpr float kCardNormals[] = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
constexpr float kCardTexCoords[] = {0, 0, 0, 1, 0, 0, 1, 1, 1, 0};
constexpr uint32_t kCardCorners = 4;
constexpr uint32_t kCardTriangles[2][3] = {{1, 2, 3}, {3, 2, 4}};

// The shader mode of a material's environment index; 0 for an index that
// has none (3 and above 4), kPictureDefaultMode for the default shader's.
constexpr int32_t kPictureDefaultMode = CBlinnPhongShader::ModeBlend;
int32_t PictureShaderMode(int32_t environment)
{
    switch (environment) {
    case CPicturePrimitive::kEnvironmentDecal: return CBlinnPhongShader::ModeDecal;
    case CPicturePrimitive::kEnvironmentDefault: return kPictureDefaultMode;
    case CPicturePrimitive::kEnvironmentBlend: return CBlinnPhongShader::ModeFade;
    case CPicturePrimitive::kEnvironmentReplace: return CBlinnPhongShader::ModeReplace;
    default: return CBlinnPhongShader::ModeNone;
    }
}

} // namespace

CPicturePrimitive::CPicturePrimitive(bool build)
{
    SetTypeId(orvia::ptype::PictureObject);
    SetGeometryInMessage(true);
    SetLighting(false);
    if (build && BuildQuad()) {
        CollectTextureFileNames();
        RequestVertexBuffer();
        EnsureVertexBuffer();
    }
}

CPicturePrimitive::~CPicturePrimitive()
{
    ReleasePlaceholder();
}

orvia::MaterialLayer* CPicturePrimitive::CardMaterial() const
{
    return GetGroupMaterialLayer(0, 0);
}

bool CPicturePrimitive::BuildQuad()
{
    auto model = std::make_unique<orvia::MeshModel>();
    model->indexBase = 1;
    model->vertexCount = kCardCorners;
    model->vertices.assign(std::begin(kCardVertices), std::end(kCardVertices));
    model->normalCount = kCardCorners;
    model->normals.assign(std::begin(kCardNormals), std::end(kCardNormals));
    model->texCoordCount = kCardCorners;
    model->texCoords.assign(std::begin(kCardTexCoords), std::end(kCardTexCoords));
    orvia::MeshGroup* group = model->AddGroup(kMaterialName);
    for (const auto& corners : kCardTriangles) {
        orvia::MeshTriangle triangle;
        for (int c = 0; c < 3; ++c) {
            triangle.vertex[c] = corners[c];
            triangle.normal[c] = corners[c];
            triangle.texCoord[c] = corners[c];
        }
        group->triangles.push_back(model->TriangleCount());
        model->triangles.push_back(triangle);
    }
    group->material = 0;
    auto material = std::make_unique<orvia::MaterialLayer>();
    material->Init(true);
    material->name = kMaterialName;
    std::fill(std::begin(material->diffuse), std::end(material->diffuse), 1.0f);
    material->specular[0] = material->specular[1] = material->specular[2] = 0.0f;
    model->materials.push_back(std::move(material));
    model->texturedLayerCounts.assign(1, 0);
    model->shininess = orvia::MeshModel::kDefaultShininess;
    AttachModel(std::move(model));
    SelectShader();
    return FinishLoad();
}

// ---------------------------------------------------------------------------
// Shaders

bool CPicturePrimitive::SelectShader()
{
    const orvia::MaterialLayer* material = CardMaterial();
    const int32_t mode = material ? PictureShaderMode(material->environmentIndex) : CBlinnPhongShader::ModeNone;
    if (mode == CBlinnPhongShader::ModeNone)
        return false;
    m_shaderMode = mode;
    if (mode == kPictureDefaultMode) {
        m_modeShader.reset();
        return true;
    }
    if (m_modeShader && m_modeShader->GetMode() != mode)
        m_modeShader.reset();
    // With a context current the program loads now and says whether it
    // could; otherwise at the first lit draw.
    return !orvia::EglContext::Current() || CurrentShaderFor(mode) != nullptr;
}

CBlinnPhongShader* CPicturePrimitive::CurrentShaderFor(int32_t mode)
{
    if (!orvia::EglContext::Current())
        return nullptr;
    std::unique_ptr<CBlinnPhongShader>& shader = mode == kPictureDefaultMode ? m_defaultShader : m_modeShader;
    if (!shader) {
        const orvia::IShadedObject* owner = this;
        shader = std::make_unique<CBlinnPhongShader>(owner);
        if (!shader->SetMode(mode)) {
            shader.reset();
            return nullptr;
        }
    }
    return shader.get();
}

CBlinnPhongShader* CPicturePrimitive::CurrentShader()
{
    // The material's blend shader while it shows a texture file, else the
    // default one.
    const orvia::MaterialLayer* material = CardMaterial();
    const bool textured = material && !material->textureFile.isEmpty();
    return CurrentShaderFor(textured ? m_shaderMode : kPictureDefaultMode);
}

std::optional<int32_t> CPicturePrimitive::SceneLightCount() const
{
    const CSceneGraph* scene = GetOwnerNode() ? GetSceneGraph() : nullptr;
    if (!scene)
        return std::nullopt;
    return scene->GetLightCount();
}

float CPicturePrimitive::TextureFade() const
{
    const orvia::MaterialLayer* material = CardMaterial();
    return material ? material->layerOpacity : 1.0f;
}

// ---------------------------------------------------------------------------
// Roles and properties

void CPicturePrimitive::SetImageEffect(std::unique_ptr<orvia::IImageEffect> effect)
{
    m_effect = std::move(effect);
    if (m_effect)
        m_effect->SetPrimitive(this);
}

void CPicturePrimitive::Enable(int32_t argument)
{
    C3DObjectPrimitive::Enable(argument);
    if (m_effect && m_effect->IsActive())
        m_effect->Enable(nullptr, false);
}

void CPicturePrimitive::ResetEffects()
{
    // The object effects only: the card's layers keep their textures.
    CPrimitive::ResetEffects();
}

void CPicturePrimitive::Transform(CAnimationState* state, int32_t frame, int32_t field, bool parent, bool scale,
                                  bool rotation, bool translation)
{
    if (!state) {
        C3DObjectPrimitive::Transform(state, frame, field, parent, scale, rotation, translation);
        return;
    }
    const double xScale = state->GetAttribute(orvia::attr::XScale, false);
    const double yScale = state->GetAttribute(orvia::attr::YScale, false);
    state->SetAttribute(orvia::attr::XScale, xScale * m_scaleX);
    state->SetAttribute(orvia::attr::YScale, yScale * m_scaleY);
    C3DObjectPrimitive::Transform(state, frame, field, parent, scale, rotation, translation);
    state->SetAttribute(orvia::attr::XScale, xScale);
    state->SetAttribute(orvia::attr::YScale, yScale);
}

bool CPicturePrimitive::IsReadyToDraw(int32_t pass)
{
    if (pass != 1)
        return true;
    const orvia::MeshModel* model = GetModel();
    const orvia::MeshGroup* group = GetGroup(0);
    return model && group && group->material < model->texturedLayerCounts.size() &&
           model->texturedLayerCounts[group->material] >= 1;
}

bool CPicturePrimitive::SetSurfaceInt(int32_t property, int32_t surface, int32_t layer, int32_t value)
{
    const bool changed = C3DObjectPrimitive::SetSurfaceInt(property, surface, layer, value);
    if (changed && property == kEnvironmentProperty)
        SelectShader();
    return changed;
}

void CPicturePrimitive::GetTwoValues(double* first, double* second)
{
    if (first)
        *first = 2.0;
    if (second)
        *second = 2.0;
}

bool CPicturePrimitive::GetTextureId(uint32_t* texture)
{
    if (!m_target)
        return false;
    if (texture)
        *texture = m_target->GetAttachmentTexture(GL_COLOR_ATTACHMENT0);
    return true;
}

bool CPicturePrimitive::ReplaceModelFromFile(const QString&, bool, bool)
{
    return false;
}

// ---------------------------------------------------------------------------
// Stored form

void CPicturePrimitive::Serialize(CArchive& ar)
{
    // A card always stores its square.
    SetGeometryInMessage(true);
    C3DObjectPrimitive::Serialize(ar);
    if (ar.IsStoring())
        StoreTail(ar);
    else
        LoadTail(ar);
}

void CPicturePrimitive::StoreTail(CArchive& ar)
{
    ar << kTailVersion;
    if (m_effect && m_effect->GetKind() != kNoEffect) {
        ar << m_effect->GetKind();
        m_effect->Serialize(ar);
        ar << std::string();
    }
    ar << kNoEffect;
    ar << m_scaleX << m_scaleY;
}

void CPicturePrimitive::LoadTail(CArchive& ar)
{
    int32_t version = 0;
    ar >> version;
    int32_t kind = kNoEffect;
    ar >> kind;
    while (kind != kNoEffect) {
        std::unique_ptr<orvia::IImageEffect> effect = orvia::CreateImageEffect(kind);
        if (!effect)
            throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        effect->Serialize(ar);
        std::string unused;
        ar >> unused;
        SetImageEffect(std::move(effect));
        ar >> kind;
    }
    if (version > 1)
        ar >> m_scaleX >> m_scaleY;
    SetGeometryInMessage(true);
    SelectShader();
}
