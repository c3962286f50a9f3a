// Fuzz target: the stored FTP password of the still-store settings
// (UnprotectPassword, src/core/security/ProtectedPassword.h): any text under
// "Password", damaged Base64, cut or changed cipher text. A text this user's
// key did not protect gives an empty password and false; a text protected
// here reads back as the password it was made from.

#include "FuzzSupport.h"

#include "core/security/ProtectedPassword.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::string FuzzPasswordKey()
{
    return orvia::fuzz::PrivateFolder() + "/ftp-password.key";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string stored = text;
    if (!orvia::UnprotectPassword(stored, nullptr, FuzzPasswordKey()) && !stored.empty())
        orvia::fuzz::Fail("a refused text left a password");
    std::string password = text;
    if (!orvia::ProtectPassword(password, nullptr, FuzzPasswordKey()))
        orvia::fuzz::Fail("the password could not be protected");
    if (!orvia::UnprotectPassword(password, nullptr, FuzzPasswordKey()) || password != text)
        orvia::fuzz::Fail("a protected password did not read back");
    return 0;
}
