#pragma once

// CFieldTimeBase: the time a timer counts on. While the clock plays on an
// output, time is the number of fields the output has shown divided by its
// field rate (an exact fraction, 60000/1001 for 59.94 fields a second), so a
// timer changes its text on the field it should at every rate and never
// drifts against the picture. Before the first field, and after counting
// stops, time is the system's monotonic clock; counting continues from the
// moment it starts so that the two join.

#include <cstdint>

namespace orvia {

class CFieldTimeBase
{
public:
    // Fields per second as numerator / denominator (both above 0).
    void SetFieldRate(int64_t numerator, int64_t denominator);
    // The output showed `fields` more fields.
    void CountFields(int64_t fields);
    // Counting stops: time follows the monotonic clock again.
    void StopCounting();
    bool IsCounting() const { return m_counting; }
    int64_t GetFieldCount() const { return m_fields; }
    // Seconds on this time base.
    double Now() const;

    // The field rate of an output that shows `framesPerSecond` frames
    // (NTSC-family rates become their exact 1000/1001 fractions).
    static void FieldRateOf(double framesPerSecond, int64_t* numerator, int64_t* denominator);
    // The monotonic clock in seconds.
    static double MonotonicSeconds();

private:
    bool m_counting = false;
    double m_anchor = 0.0;
    int64_t m_fields = 0;
    int64_t m_numerator = 60000;
    int64_t m_denominator = 1001;
};

} // namespace orvia
