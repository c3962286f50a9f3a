#pragma once

// CAutoSpacingPrimitive: the primitive of a group node (type 39, "Auto
// Spacing Group") whose children are laid out one after another along one
// axis inside a spacing area: a rectangle in canvas pixels, or the bounds
// of a reference node. The fitting and alignment are CSpacingLayout's; this
// class keeps the settings, their rules and the record.
//
// Spacings are stored with the group's sign convention: horizontal as they
// are, vertical negated (see SpacingLayout.h).
//
// Record (after the base primitive's): LONG version (4, or 3 when the
// current spacing is the default); LONG flags (bit 0 match text sizes, 1
// reverse order, 2 allow overflow, 3 key the first frame only); the bullet
// point, bar and tag sources (wide strings); from version 2 their kinds,
// BYTE vertical, LONG alignment, the reference node name, DOUBLE minimum
// and default spacing, LONG most bullets, 4 DOUBLE area (left, right, top,
// bottom), DOUBLE text fit X and Y; from version 3 the saved X and Y; from
// version 4 the current spacing.

#include "objects2d/spacing/SpacingLayout.h"
#include "scene/ports/AutoSpacingRoles.h"
#include "scene/primitive/Primitive.h"

#include <QString>

#include <array>
#include <cfloat>
#include <cstdint>
#include <vector>

class CAnimationState;

class CAutoSpacingPrimitive : public CPrimitive, public orvia::IAutoSpacingRole
{
public:
    static constexpr int32_t kRecordVersion = 4;
    static constexpr int32_t kRenderPassMask = 51;
    static constexpr int32_t kDefaultMaxBullets = 6;
    static constexpr double kNotSaved = DBL_MAX;
    static const char* const kDefaultEntryBaseName;  // "Bullet Item"
    // Bits of the group's flag word.
    static constexpr uint32_t kMatchMinTextSize = 1u << 0;
    static constexpr uint32_t kReverseOrder = 1u << 1;
    static constexpr uint32_t kAllowOverflow = 1u << 2;
    static constexpr uint32_t kKeyFirstFrame = 1u << 3;
    enum Alignment : int32_t {
        kLeft = 0,
        kCentre = 1,
        kRight = 2,
        kTop = 4,
        kMiddle = 5,
        kBottom = 6,
    };

    CAutoSpacingPrimitive();
    ~CAutoSpacingPrimitive() override;

    static void RegisterType();
    QString GetTypeName() const override;
    void Serialize(CArchive& ar) override;
    void Enable(int32_t) override {}
    // The group is one surface, with or without entries (a plain group is
    // one only while it has children).
    int32_t GetSurfaceCount() const override { return 1; }

