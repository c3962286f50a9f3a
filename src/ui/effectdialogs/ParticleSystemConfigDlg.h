#pragma once

// CParticleSystemConfigDlg: the particle system's settings, hosted by the
// "Effects" page: "Properties" (Size, Decay, Count), "Velocity" (X, Y, Z,
// each with its "+/-" box), "External Force" (X, Y, Z), "Emitter" ("Render
// Emitter", Height, Width, X/Y/ZOffset, "Enabled") and "Appearance" (the
// "Source" picture with its "..." button, the "Color" swatch and, on a
// light, "Auto-Adjust Light Color").
//
// Every change is written into the particle system at once and every
// keyable parameter it changed is keyed at the owner's current frame (the
// count, the decay, the sign boxes, "Render Emitter" and "Auto-Adjust" are
// never keyed). A changed count rebuilds the particles. Before the system's
// first key every control but the swatch is disabled and nothing is
// written.

#include "ui/effectdialogs/EffectDialog.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class CColourSwatch;
class CParticleSystem;
class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

class CParticleSystemConfigDlg : public CEffectDialog
{
public:
    enum ControlId : int
    {
        kSizeId = 4931,
        kCountId = 4942,
        kDecayId = 4934,
        kVelocityXId = 4933,
        kVelocityYId = 4935,
        kVelocityZId = 4936,
        kHeightId = 4937,
        kWidthId = 4938,
        kForceXId = 4943,
        kForceYId = 4945,
        kForceZId = 4946,
        kOffsetXId = 4939,
        kOffsetYId = 4940,
        kOffsetZId = 4941,
        kSignedXId = 4896,
        kSignedYId = 4897,
        kSignedZId = 4898,
        kRenderEmitterId = 4991,
        kAutoAdjustId = 4924,
        kEnabledId = 4944,
        kColourId = 4921,
        kSourceId = 5035,
        kBrowseId = 5036,
    };
    static constexpr const char* kTextureNotFound = "Texture %s not found!";
    static constexpr const char* kBrowseTitle = "Select an Emitter Source";
    static constexpr const char* kDefaultSource = "default";
    // Asks for a picture file starting at the current source; empty: cancelled.
    using SourceChooser = std::function<QString(const QString& current)>;

    explicit CParticleSystemConfigDlg(QWidget* parent = nullptr);

    QDoubleSpinBox* Field(int id) const;
    QCheckBox* Box(int id) const;
    CColourSwatch* ColourSwatch() const { return m_colour; }
    QLineEdit* SourceEdit() const { return m_source; }
    QPushButton* BrowseButton() const { return m_browse; }
    void SetSourceChooser(SourceChooser chooser) { m_chooser = std::move(chooser); }
    // The parameters (ParticleParam) the last change keyed.
    const std::vector<int32_t>& GetKeyedParams() const { return m_keyed; }

    // The Source edit lost the focus: its text becomes the picture.
    void OnKillFocusSource();
    void OnBrowseSource();

protected:
    void FillFromEffect() override;
    void WriteToEffect() override;

private:
    CParticleSystem* Particles() const;
    bool EditableNow(const CParticleSystem& particles) const;
    QDoubleSpinBox* MakeField(int id, int decimals);
    QDoubleSpinBox* AddField(class QFormLayout& form, const QString& label, int id, int decimals);
    QCheckBox* AddBox(const QString& label, int id, QWidget* parent);
    // The keyable parameters whose controls differ from the values in force.
    std::vector<int32_t> DetectChangedParameters(CParticleSystem& particles) const;
    void ShowSource(const QString& source);

    std::vector<std::pair<int, QDoubleSpinBox*>> m_fields;
    std::vector<std::pair<int, QCheckBox*>> m_boxes;
    CColourSwatch* m_colour = nullptr;
    QLineEdit* m_source = nullptr;
    QPushButton* m_browse = nullptr;
    QString m_shownSource;
    SourceChooser m_chooser;
    std::vector<int32_t> m_keyed;
};
