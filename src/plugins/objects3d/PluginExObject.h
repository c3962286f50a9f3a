#pragma once

// CPluginExObject: the scene object of an object library (type 32, "Plugin
// Object"; streams of type 30 read as it too). Its geometry comes from the
// library through the object interface it is (OrviaObjectInterface,
// plugins/abi/OrviaObjectPluginAbi.h): drawn by the library's calls each
// time it is drawn (immediate drawing, the start), or built once into a
// vertex and index array that the object uploads and draws in sections per
// surface until the parameters change (built mesh, once the library asks
// for the mesh buffers). Its numeric parameters are attributes 1000 to
// 1999 of its node; the library names them and may mirror one onto another
// attribute. Its surfaces are the materials of CGeneric3DPrim.
//
// The object stores only its library's GUID; a message read without that
// library keeps the object, says so once, draws nothing and saves the GUID
// again.
//
// Threads: drawn and rebuilt on the thread that draws its scene, with that
// thread's GL context current; the library is called there.

#include "plugins/abi/OrviaObjectPluginAbi.h"
#include "plugins/objects3d/Generic3DPrim.h"
#include "scene/ports/AutoFollowParametersRole.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace orvia::plugins {

class CPluginExDialogInterface;
class CPluginExInfoItem;

class CPluginExObject : public CGeneric3DPrim,
                        public OrviaObjectInterface,
                        public IAutoFollowParametersRole
{
public:
    // The stream's version word.
    static constexpr uint32_t kStreamVersion = 1;
    static inline const QString kUnknownObjectName = QStringLiteral("Unknown");

    // One drawn run of the index array.
    struct MeshSection
    {
        uint32_t mode = 0;  // the GL primitive mode
        uint32_t first = 0; // position in the index array
        uint32_t count = 0; // indices
        bool fits = false;  // within the arrays uploaded last (BuildBuffers)
    };
    struct SectionList
    {
        std::string name;
        std::vector<MeshSection> sections;
    };

    // An object of `library`, or (null) one whose library a stream names.
    explicit CPluginExObject(CPluginExInfoItem* library = nullptr);
    ~CPluginExObject() override;

    static CPluginExObject* FromInterface(OrviaObjectInterface* object)
    {
        return static_cast<CPluginExObject*>(object);
    }

    CPluginExInfoItem* GetLibrary() const { return m_library; }
    const QString& GetLibraryGuid() const { return m_libraryGuid; }
    // The library's object name; empty without a library.
    QString GetObjectTypeName() const;
    QString GetPluginName() const override;

    // ---- CPrimitive ----
    bool GetAttributeName(int32_t id, QString* name) const override;
    void Render(CAnimationState* state, const int32_t* frame, int32_t field) override;
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override;
    void EnableWithState(CAnimationState* state) override;
    void Serialize(CArchive& ar) override;
    void ResetEffects() override;

    // IAutoFollowParametersRole: the library sizes the object itself.
    bool TakeAutoFollowParameters(const CAutoFollowSettings& settings, const double size[3]) override;

    // The library's parameters of a new object (keys on its node).
    bool InitializeParameters();
    // Rebuilds the geometry through the library; false when it failed or
    // there is no library.
    bool RebuildObject();
    // Rebuilds when the parameters at the frame changed (or always when
    // the library asks); false when nothing was rebuilt.
    bool UpdateAndRebuild(int32_t frame, int32_t field, CAnimationState* state);
    bool UpdateParamState(CAnimationState* state);
    void ApplyMirrors(const CAnimationState* source, CAnimationState& destination) const;
    bool ApplyAutoFollow(int32_t attributeId, double* value, CAnimationState* state);
    void BuildBuffers();
    void ComputeExtents();
    void ClearMeshes(bool dropSurfaces);

    // ---- the object interface's operations (slot order) ----
    int32_t BeginSurfaceOp(const char* name);
    int32_t EndOp();
    int32_t VertexOp(float x, float y, float z);
    int32_t NormalOp(float x, float y, float z);
    int32_t TexCoordOp(float s, float t);
    int32_t BeginPrimitiveOp(int32_t kind);
    int32_t AddSectionOp(int32_t kind, uint32_t first);
    int32_t SetSectionCountOp(uint32_t count);
    double GetParamOp(int32_t index);
    void SetParamOp(int32_t index, double value);
    OrviaMeshBuffers* GetMeshBuffersOp();
    float* AllocVertexArrayOp(int32_t count);
    uint32_t* AllocIndexArrayOp(int32_t count);
    int32_t SetImmediateModeOp(int32_t immediate);

    // ---- the library's parameter dialog (PluginExObjectDialog.cpp) ----
    // The library's dialog made for `parent` (a QWidget of the library, or
    // null): asked again of the same interface while it is for the same
    // parent, else through a new interface (the old one kept, refused).
    // Without a library, the dialog made before.
    QWidget* GetParamDialog(QWidget* parent);
    CPluginExDialogInterface* GetDialogInterface() const;

    // ---- read back (tests, the property page) ----
    bool IsImmediate() const { return immediate != 0; }
    const std::map<std::string, std::unique_ptr<SectionList>>& Surfaces() const { return m_surfaces; }
    int32_t GetRebuildCount() const { return m_rebuildCount; }
    int32_t GetUploadCount() const { return m_uploadCount; }
    // Sections left out of the last draw because they lay beyond the arrays.
    int32_t GetSkippedSectionCount() const { return m_skippedSections; }

private:
    // The operations table every object hands its library.
    static const OrviaObjectOps& Operations();
    CNode* Node() const;
    int32_t MirrorOf(int32_t index) const;
    float SurfaceOpacity();
    // The state surfaces are drawn with: the node's at the frame being
    // drawn (its keyed texture channels), else the parameters'.
    CAnimationState* SurfaceState() const;
    void DrawBuffers(float opacity);
    bool SectionFits(const MeshSection& section) const;
    void ResetExtents();
    void ReleaseBuffers();
    void GrowExtents(float x, float y, float z);
    MeshSection* CurrentSection();

    CPluginExInfoItem* m_library;
    QString m_libraryGuid;
    QString m_objectName;
    std::unique_ptr<CAnimationState> m_parameterState;
    bool m_parameterStateFilled = false;
    CAnimationState* m_drawState = nullptr; // while DrawContent runs
    std::map<std::string, std::unique_ptr<SectionList>> m_surfaces;
    SectionList* m_currentSurface = nullptr;
    int32_t m_currentSection = -1; // in m_currentSurface, -1 for none
    std::vector<float> m_vertices;
    std::vector<uint32_t> m_indices;
    std::array<float, 6> m_floatExtents{};
    int32_t m_rebuildCount = 0;
    int32_t m_uploadCount = 0;
    int32_t m_skippedSections = 0;
    // Every dialog interface made, the current one last.
    std::vector<std::unique_ptr<CPluginExDialogInterface>> m_dialogInterfaces;
};

} // namespace orvia::plugins
