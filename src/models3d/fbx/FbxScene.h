#pragma once

// FbxScene: the FBX scene layer's scene: the root node and its tree, the
// global settings (time mode rate, axis system, system unit, ambient colour
// of the global light settings), the takes the file names and the current
// one. A canvas scene keeps one, shared with every binding of its nodes;
// while an import fills it, key edits are not mirrored into its curves.

#include "models3d/fbx/FbxNode.h"
#include "scene/ports/ImportedAnimation.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvia::fbx {

// An axis system by its up axis (0 X, 1 Y, 2 Z) with sign, its front axis
// parity and its handedness.
struct AxisSystem
{
    int32_t upAxis = 1;
    int32_t upSign = 1;
    // Parity of the front vector: odd (true) for Y up means Z front.
    bool frontParityOdd = true;
    bool rightHanded = true;
    bool operator==(const AxisSystem&) const = default;
};

// The system's own: Y up, odd parity front, right-handed.
inline constexpr AxisSystem kSystemAxes{};

class FbxScene : public IImportedScene
{
public:
    FbxScene();
    ~FbxScene() override;

    FbxNode& Root() { return *m_root; }
    const FbxNode& Root() const { return *m_root; }

    double GetFrameRate() const { return m_frameRate; }
    void SetFrameRate(double rate) { m_frameRate = rate > 0.0 ? rate : kDefaultRate; }
    const AxisSystem& GetAxisSystem() const { return m_axes; }
    void SetAxisSystem(const AxisSystem& axes) { m_axes = axes; }
    // Centimetres per scene unit.
    double GetUnitScale() const { return m_unitScale; }
    void SetUnitScale(double scale) { m_unitScale = scale; }
    const std::optional<std::array<double, 3>>& GetAmbientColor() const { return m_ambient; }
    void SetAmbientColor(const std::optional<std::array<double, 3>>& color) { m_ambient = color; }

    // ---- takes ----
    const std::vector<std::string>& GetTakeNames() const { return m_takeNames; }
    void AddTakeName(const std::string& name);
    const std::string& GetCurrentTake() const { return m_currentTake; }
    // Makes the take current on the scene and on every node that has it.
    void SetCurrentTake(const std::string& name);
    // The scene's current take name alone (a stored scene's nodes keep
    // their own current takes).
    void SetCurrentTakeName(const std::string& name) { m_currentTake = name; }

    bool IsImportInProgress() const { return m_importInProgress; }
    void SetImportInProgress(bool on) { m_importInProgress = on; }

    // ---- conversions ----
    // Turns the scene into the system's axes: positions (x, y, z) of a
    // Z-up scene become (x, z, -y) in defaults, curves and geometry, its
    // rotations likewise, scalings (x, z, y); an X-up scene turns about Z.
    void ConvertAxisSystem(const AxisSystem& target);
    // Scales every translation and every control point so that one unit is
    // one centimetre (scale factor 1.0).
    void ConvertUnit();

    static constexpr double kDefaultRate = 30.0;

private:
    std::unique_ptr<FbxNode> m_root;
    double m_frameRate = kDefaultRate;
    AxisSystem m_axes;
    double m_unitScale = 1.0;
    std::optional<std::array<double, 3>> m_ambient;
    std::vector<std::string> m_takeNames;
    std::string m_currentTake;
    bool m_importInProgress = false;
};

} // namespace orvia::fbx
