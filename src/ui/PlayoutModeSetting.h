#pragma once

// The stored play-out mode: the string value "PlayOut" of the key
// "Playout\POMode" under the product key. Only the exact text "true" turns
// play-out mode on at start-up ("True" or "TRUE" do not); the main frame
// writes "true" or "false" when it goes away.

#include <QString>

namespace orvia::ui {

bool ReadPlayoutMode();
void WritePlayoutMode(bool on);

// The play-out password (value "PSWD" of "Playout\POCPswd"): stored as a
// salted hash ("sha256:<salt>:<hash>", hexadecimal). HasPlayoutPassword is
// false for a missing or empty value; CheckPlayoutPassword compares a typed
// text with the stored hash, or directly with an older plain-text value.
bool HasPlayoutPassword();
bool CheckPlayoutPassword(const QString& typed);
void StorePlayoutPassword(const QString& password);
// Removes the password: an empty stored value.
void ClearPlayoutPassword();

} // namespace orvia::ui
