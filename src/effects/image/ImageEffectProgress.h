#pragma once

// CImageEffectProgress: the status bar's progress while an image effect
// prepares its fields: "Preparing Image Effect for %s" (the node's name;
// the text alone for a node without one) shown as the build starts, the
// position (0 to the status bar's range) as the fields go by, and the
// progress gone when the build ends. Only the user-interface thread touches
// the status bar: a build on another thread (an output's play thread) shows
// nothing.

#include <QString>

#include <cstdint>

namespace orvia {

class ILoadProgress;

class CImageEffectProgress
{
public:
    static constexpr int32_t kRange = 10; // the status bar's progress range

    CImageEffectProgress(int32_t total, const QString& nodeName);
    ~CImageEffectProgress();
    CImageEffectProgress(const CImageEffectProgress&) = delete;
    CImageEffectProgress& operator=(const CImageEffectProgress&) = delete;

    // `done` of the total fields prepared.
    void Step(int32_t done);

    static QString StatusText(const QString& nodeName);

private:
    ILoadProgress* m_progress;
    int32_t m_total;
    int32_t m_lastPosition = -1;
};

} // namespace orvia
