#pragma once

// ISelectionStatus: the main frame's selection line. The canvas document
// tells it every time a scene's current node changes, and with null when
// nothing is selected any more.
//
// A service (the main frame implements it); without it nothing is shown.

class CNode;

namespace orvia {

class ISelectionStatus
{
public:
    virtual ~ISelectionStatus() = default;

    virtual void ShowSelectionStatus(const CNode* node) = 0;
};

} // namespace orvia
