#pragma once

// The stored form of passwords the program keeps (the still stores' FTP
// passwords under the settings' "Password" value, a browser server data
// source's "PWD" in odbc.ini): AES-256-GCM under a key of this user's own,
// written as Base64, so that a password is never in the clear on disk.
//
// The key is 32 random bytes in a file of the user's configuration folder
// (kPasswordKeyFileName), made on first use with mode 0600 and refused when
// it is not a plain file of this user's that only the user may read. The
// stored text is Base64 of: the format byte, the 12-byte nonce (fresh for
// every protection), the cipher text and the 16-byte tag. A damaged text, a
// text protected under another key or a missing key gives an empty password
// and the reason, never a crash.

#include <string>

namespace orvia {

// (The key file keeps the name it had when only FTP passwords were kept,
// so that passwords stored earlier still read.)
constexpr const char* kPasswordKeyFileName = "ftp-password.key";

// The key file of this user (in PathService's configuration folder).
std::string DefaultPasswordKeyFile();

// Replaces `password` with its stored form (an empty password stays empty).
// False, leaving `password` alone, when the key cannot be had or made.
bool ProtectPassword(std::string& password, std::string* error = nullptr,
                     const std::string& keyFile = DefaultPasswordKeyFile());

// Replaces the stored form with the password. False, with `password`
// emptied, when the text is not one this user's key protected.
bool UnprotectPassword(std::string& password, std::string* error = nullptr,
                       const std::string& keyFile = DefaultPasswordKeyFile());

} // namespace orvia
