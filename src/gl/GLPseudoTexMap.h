#pragma once

// GLPseudoTexMap: hands out pseudo texture names that stand for real texture
// names, so that a real texture of a given size can be released (marked
// free) and later handed to another pseudo name.
//
// Pseudo names come from one process-wide counter, incremented atomically:
// each is the new counter value with bit 31 set (the first is 0x80000001), so
// a pseudo name is negative when read as a signed int and can never be taken
// for a real texture name. A name that this map already holds is skipped.
//
// Ownership. The map owns every record exactly once; the pseudo names only
// point at records. Allocate may point a second name at a record that is
// already named; the record that the requested name pointed at before loses
// that name, and a record is destroyed when its last name goes (or by clear
// and the destructor). So no record is ever leaked or destroyed twice, however
// many names share it.
//
// Not thread-safe: a map belongs to one drawing thread, as the textures of its
// context do.

#include "gl/PseudoTexture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>

class GLPseudoTexMap
{
public:
    GLPseudoTexMap() = default;
    // Destroys every record (clear).
    /* 0 */ virtual ~GLPseudoTexMap();
    GLPseudoTexMap(const GLPseudoTexMap&) = delete;
    GLPseudoTexMap& operator=(const GLPseudoTexMap&) = delete;

    // For count >= 1 and a non-null array: for each element in order, a new
    // free record of size 0 by 0 with the element as its real texture name,
    // under a new pseudo name; the element is replaced by that pseudo name.
    // A record that cannot be allocated leaves a null entry under its name
    // (find answers null for it).
    void GenTextures(int count, unsigned int* names);

    // count == INT32_MIN: only the first record (the lowest pseudo name): when
    // its size is not 0 by 0 it is marked free; otherwise its name is removed
    // (and the record destroyed when no other name points at it).
    // count <= 0 otherwise, or a null array: nothing.
    // Otherwise each element that is a pseudo name of this map is replaced by
    // its record's real texture name and the record marked free; the records
    // stay in the map.
    void DeleteTextures(int count, unsigned int* names);

    // Gives `pseudoName` the first free record (in ascending pseudo-name
    // order) of exactly `size`, and marks it used. False when the name is not
    // a pseudo name, the map is empty or no free record of that size exists.
    bool Allocate(unsigned int pseudoName, const PseudoTexture::TexSize& size);

    // The record of a pseudo name, or null.
    PseudoTexture* find(unsigned int pseudoName) const;
    // The real texture name of a pseudo name, or 0.
    unsigned int Id(unsigned int pseudoName) const;
    // Sets the record's size and marks it used; nothing when absent.
    void Size(unsigned int pseudoName, const PseudoTexture::TexSize& size);

    // Pseudo names held, and distinct records owned (tests, diagnostics).
    size_t NameCount() const { return m_names.size(); }
    size_t RecordCount() const { return m_records.size(); }
    // How many pseudo names point at the record (0 when it is not owned here).
    int NamesOf(const PseudoTexture* record) const;

    // Whether a name is a pseudo name (negative as a signed int).
    static bool IsPseudoName(unsigned int name) { return (name & 0x80000000u) != 0; }

protected:
    // Destroys every record and forgets every name.
    void clear();

private:
    // A new pseudo name that this map does not hold yet.
    unsigned int NewPseudoName() const;
    // Points `pseudoName` at `record` (null allowed), releasing the record it
    // pointed at before.
    void Bind(unsigned int pseudoName, PseudoTexture* record);
    // Removes a name; its record goes when this was its last name.
    void Unbind(std::map<unsigned int, PseudoTexture*>::iterator entry);
    // Counts one name more or one less for a record; the last name gone
    // destroys it.
    void Retain(PseudoTexture* record);
    void Release(PseudoTexture* record);

    struct Owned
    {
        std::unique_ptr<PseudoTexture> record;
        int names = 0;
    };

    // Pseudo name -> record (null after an allocation failure), ascending.
    std::map<unsigned int, PseudoTexture*> m_names;
    // The owner of every record, with the number of names pointing at it.
    std::unordered_map<const PseudoTexture*, Owned> m_records;
};
