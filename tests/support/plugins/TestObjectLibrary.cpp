// An object library for the tests, built in several forms from this one
// source: a box whose width, height and depth are its three parameters
// (the depth mirrors the width), built once into a mesh of two surfaces,
// "Front" (the face towards the viewer) and "Sides". Definitions choose the
// form:
//   TEST_OBJECT_TYPE=n        GetLibraryType answers n (1 unless given)
//   TEST_OBJECT_MINIMAL       no GetObjectGUID, GetParamMirror, SetAutoFollowParam
//   TEST_OBJECT_IMMEDIATE     draws the front face on every call, never a mesh
//   TEST_OBJECT_BAD_SECTION   adds a section that runs past the index array
//   TEST_OBJECT_GRID          a flat grid of 250 x 400 vertices instead of the box
//   TEST_OBJECT_GUID="..."    the GUID text
//   TEST_OBJECT_NAME="..."    the object name
// Its parameter dialog is one slider, "Width" (tenths), keyed with linear
// interpolation as it moves and once more when it is let go.

#include "plugins/abi/OrviaObjectPluginAbi.h"

#include <QPointer>
#include <QSlider>
#include <QWidget>

#include <map>

#include <stdlib.h>
#include <string.h>

#ifndef TEST_OBJECT_TYPE
#define TEST_OBJECT_TYPE 1
#endif
#ifndef TEST_OBJECT_NAME
#define TEST_OBJECT_NAME "Test Box"
#endif
#ifndef TEST_OBJECT_GUID
#define TEST_OBJECT_GUID "{B0B0B0B0-0000-4000-8000-00000000B0B0}"
#endif

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kWidth = 0;
constexpr int kHeight = 1;
constexpr int kDepth = 2;
constexpr int kFaces = 6;
constexpr int kCornersPerFace = 4;
constexpr int kIndicesPerFace = 6;
[[maybe_unused]] constexpr int kFloats = kFaces * kCornersPerFace * ORVIA_FLOATS_PER_VERTEX;
[[maybe_unused]] constexpr int kIndices = kFaces * kIndicesPerFace;
[[maybe_unused]] constexpr int kXScaleAttribute = 6;

// The library's own record of one object: how often it was built.
struct BoxRecord
{
    int builds;
};

void ReleaseRecord(void* data)
{
    free(data);
}

// Face normals and the two axes spanning each face.
struct Face
{
    float normal[3];
    float u[3];
    float v[3];
};
const Face kBoxFaces[kFaces] = {
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   // front
    {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}, // back
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // right
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  // left
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  // top
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},  // bottom
};
const float kCorner[kCornersPerFace][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

[[maybe_unused]] void FillBox(float* vertices, uint32_t* indices, const float half[3])
{
    for (int f = 0; f < kFaces; ++f) {
        const Face& face = kBoxFaces[f];
        for (int c = 0; c < kCornersPerFace; ++c) {
            float* v = vertices + (f * kCornersPerFace + c) * ORVIA_FLOATS_PER_VERTEX;
            v[0] = (kCorner[c][0] + 1.0f) * 0.5f;
            v[1] = (kCorner[c][1] + 1.0f) * 0.5f;
            for (int axis = 0; axis < 3; ++axis) {
                v[2 + axis] = face.normal[axis];
                v[5 + axis] = (face.normal[axis] + face.u[axis] * kCorner[c][0] + face.v[axis] * kCorner[c][1])
                    * half[axis];
            }
        }
        const uint32_t base = static_cast<uint32_t>(f * kCornersPerFace);
        const uint32_t quad[kIndicesPerFace] = {base, base + 1, base + 2, base, base + 2, base + 3};
        memcpy(indices + f * kIndicesPerFace, quad, sizeof quad);
    }
}

} // namespace

EXPORT int32_t GetLibraryType(void)
{
    return TEST_OBJECT_TYPE;
}

EXPORT const char* GetObjectName(void)
{
    return TEST_OBJECT_NAME;
}

#ifndef TEST_OBJECT_MINIMAL
EXPORT const char* GetObjectGUID(void)
{
    return TEST_OBJECT_GUID;
}

EXPORT int32_t GetParamMirror(int32_t index, int32_t* attributeId)
{
    if (index != kDepth)
        return 0;
    *attributeId = ORVIA_PARAM_FIRST_ATTRIBUTE + kWidth;
    return 1;
}

// Following another node's width makes the box that wide.
EXPORT int32_t SetAutoFollowParam(OrviaObjectInterface* object, int32_t attributeId, double* value)
{
    if (attributeId != kXScaleAttribute)
        return 0;
    object->ops->SetParam(object, kWidth, *value);
    return 1;
}
#endif

EXPORT void InitializeParamMap(OrviaObjectInterface* object)
{
    if (!object->parameterMap.data) {
        object->parameterMap.data = calloc(1, sizeof(BoxRecord));
        object->parameterMap.release = &ReleaseRecord;
    }
    object->ops->SetParam(object, kWidth, 2.0);
    object->ops->SetParam(object, kHeight, 1.0);
}

EXPORT int32_t GetParamName(int32_t index, char name[ORVIA_PARAM_NAME_BYTES])
{
    static const char* const kNames[] = {"Width", "Height", "Depth"};
    if (index < 0 || index > kDepth)
        return 0;
    strncpy(name, kNames[index], ORVIA_PARAM_NAME_BYTES - 1);
    return 1;
}

