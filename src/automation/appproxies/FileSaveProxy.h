#pragma once

// CFileSaveProxy: the export of the canvas's animation to a movie or to a
// sequence of still images, for automation clients ("ActiveCanvas.FileSave"):
// named parameters read and written with GetParam and SetParam (the file
// name and format, the frame range, the picture size, the codec, quality and
// compression, the matte, alpha and field switches), and Save, which hands
// the export to the canvas view.
//
// It reaches its view through the active canvas proxy that made it (held
// for its life), so it never holds a view that went: without a view it
// answers its parameters and never saves. The switches that are stored as
// defaults go to the settings of every new one (CFileSaveSettings).

#include "platform/dispatch/DispatchObject.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace orvia::automation {

class CActiveCanvasProxy;
class IActiveCanvasView;
struct SaveFormat;

class CFileSaveProxy : public CDispatchObject
{
public:
    // For the view of `canvas` (may be null: then there is never a view);
    // with `takeLast` the view's last export gives the file, format, frames,
    // size and switches.
    CFileSaveProxy(CActiveCanvasProxy* canvas, bool takeLast);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CFileSaveProxy"; }

    // The parameter's value; empty for a name that is none (names compare
    // without case).
    Variant GetParam(const QByteArray& name);
    // Sets a parameter; whether the parameter took the value (see the
    // member table). A value of the wrong kind raises its conversion error.
    bool SetParam(const QByteArray& name, const Variant& value);
    // Exports the frames; false without a view, a file name, a picture of at
    // least 1 x 1, or a range from 0 with its start not after its end.
    bool Save();

protected:
    ~CFileSaveProxy() override;

private:
    IActiveCanvasView* View() const;
    const SaveFormat& Format() const;
    // The picture size, frame rate, end frame and codec defaults of the
    // format, after construction and after every change of format.
    void Refresh();
    void SelectFormat(int32_t index);
    Variant GetValue(int32_t parameter) const;
    bool SetValue(int32_t parameter, const Variant& value);
    bool SetQuality(const QString& text);
    bool SetFileName(const QString& text);
    void SetSwitch(uint32_t bit, bool more, bool on, bool store);

    CActiveCanvasProxy* m_canvas; // counted
    QString m_fileName;
    int32_t m_format = 0;
    int32_t m_startFrame = 0;
    int32_t m_endFrame = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_codec = -1;
    int32_t m_quality = -1;
    int32_t m_compression = 0;
    float m_frameRate = 0.0f;
    uint32_t m_options = 0;
    uint32_t m_moreOptions = 0;
    bool m_rangeFixed = false;
};

} // namespace orvia::automation
