#pragma once

// CViewAngle: one view angle of a frame buffer's view: the viewport in which
// the view shows its canvas (x, y, width, height in the view's pixels) and
// the projection and model-view matrices the canvas was last drawn with,
// read back from GL (ReadMatrices). The camera view (kind 4, the record of
// index 0) looks through the scene's reference camera, whose projection and
// view the scene's enable pass loads; the front, top and left views look at
// the scene along an axis in parallel (SetupParallelView). Both matrices are
// the identity until a drawing reads them; nothing here projects canvas
// pixels.
//
// It also keeps how the view looks at the scene: its distance, placement
// offsets, camera rotation offsets, zoom, user rotation and pan. Reset puts
// them back to a fresh view of its kind.
//
// Around its viewport's border it keeps eight hit regions (the four corners
// and the four edges, 3 pixels to either side of the border) with which the
// canvas view lets the operator drag the split between the views of its
// two-by-two layout; HitTest answers only for borders shared with a
// neighbouring view. A copy takes what places and shapes the view (viewport,
// distance, kind, camera rotation offsets, the user rotation about x and y,
// the model-view matrix and the grid flags), not how it was last looked
// through (placement offsets, zoom, the user z rotation, pan, projection,
// hit region index, eye position); its regions are built for its viewport.

#include <array>
#include <cstdint>

class CGL;

namespace orvia {

class CViewAngle
{
public:
    // A 1 x 1 viewport at the origin.
    CViewAngle();
    CViewAngle(int32_t x, int32_t y, int32_t width, int32_t height);
    CViewAngle(const CViewAngle& other);
    CViewAngle& operator=(const CViewAngle& other);
    // Every value back to a new record's of this viewport; the kind stays.
    void Renew(int32_t x, int32_t y, int32_t width, int32_t height);

    // The kind of view (0 front, 1 top, 2 user, 3 left, 4 camera).
    int32_t GetKind() const { return m_kind; }
    void SetKind(int32_t kind) { m_kind = kind; }

    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);
    // Copies the viewport (x, y, width, height).
    void GetViewport(int32_t viewport[4]) const;
    int32_t Width() const { return m_viewport[2]; }
    int32_t Height() const { return m_viewport[3]; }

    // The kinds of view angle.
    static constexpr int32_t kFront = 0;
    static constexpr int32_t kTop = 1;
    static constexpr int32_t kUser = 2;
    static constexpr int32_t kLeft = 3;
    static constexpr int32_t kCamera = 4;
    bool IsCameraView() const { return m_kind == kCamera; }

    // The projection (16 doubles, column-major as GL keeps them).
    void SetProjection(const double matrix[16]);
    const std::array<double, 16>& GetProjection() const { return m_projection; }

    // A fresh view of the record's kind: distance 0 for a flat scene, else
    // 12.5; placement offsets, camera rotation offsets, user rotation, pan
    // and the reset word zero; zoom 0.5. With `gl` (a context current on the
    // calling thread) the model-view matrix becomes the kind's own, read back
    // from GL: Top turns 90 degrees about x, then moves -2 along z; User
    // turns 45 degrees about y; Left turns 90 degrees about y, then moves -2
    // along z; Front and Camera keep the identity. Without `gl` the matrix
    // stays as it was; the answer says whether it was set.
    bool Reset(bool flat, CGL* gl);
    float GetDistance() const { return m_distance; }
    void SetDistance(float distance) { m_distance = distance; }
    double GetZoom() const { return m_zoom; }
    void SetZoom(double zoom) { m_zoom = zoom; }
    const std::array<double, 2>& GetPlacementOffsets() const { return m_placement; }
    void SetPlacementOffsets(double x, double y) { m_placement = {x, y}; }
    const std::array<double, 3>& GetCameraRotationOffsets() const { return m_cameraRotation; }
    void SetCameraRotationOffsets(double x, double y, double z) { m_cameraRotation = {x, y, z}; }
    const std::array<double, 3>& GetUserRotation() const { return m_userRotation; }
    void SetUserRotation(double x, double y, double z) { m_userRotation = {x, y, z}; }
    const std::array<float, 2>& GetPan() const { return m_pan; }
    void SetPan(float x, float y) { m_pan = {x, y}; }
    // The model-view matrix (16 doubles, column-major).
    const std::array<double, 16>& GetModelView() const { return m_modelView; }
    void SetModelView(const double matrix[16]);

