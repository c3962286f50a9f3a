#pragma once

// CExternalDeviceReservation: the claim of one output of a device library,
// "%s %d" (the library's file name without folder and extension, the local
// output index + 1). It is an exclusive lock (flock) on a file of that name
// in the user's private runtime folder, held for the object's life: while
// it lives no other reservation of the name succeeds, in this process or
// another of the same user, and the lock goes with the process if it dies.

#include <memory>
#include <string>

namespace orvia {

class CExternalDeviceReservation
{
public:
    // The reservation, or null when the name is held already (or no
    // private runtime folder can be had; *error says which).
    static std::unique_ptr<CExternalDeviceReservation> Reserve(const std::string& name, std::string* error);
    ~CExternalDeviceReservation();
    CExternalDeviceReservation(const CExternalDeviceReservation&) = delete;
    CExternalDeviceReservation& operator=(const CExternalDeviceReservation&) = delete;

    const std::string& Name() const { return m_name; }

private:
    CExternalDeviceReservation(int descriptor, std::string name) : m_descriptor(descriptor), m_name(std::move(name)) {}

    int m_descriptor;
    std::string m_name;
};

} // namespace orvia
