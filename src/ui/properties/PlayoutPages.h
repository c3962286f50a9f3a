#pragma once

// CPlayoutPages: the docked pages the canvas view keeps in step
// (orvia::views::IDockedPages): the document's playout page, the one of the
// document's properties view when it has one, else a shown playout page of
// that document (a properties window docked elsewhere). Without a page the
// calls do nothing. Installed at start-up.
//
// User-interface thread only.

#include "views/ports/DockedPages.h"

class CPlayoutPropPg;

class CPlayoutPages : public orvia::views::IDockedPages
{
public:
    static CPlayoutPropPg* PageOf(CTimelineDoc* document);

    void UpdateSceneButtons(CTimelineDoc* document) override;
    void HighlightScene(CTimelineDoc* document, CSceneGraph* scene) override;
};