    // ---- Settings and their rules
    // Turning the direction round puts the group back where it was before
    // its first layout, maps the alignment onto the new direction and
    // forgets the saved position of the axis now in use.
    void SetVertical(bool vertical);
    bool IsVertical() const { return m_bVertical; }
    // Stores the code; when it changed, a group on a scene lays out again.
    bool SetAlignment(int32_t alignment);
    int32_t GetAlignment() const { return m_nAlignment; }
    void SetDefaultSpacing(double spacing);
    double GetDefaultSpacing() const { return m_dDefaultSpacing; }
    void SetMinimumSpacing(double spacing);
    double GetMinimumSpacing() const { return m_dMinimumSpacing; }
    double GetCurrentSpacing() const { return m_dCurrentSpacing; }
    // Stores the pixel area (the reference node is dropped) and remembers it
    // with the scene's raster as the process's last area.
    void SetRegionBounds(double left, double right, double top, double bottom);
    const std::array<double, 4>& GetRegionBounds() const { return m_adRegionBounds; }
    const QString& GetReferenceNode() const { return m_strReferenceNode; }
    void SetReferenceNodeName(const QString& name) { m_strReferenceNode = name; }
    // Stores a new reference; when a node of that name is on the group's
    // scene, the group node follows it (a fresh follow relation with both
    // axes unlinked, so that the group is laid out after its reference
    // moved) and the scene's follow list is rebuilt.
    void SetReferenceNode(const QString& name);
    // The flag word of the record (the bits above).
    uint32_t GetGroupFlags() const;
    // The flag of bit value 8 (kKeyFirstFrame) of the option word.
    bool GetOption8() const { return (GetGroupFlags() & kKeyFirstFrame) != 0; }
    void SetGroupFlags(uint32_t flags);
    bool GetAllowOverflow() const { return m_bAllowOverflow; }
    void SetAllowOverflow(bool allow) { m_bAllowOverflow = allow; }
    double GetSavedX() const { return m_dSavedX; }
    double GetSavedY() const { return m_dSavedY; }
    const QString& GetBulletSource(int32_t part) const;
    int32_t GetBulletKind(int32_t part) const;
    void SetBulletSource(int32_t part, const QString& source, int32_t kind);
    // Moves the group's texture-pool reference from one bullet source to
    // another: a source that is a file path keeps its picture in the pool
    // while the group has it (and is listed among the group's texture
    // files); other sources (plug-in object names) hold none. Nothing for
    // sources equal but for letter case.
    void UpdateBulletTexture(const QString& oldSource, const QString& newSource);
    // The bullet pictures the group holds in the pool.
    const std::vector<QString>& GetHeldTextures() const { return m_heldTextures; }
    const QString& GetEntryBaseName() const { return m_strEntryBaseName; }
    void SetEntryBaseName(const QString& name) { m_strEntryBaseName = name; }
    // The fit factors handed to new bullet text templates.
    double GetTextFitX() const { return m_dTextFitX; }
    double GetTextFitY() const { return m_dTextFitY; }
    bool GetMatchMinTextSize() const { return m_bMatchMinTextSize; }
    // Stores the switch; turning it off lets every bullet text of the group
    // show its text at full size again (fit factors 1.0, 1.0).
    void SetMatchMinTextSize(bool match);
    bool GetKeyFirstFrame() const { return m_bKeyFirstFrame; }
    void SetKeyFirstFrame(bool key) { m_bKeyFirstFrame = key; }
    // The region name is the group node's own name: setting it renames the
    // node and keeps the name as the process's last region name, which a
    // group without a node answers.
    void SetRegionName(const QString& name);
    QString GetRegionName() const;
    // A child taken from the group stops following the entry before it.
    void OnChildNodeRemoved(CNode* child) override;
    int32_t GetMaxBullets() const { return m_nMaxBullets; }
    // The guide handle being dragged (400-407; 408 none).
    void SetDragHandle(int32_t handle) { m_nDragHandle = handle; }
    int32_t GetDragHandle() const { return m_nDragHandle; }
    // Moves the dragged edge or corner by (dx, dy) pixels (dy upward); a
    // group on a scene lays out again.
    void DragRegionHandle(double dx, double dy);

    // ---- Entries on the scene (AutoSpacingLinks.cpp)
    // The next direct child of the group node after `after` (null: the
    // first), in the child map's second ordering with reverse order set.
    CNode* NextEntry(const CNode* after) const;
    // Links every child to the shown entry before it at `spacing` and
    // stores it as the current spacing.
    void ApplySpacing(double spacing);
    // Leaves every child referring to the child before it with both axes
    // unlinked; whether any child's settings were written.
    bool UnlinkEntries();
    // Puts the group node back where it was before its first layout.
    void RestorePosition();
    // RestorePosition, then UnlinkEntries: the group stops spacing.
    void RemoveSpacing();

    // ---- Layout on the scene (AutoSpacingLayout.cpp)
    // Results besides CSpacingLayout's.
    static constexpr int32_t kNoScene = static_cast<int32_t>(0x80004003);
    static constexpr int32_t kNoTransformation = static_cast<int32_t>(0x80070057);
    // Measures the children on the scene, fits them into the spacing area
    // and places the group; `changed` (may be null) is set when entries were
    // hidden or shown. Needs a GL context (borrowed from the scene's output
    // or canvas view when the thread has none).
    int32_t UpdateLayout(bool* changed);
    // The spacing area in scene units (left, right, bottom, top): the pixel
    // rectangle unprojected at depth -2, or the reference node's bounds
    // (which are then stored as the pixel rectangle). Empty without an area.
    orvia::SpacingRect GetRegionRect(CAnimationState* state);

