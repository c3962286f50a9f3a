#pragma once

// Turning a model file into a mesh primitive, chosen by the file's
// extension (any letter case): ".obj" a Wavefront model, ".3ds" and ".prj"
// a 3D Studio model, ".3do" the stored
// object the file holds. Any other file gives no primitive.

#include <QString>

#include <cstdint>
#include <memory>
#include <span>

class C3DObjectPrimitive;

namespace orvia {

// A primitive with its model loaded, or null (after the reader's message)
// when the file gives none. `skipFixups` leaves a stored object's path and
// strips as they were stored.
std::unique_ptr<C3DObjectPrimitive> LoadModelFile(const QString& path, bool triangleStrip, bool skipFixups);

// The primitive that the bytes of a ".3do" file store (its type id, then its
// stored form), as read; null when they hold none.
std::unique_ptr<C3DObjectPrimitive> Read3DOBytes(std::span<const uint8_t> bytes);
// The primitive stored in a ".3do" file (its type id, then its stored
// form); null when the file cannot be read as one.
std::unique_ptr<C3DObjectPrimitive> Load3DOFile(const QString& path, bool triangleStrip, bool skipFixups);
// Writes the primitive as a ".3do" file: its type id (32 bits, low byte
// first), then its stored form. The bytes go to a temporary file beside the
// target that then takes the target's name, so that a failed save leaves
// an existing file as it was. False (with the reason in `error`) when the
// file could not be written.
bool Save3DOFile(const QString& path, C3DObjectPrimitive& primitive, QString* error);

} // namespace orvia
