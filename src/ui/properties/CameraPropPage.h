#pragma once

// CCameraPropPage: the page "Camera" of the properties window: the current
// scene's camera: projection ("Orthographic" / "Perspective"), type ("Free
// Form" / "Target"), field of view, aspect, near and far clipping and the
// two stereoscopy values. The page only holds values: a spin change is
// reported to the sheet with code 2, a radio choice with code 0 (after
// which the page shows the camera again); the properties view copies the
// values into the camera and makes or removes its target.
//
// The convergence stays between the clipping planes: a near clip not below
// it, or a far clip not above it, carries the convergence along. Without a
// canvas document, scene or camera the page shows the defaults with
// perspective on.
//
// User-interface thread only.

#include <QWidget>

#include <cstdint>

class CTimelineDoc;
class QRadioButton;

namespace orvia::ui {
class CSpinEdit;
}

class CCameraPropPage : public QWidget
{
public:
    static constexpr int32_t kChoiceCode = 0;
    static constexpr int32_t kValueCode = 2;

    enum class Field
    {
        FieldOfView,
        InterocularDistance,
        Convergence,
        Aspect,
        NearClip,
        FarClip
    };

    struct Values
    {
        double fieldOfView = 45.0;
        bool perspective = false;
        bool target = false;
        double aspect = 1.0;
        // The camera follows the display's aspect; an aspect typed on the
        // page ends that.
        bool automaticAspect = false;
        double nearClip = 0.01;
        double farClip = 100.0;
        double interocularDistance = 0.02;
        double convergence = 30.0;
    };

    explicit CCameraPropPage(CTimelineDoc* document, QWidget* parent = nullptr);

    Values& GetValues() { return m_values; }
    const Values& GetValues() const { return m_values; }
    // Reads the current scene's camera (or the defaults) and shows it.
    void Load();

    orvia::ui::CSpinEdit* Spin(Field field) const { return m_spins[static_cast<int>(field)]; }
    QRadioButton* ProjectionButton(bool perspective) const { return perspective ? m_perspective : m_orthographic; }
    QRadioButton* TypeButton(bool target) const { return target ? m_target : m_freeForm; }

private:
    static constexpr int kFieldCount = 6;

    void Build();
    void OnSpin(Field field, double value);
    void OnChoice();
    void Show();
    void Report(int32_t code);
    static Values Defaults();

    CTimelineDoc* m_document;
    Values m_values;
    orvia::ui::CSpinEdit* m_spins[kFieldCount] = {};
    QRadioButton* m_orthographic = nullptr;
    QRadioButton* m_perspective = nullptr;
    QRadioButton* m_freeForm = nullptr;
    QRadioButton* m_target = nullptr;
    bool m_showing = false;
};
