#pragma once

// ClipPanelShared: what every clip control panel of the program shares (the
// document type keeps one): the board clip player's scrub mode, the record
// button's blink, the folders the Save, Recall and Browse dialogs start in,
// and the port and points a new panel starts with.

#include <QString>

#include <cstdint>

// Values every panel of the program shares.
struct ClipPanelShared
{
    // Callers set the blink counter to this so that the next blink flips at once.
    static constexpr int32_t kBlinkAtOnce = 999;
    bool scrubMode = false;
    int32_t blinkCounter = 0;
    bool blinkPhase = false;
    QString lastSaveFolder;
    QString lastRecallFolder;
    QString lastBrowseFolder;
    // The last closed panel's port and points: a new panel starts there.
    int32_t lastPort = -1;
    int32_t lastInPoint = 0;
    int32_t lastOutPoint = 0;
};