    // The grid flags: the ground grid is hidden, the view was set up.
    bool IsGridHidden() const { return m_gridHidden; }
    void SetGridHidden(bool hidden) { m_gridHidden = hidden; }
    bool HasGrid() const { return m_grid; }
    void SetGrid(bool grid) { m_grid = grid; }

    // Where the view's eye stood when it was last set up.
    void GetEyePosition(float eye[3]) const;
    void SetEyePosition(float x, float y, float z) { m_eye = {x, y, z}; }

    // The border regions, in this order: 0 the corner (x0, y1), 1 the edge
    // y = y1, 2 the corner (x1, y1), 3 the edge x = x1, 4 the corner
    // (x1, y0), 5 the edge y = y0, 6 the corner (x0, y0), 7 the edge x = x0
    // (x0, y0 the viewport's corner, x1, y1 the opposite one). A corner
    // region is an L along its two edges, 3 pixels to either side of each,
    // from 3 pixels beyond the corner to 15 pixels into the edge; an edge
    // region the band between its corners' regions.
    static constexpr int32_t kHitRegionCount = 8;
    static constexpr int32_t kNoHitRegion = -1;
    // The split actions: the crossing point (4, 5), the vertical split line
    // (6), the horizontal one (7); -1 none.
    static constexpr int32_t kSplitCrossing = 4;
    static constexpr int32_t kSplitCrossingOther = 5;
    static constexpr int32_t kSplitVertical = 6;
    static constexpr int32_t kSplitHorizontal = 7;
    static constexpr int32_t kNoSplit = -1;
    // Whether (x, y) (renderer coordinates) lies in the viewport, its
    // borders included.
    bool ContainsPoint(int32_t x, int32_t y) const;
    // Builds the regions for the present viewport (SetViewport does too).
    void BuildHitRegions();
    // The region holding (x, y) (renderer coordinates, y up from the view's
    // bottom), kept as the hit region index, and the split action it
    // answers: only a border that touches a neighbouring view answers.
    int32_t HitTest(int32_t x, int32_t y);
    int32_t GetHitRegion() const { return m_hitRegion; }
    // Whether region `index` holds the point.
    bool RegionContains(int32_t index, int32_t x, int32_t y) const;

    // Sets the GL viewport.
    void ApplyViewport(CGL& gl) const;
    // Applies (true: push both matrices and load this record's) or releases
    // (false: pop them) the projection and the model-view; the model-view
    // matrix is selected afterwards.
    void Apply(CGL& gl, bool apply) const;
    // What Apply(gl, false) does: pops both matrices.
    static void Release(CGL& gl);
    // Reads GL's model-view and projection matrices into the record.
    void ReadMatrices(CGL& gl);

    // The parallel look of a front, top or left view at the scene: an
    // orthographic projection `halfHeight` scene units above and below the
    // centre over the viewport's `aspect` (display width over height), and a
    // model-view that moves by the pan and looks along -z (front), down -y
    // (top) or along +x (left) from `distance` + 50 units away. Other kinds
    // load nothing and answer false.
    bool SetupParallelView(CGL& gl, double aspect, double halfHeight) const;

    // The canvas point (x, y, z) in viewport pixels through the record's
    // matrices (y up from the viewport's bottom), and back: a window point
    // at the window depth of a scene point. False when the matrices do not
    // invert.
    bool Project(CGL& gl, const double scene[3], double window[3]) const;
    bool Unproject(CGL& gl, const double window[3], double scene[3]) const;

private:
    std::array<int32_t, 4> m_viewport{0, 0, 1, 1};
    std::array<double, 16> m_projection{1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0,
                                        0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0};
    int32_t m_kind = 0;
    std::array<double, 2> m_placement{};
    float m_distance = 12.5f;
    std::array<double, 3> m_cameraRotation{};
    double m_zoom = 0.5;
    std::array<double, 3> m_userRotation{};
    std::array<float, 2> m_pan{};
    std::array<float, 3> m_panExtra{};
    int32_t m_resetWord = 0;
    std::array<double, 16> m_modelView{1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0,
                                       0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0};
    bool m_gridHidden = false;
    bool m_grid = false;
    int32_t m_hitRegion = kNoHitRegion;
    // Each region as up to two rectangles (left, bottom, right, top; right
    // and top outside), an empty one unused.
    struct HitRect
    {
        int32_t left = 0, bottom = 0, right = 0, top = 0;
    };
    std::array<std::array<HitRect, 2>, kHitRegionCount> m_hitRegions{};
    std::array<float, 3> m_eye{};
};

} // namespace orvia