    // ---- Layout
    // Fits `entries` into `area` and answers the layout result; `position`
    // receives the group's position along the axis (saved first when the
    // axis had none).
    int32_t UpdateLayout(orvia::ISpacingEntries& entries, const orvia::SpacingRect& area, double currentPosition,
                         double* position);

    // ---- IAutoSpacingRole
    void TakeSpacingFrom(CSceneGraph& scene) override;
    void Respace(bool* changed, CNode* node) override;
    void StopSpacing() override { RemoveSpacing(); }

    // The spacing area of a new group on a raster: a 5% margin on every side.
    static std::array<double, 4> DefaultRegion(int32_t width, int32_t height);
    // The default area for a new group on `scene`'s raster, through the
    // process's remembered area (SpacingAreaMemory.h): `force` gives the 5%
    // margin. Without a scene or raster the remembered area as it is.
    static std::array<double, 4> GetDefaultRegion(CSceneGraph* scene, bool force);

    // The texture names of the group: its picture sources, as the pool
    // names a picture ("<BGRA>" appended), while the group's base flag is set.
    void GetFileNamesW(QStringList& names) override;

    // Remembers the group's area and raster as the process's last area.
    void ResetEffects() override;

    // ---- Editor guides (AutoSpacingGuides.cpp)
    // The base outline, then the spacing area's guides: green dashed lines
    // along the area's edges across the axis (bottom and top of a vertical
    // group, right and left of a horizontal one), named 405 and 401, or 403
    // and 407, under the group's pick name, for dragging, at the depth the
    // area is measured at. Drawing measures the area afresh; a pick takes
    // the guides as last drawn (and measures only while none were).
    bool DrawOutline(const HandleRequest* request, CGL* gl) override;
    // The editor shows the area's guides (the page's "Show Area Guides").
    bool GetShowGuides() const { return m_bShowGuides; }
    void SetShowGuides(bool show) { m_bShowGuides = show; }
    // The area in scene units as last drawn: left, right, bottom, top.
    const std::array<double, 4>& GetGuideRect() const { return m_adGuideRect; }

private:
    // Writes the child's follow settings: tied to `previous` at `spacing`
    // along the axis (with `withSpacing`), or with both axes unlinked.
    bool AttachEntry(CNode& child, CNode* previous, bool withSpacing, double spacing);
    // Places the group along the axis (a key at the first frame of its
    // "Default" transformation, or every transformation).
    void PlaceGroup(CNode& node, double position, uint32_t keyFlags);
    orvia::SpacingRect ReferenceRect(CNode& reference);
    orvia::SpacingRect PixelRect(CAnimationState* state);
    int32_t RunSceneLayout(CNode& node, bool* changed);
    // The area and the scene's raster as the process's last area.
    void RememberArea();
    void ReleaseBulletTextures();
    void DrawGuides(CGL* gl, double depth);

    bool m_bInLayout = false;
    bool m_bShowGuides = true;

    enum BulletPart : int32_t { kPoint = 0, kBar = 1, kTag = 2 };

    bool m_bVertical = true;
    int32_t m_nAlignment = kTop;
    double m_dMinimumSpacing = 0.0;
    double m_dDefaultSpacing = 0.0;
    double m_dCurrentSpacing = 0.0;
    std::array<double, 4> m_adRegionBounds{};
    std::array<double, 4> m_adGuideRect{};
    int32_t m_nDragHandle = 408;
    QString m_strReferenceNode;
    int32_t m_nMaxBullets = kDefaultMaxBullets;
    double m_dSavedX = kNotSaved;
    double m_dSavedY = kNotSaved;
    bool m_bMatchMinTextSize = true;
    double m_dTextFitX = 1.0;
    double m_dTextFitY = 1.0;
    bool m_bReverseOrder = false;
    bool m_bAllowOverflow = true;
    bool m_bKeyFirstFrame = false;
    QString m_strEntryBaseName;
    std::array<QString, 3> m_strBullet;
    std::array<int32_t, 3> m_nBulletKind{};
    std::vector<QString> m_heldTextures;  // bullet sources the pool keeps for the group
};