EXPORT int32_t RecreateObject(OrviaObjectInterface* object, OrviaParameterMap* parameters)
{
    if (parameters->data)
        ++static_cast<BoxRecord*>(parameters->data)->builds;
    const OrviaObjectOps* ops = object->ops;
    const float half[3] = {static_cast<float>(ops->GetParam(object, kWidth) * 0.5),
                           static_cast<float>(ops->GetParam(object, kHeight) * 0.5),
                           static_cast<float>(ops->GetParam(object, kDepth) * 0.5)};
#ifdef TEST_OBJECT_GRID
    constexpr int kColumns = 250;
    constexpr int kRows = 400;
    constexpr int kGridFloats = kColumns * kRows * ORVIA_FLOATS_PER_VERTEX;
    constexpr int kGridIndices = (kColumns - 1) * (kRows - 1) * kIndicesPerFace;
    OrviaMeshBuffers* grid = ops->GetMeshBuffers(object);
    if (grid->vertexFloatCount != kGridFloats)
        ops->AllocVertexArray(object, kGridFloats);
    if (grid->indexCount != kGridIndices)
        ops->AllocIndexArray(object, kGridIndices);
    if (!grid->vertices || !grid->indices)
        return -1;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            float* v = grid->vertices + (r * kColumns + c) * ORVIA_FLOATS_PER_VERTEX;
            const float s = static_cast<float>(c) / (kColumns - 1);
            const float t = static_cast<float>(r) / (kRows - 1);
            const float at[ORVIA_FLOATS_PER_VERTEX] = {s, t, 0, 0, 1, (s - 0.5f) * 2 * half[0], (t - 0.5f) * 2 * half[1], 0};
            memcpy(v, at, sizeof at);
        }
    }
    uint32_t* index = grid->indices;
    for (int r = 0; r + 1 < kRows; ++r) {
        for (int c = 0; c + 1 < kColumns; ++c) {
            const uint32_t a = static_cast<uint32_t>(r * kColumns + c);
            const uint32_t quad[kIndicesPerFace] = {a, a + 1, a + kColumns + 1, a, a + kColumns + 1, a + kColumns};
            memcpy(index, quad, sizeof quad);
            index += kIndicesPerFace;
        }
    }
    ops->BeginSurface(object, "Front");
    ops->AddSection(object, ORVIA_PRIM_TRIANGLES, 0);
    ops->SetSectionCount(object, kGridIndices);
    return 0;
#elif defined(TEST_OBJECT_IMMEDIATE)
    ops->BeginSurface(object, "Front");
    ops->BeginPrimitive(object, ORVIA_PRIM_QUADS);
    for (int c = 0; c < kCornersPerFace; ++c) {
        ops->Normal(object, 0.0f, 0.0f, 1.0f);
        ops->TexCoord(object, (kCorner[c][0] + 1.0f) * 0.5f, (kCorner[c][1] + 1.0f) * 0.5f);
        ops->Vertex(object, kCorner[c][0] * half[0], kCorner[c][1] * half[1], half[2]);
    }
    ops->End(object);
    ops->End(object);
    return 0;
#else
    OrviaMeshBuffers* mesh = ops->GetMeshBuffers(object);
    if (mesh->vertexFloatCount != kFloats)
        ops->AllocVertexArray(object, kFloats);
    if (mesh->indexCount != kIndices)
        ops->AllocIndexArray(object, kIndices);
    if (!mesh->vertices || !mesh->indices)
        return -1;
    FillBox(mesh->vertices, mesh->indices, half);
    ops->BeginSurface(object, "Front");
    ops->AddSection(object, ORVIA_PRIM_TRIANGLES, 0);
    ops->SetSectionCount(object, kIndicesPerFace);
    ops->BeginSurface(object, "Sides");
    ops->AddSection(object, ORVIA_PRIM_TRIANGLES, kIndicesPerFace);
    ops->SetSectionCount(object, kIndices - kIndicesPerFace);
#ifdef TEST_OBJECT_BAD_SECTION
    ops->AddSection(object, ORVIA_PRIM_TRIANGLES, kIndices - 3);
    ops->SetSectionCount(object, 6);
#endif
    return 0;
#endif
}

EXPORT void* GetParamDialog(OrviaDialogInterface* dialog)
{
    constexpr int kLinearKind = 1;
    static std::map<OrviaDialogInterface*, QPointer<QWidget>> made;
    QPointer<QWidget>& widget = made[dialog];
    if (widget)
        return widget.data();
    widget = new QWidget(static_cast<QWidget*>(dialog->parent));
    widget->resize(200, 40);
    auto* slider = new QSlider(Qt::Horizontal, widget);
    slider->setObjectName(QStringLiteral("Width"));
    slider->setRange(0, 100);
    double width = 0.0;
    if (dialog->ops->GetParam(dialog, kWidth, &width))
        slider->setValue(static_cast<int>(width * 10.0 + 0.5));
    slider->setGeometry(0, 0, 200, 30);
    QObject::connect(slider, &QSlider::valueChanged, widget, [dialog](int value) {
        dialog->ops->SetParam(dialog, kWidth, value / 10.0, kLinearKind);
    });
    QObject::connect(slider, &QSlider::sliderReleased, widget, [dialog, slider] {
        dialog->ops->SetParam(dialog, kWidth, slider->value() / 10.0, kLinearKind);
    });
    return widget.data();
}

// A blue square on magenta.
EXPORT int32_t GetThumbnail(OrviaThumbnail* thumbnail)
{
    for (int y = 0; y < ORVIA_THUMBNAIL_SIDE; ++y) {
        for (int x = 0; x < ORVIA_THUMBNAIL_SIDE; ++x) {
            uint8_t* p = thumbnail->pixels + (y * ORVIA_THUMBNAIL_SIDE + x) * 4;
            const bool inside = x >= 16 && x < 48 && y >= 16 && y < 48;
            p[0] = 0xFF;
            p[1] = 0;
            p[2] = inside ? 0 : 0xFF;
            p[3] = 0xFF;
        }
    }
    return 1;
}
