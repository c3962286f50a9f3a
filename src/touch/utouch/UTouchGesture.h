#pragma once

// CUTouchGesture: watches the touch records one UTouch layer receives
// (already scaled: 0 to 1 across, y up) and says when a stroke has made a
// gesture. Process takes each record with the tick count (milliseconds) of
// its callback and answers true exactly when the record completed a
// gesture; the layer then reads GetName and Path and calls Reset. The base
// recognises nothing.
//
// The path holds the points of the current stroke only: a touch-down starts
// a new one, so it never grows past one stroke.
//
// Used on the library's callback thread only.

#include <QPointF>
#include <QString>

#include <cstdint>
#include <vector>

namespace orvia::touch {

class UTouchRecord;

class CUTouchGesture
{
public:
    CUTouchGesture(float originX, float originY);
    virtual ~CUTouchGesture() = default;
    CUTouchGesture(const CUTouchGesture&) = delete;
    CUTouchGesture& operator=(const CUTouchGesture&) = delete;

    virtual bool Process(const UTouchRecord& record, uint32_t tick)
    {
        (void)record;
        (void)tick;
        return false;
    }
    virtual void Reset() {}
    virtual QString GetName() const { return m_name; }
    const std::vector<QPointF>& Path() const { return m_path; }

protected:
    // The stroke's start and its tick; the origin the start returns to.
    float m_startX;
    float m_startY;
    const float m_originX;
    const float m_originY;
    uint32_t m_startTime = 0;
    std::vector<QPointF> m_path;

private:
    QString m_name;
};

} // namespace orvia::touch
