#pragma once

// CFlipbookProxy: the element proxy of a flipbook, an image sequence whose
// pages are numbered image files. Scripts switch its looping, pauses,
// playing to the end, embedding and compression, step through its pages as
// image objects and replace the whole sequence by a new numbered range.
//
// Image steps through the pages: page 0, 1, 2 ... and again 0 after the
// last; the page cursor lives in the proxy (a new proxy starts at page 0),
// and ResetFlipbook starts the walk again. RGBAImage is always null.
//
// Replace takes a first and last file of one numbered series
// (FlipbookSeries.h); a refused range gives FALSE and changes nothing. A
// loaded series clears Loop.
//
// Members after the element's, in map order: Loop, PageCount, Page,
// ResetFlipbook, EmbedImageData, CompressImageData, IgnorePauses,
// PlayToEnd, Replace.

#include "automation/elements/EmbeddableImageElementProxy.h"

class CFlipbookPrimitive;

namespace orvia::automation {

class CFlipbookProxy : public CEmbeddableImageElementProxy
{
public:
    CFlipbookProxy(CPrimitive* primitive, CNode* node);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CFlipbookProxy"; }

    bool GetLoop();
    void SetLoop(bool loop);
    int32_t PageCount();
    CDispatchObject* Page(int32_t index);
    void ResetFlipbook();
    bool GetEmbedImageData();
    void SetEmbedImageData(bool embed);
    bool GetCompressImageData();
    void SetCompressImageData(bool compress);
    bool GetIgnorePauses();
    void SetIgnorePauses(bool ignore);
    bool GetPlayToEnd();
    void SetPlayToEnd(bool playToEnd);
    bool Replace(const QString& firstFile, const QString& lastFile);

    CDispatchObject* GetImage() override;
    CDispatchObject* GetImageData() override;

protected:
    ~CFlipbookProxy() override = default;

private:
    // Runs body(flipbook) while it lives; `empty` without a flipbook.
    template <class Result, class Body>
    Result WithFlipbook(Result empty, Body&& body);
    static CDispatchObject* PageObject(CFlipbookPrimitive& flipbook, int32_t index);

    int32_t m_pageCursor = 0;
};

} // namespace orvia::automation
