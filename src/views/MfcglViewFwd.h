#pragma once

// The canvas view by name, for files that only hold or hand on a pointer to
// it; MfcglView.h is what its callers use.

class CMfcglView;

// The canvas view of the application's canvas document; null when no canvas
// document is open or it has no canvas view.
CMfcglView* GetActiveMfcglView();
