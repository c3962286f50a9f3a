#pragma once

// The resident memory of a long run, sampled once a pass, and whether it
// grows. A single sample says little: between two passes the resident set
// of a show swings by several megabytes as messages are read and freed and
// the allocator keeps or returns their pages. What grows is what the
// least-squares line through the samples rises by; the first third of the
// run is left out, while the output, the messages and the caches fill to
// what a show holds.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace orvia::bench {

class ResidentCurve
{
public:
    struct Sample
    {
        double seconds;
        long kB;
    };

    void Add(double seconds, long kB) { m_samples.push_back(Sample{seconds, kB}); }
    size_t Size() const { return m_samples.size(); }
    const std::vector<Sample>& Samples() const { return m_samples; }

    // The slope (kB an hour) of the line through the samples of the last two
    // thirds of the run; 0 with fewer than two samples there.
    double SlopePerHour() const
    {
        const std::vector<Sample> tail = LastTwoThirds();
        if (tail.size() < 2)
            return 0.0;
        double meanT = 0.0;
        double meanM = 0.0;
        for (const Sample& s : tail) {
            meanT += s.seconds;
            meanM += static_cast<double>(s.kB);
        }
        meanT /= static_cast<double>(tail.size());
        meanM /= static_cast<double>(tail.size());
        double covariance = 0.0;
        double variance = 0.0;
        for (const Sample& s : tail) {
            covariance += (s.seconds - meanT) * (static_cast<double>(s.kB) - meanM);
            variance += (s.seconds - meanT) * (s.seconds - meanT);
        }
        return variance > 0.0 ? covariance / variance * 3600.0 : 0.0;
    }

    // What the line rises by over the last two thirds (kB).
    double RiseOverLastTwoThirds() const
    {
        const std::vector<Sample> tail = LastTwoThirds();
        if (tail.size() < 2)
            return 0.0;
        return SlopePerHour() * (tail.back().seconds - tail.front().seconds) / 3600.0;
    }

    // The median of the samples of the last two thirds (kB), 0 without any.
    long MedianOfLastTwoThirds() const
    {
        std::vector<Sample> tail = LastTwoThirds();
        if (tail.empty())
            return 0;
        auto middle = tail.begin() + static_cast<std::ptrdiff_t>(tail.size() / 2);
        std::nth_element(tail.begin(), middle, tail.end(),
                         [](const Sample& a, const Sample& b) { return a.kB < b.kB; });
        return middle->kB;
    }

private:
    std::vector<Sample> LastTwoThirds() const
    {
        if (m_samples.empty())
            return {};
        const double from = m_samples.front().seconds + (m_samples.back().seconds - m_samples.front().seconds) / 3.0;
        std::vector<Sample> tail;
        std::copy_if(m_samples.begin(), m_samples.end(), std::back_inserter(tail),
                     [from](const Sample& s) { return s.seconds >= from; });
        return tail;
    }

    std::vector<Sample> m_samples;
};

} // namespace orvia::bench
