#include "models3d/mesh/ModelDrawing.h"

#include "gl/CGL.h"
#include "models3d/mesh/MaterialLayerTextures.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/sorttree/DepthSortTree.h"
#include "platform/egl/GLHeaders.h"
#include "render/TextureUploader.h"

namespace orvia {

namespace {

// Colour and texture state of one material (null: grey, untextured; its
// colour alone without `textured`).
void ApplyMaterial(CGL& gl, const MaterialLayer* material, bool textured)
{
    if (!material) {
        gl.Color4fv(kNoMaterialGrey);
        gl.Disable(GL_TEXTURE_2D, nullptr);
        return;
    }
    gl.Color4fv(material->diffuse);
    if (textured && material->kind != TextureLayerKind::FilePending && material->glTexture != 0 &&
        gl.IsTexture(material->glTexture)) {
        gl.Enable(GL_TEXTURE_2D, nullptr);
        gl.BindTexture(GL_TEXTURE_2D, material->glTexture);
        gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, material->modulate ? GL_MODULATE : GL_DECAL);
        // Sampled as the object keeps it for the material's surface.
        const TexParams params = LayerTextureParams(*material, LayerOwner(*material), 0);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<int>(params.wrap));
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<int>(params.wrap));
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<int>(params.minFilter));
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                         static_cast<int>(TextureUploader::WithoutMipmaps(params.magFilter)));
        gl.MatrixMode(GL_TEXTURE);
        gl.LoadIdentity();
        gl.Rotatef(material->textureRotation, 0.0f, 0.0f, 1.0f);
        gl.Scalef(material->textureScale[0], material->textureScale[1], 1.0f);
        gl.Translatef(-material->textureOffset[0], -material->textureOffset[1], 0.0f);
        gl.MatrixMode(GL_MODELVIEW);
    } else {
        gl.Disable(GL_TEXTURE_2D, nullptr);
    }
}

bool Textured(const MaterialLayer* material)
{
    return material && material->kind != TextureLayerKind::FilePending;
}

const MaterialLayer* PolygonMaterial(const MeshModel& model, int32_t material)
{
    return material >= 0 && static_cast<uint32_t>(material) < model.MaterialCount() ? model.materials[material].get()
                                                                                    : nullptr;
}

} // namespace

void DrawModelImmediate(CGL& gl, const MeshModel& model, bool textured)
{
    gl.Enable(GL_TEXTURE_2D, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.Disable(GL_TEXTURE_2D, nullptr);
    const bool colourMaterial = gl.IsEnabled(GL_COLOR_MATERIAL) != 0;
    gl.Enable(GL_COLOR_MATERIAL, nullptr);
    for (const auto& group : model.groups) {
        const MaterialLayer* material = model.GroupMaterial(*group);
        ApplyMaterial(gl, material, textured);
        const bool withTexCoords = textured && Textured(material) && model.HasTexCoords();
        gl.Begin(GL_TRIANGLES);
        for (const uint32_t t : group->triangles) {
            if (t >= model.triangles.size())
                continue;
            const MeshTriangle& triangle = model.triangles[t];
            for (int c = 0; c < 3; ++c) {
                if (!model.IsVertexIndex(triangle.vertex[c]))
                    continue;
                if (model.HasNormals() && size_t{triangle.normal[c]} * 3 + 2 < model.normals.size())
                    gl.Normal3fv(&model.normals[size_t{triangle.normal[c]} * 3]);
                if (withTexCoords && model.IsTexCoordIndex(triangle.texCoord[c]))
                    gl.TexCoord2fv(&model.texCoords[size_t{triangle.texCoord[c]} * 2]);
                gl.Vertex3fv(&model.vertices[size_t{triangle.vertex[c]} * 3]);
            }
        }
        gl.End();
    }
    gl.Disable(GL_TEXTURE_2D, nullptr);
    if (!colourMaterial)
        gl.Disable(GL_COLOR_MATERIAL, nullptr);
}

void DrawModelGroupNames(CGL& gl, const MeshModel& model)
{
    const auto count = static_cast<uint32_t>(model.groups.size());
    for (uint32_t position = 0; position < count; ++position) {
        gl.PushName(count - 1 - position);
        gl.Begin(GL_TRIANGLES);
        for (const uint32_t t : model.groups[position]->triangles) {
            if (t >= model.triangles.size())
                continue;
            const MeshTriangle& triangle = model.triangles[t];
            for (int c = 0; c < 3; ++c) {
                if (model.IsVertexIndex(triangle.vertex[c]))
                    gl.Vertex3fv(&model.vertices[size_t{triangle.vertex[c]} * 3]);
            }
        }
        gl.End();
        gl.PopName();
    }
}

void DrawSortedModel(CGL& gl, const MeshModel& model, const DepthSortTree& tree, const SortVec3& eye,
                     bool textured)
{
    tree.VisitInDrawingOrder(eye, [&gl, &model, textured](const SortPolygon& polygon) {
        ApplyMaterial(gl, PolygonMaterial(model, polygon.material), textured);
        gl.Begin(GL_POLYGON);
        for (size_t i = 0; i < polygon.vertices.size(); ++i) {
            if (i < polygon.normals.size())
                gl.Normal3fv(polygon.normals[i].data());
            if (textured && i < polygon.texCoords.size())
                gl.TexCoord2fv(polygon.texCoords[i].data());
            gl.Vertex3fv(polygon.vertices[i].data());
        }
        gl.End();
        gl.Disable(GL_TEXTURE_2D, nullptr);
    });
}

} // namespace orvia
