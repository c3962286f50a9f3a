#pragma once

// CFlipbookProgress: the progress of one flipbook load on the status bar
// (through ILoadProgress when the program publishes it): the position
// 10 x done / total, sent only when it changes, and ended when the load
// ends, however it ends. A total of 0 (a sequence of one image) shows no
// steps instead of dividing by zero.

#include <QString>

#include <cstdint>

namespace orvia {

class ILoadProgress;

class CFlipbookProgress
{
public:
    // With a text, the load shows it while it runs.
    explicit CFlipbookProgress(int64_t total, const QString& text = QString());
    ~CFlipbookProgress();
    CFlipbookProgress(const CFlipbookProgress&) = delete;
    CFlipbookProgress& operator=(const CFlipbookProgress&) = delete;

    void Step(int64_t done);

private:
    ILoadProgress* m_progress;
    int64_t m_total;
    int32_t m_lastPosition = -1;
};

} // namespace orvia
