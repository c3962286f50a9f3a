#pragma once

// IDocumentOwner: the program that owns the canvas document. Close asks it
// to close the document once the close prompt let it go; the owner closes
// and destroys the document after the command that asked has returned (the
// document must not go while one of its own handlers runs).
//
// A service (the application implements it); without it the document cannot
// be closed by its own command.

class CTimelineDoc;

namespace orvia {

class IDocumentOwner
{
public:
    virtual ~IDocumentOwner() = default;

    virtual void CloseDocument(CTimelineDoc& document) = 0;
};

} // namespace orvia
