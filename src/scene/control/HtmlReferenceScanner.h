#pragma once

// CHtmlReferenceScanner: the files a package event sends with its base page:
// the pages (".htm") and images (".jpg", ".gif", ".png") its HTML references
// in double quotes, and in turn the files the referenced pages reference.
//
// A reference is the text between a double quote and the end of one of the
// four extensions, found without regard to case and kept as written; each
// occurrence counts, so a file referenced twice is listed twice. A page is
// read only the first time the page list gets its reference, so pages that
// link to each other are read once each. Entries go to the head of their
// list: the lists end up in the reverse order of discovery.
//
// The files are sent away, so only files of the base page's folder are
// taken: a reference must be relative, without "..", a drive or a scheme,
// and must name a readable regular file that, with its links resolved, lies
// inside the folder. Any other reference is left out (and logged). Pages
// are read whole, line by line, however long their lines are.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

class CHtmlReferenceScanner
{
public:
    struct Reference
    {
        std::string text;
        bool page = false;
    };
    // Pages above this size are not read; chains of pages deeper than this
    // are listed but not read further.
    static constexpr size_t kMaxPageBytes = 16u << 20;
    static constexpr int kMaxPageDepth = 64;

    // `folder`: the local folder of the base page ("" for the current one).
    explicit CHtmlReferenceScanner(std::string folder);

    // The references of one line, in the order they are taken: every
    // ".JPG\"" first, then ".GIF\"", ".PNG\"" and ".HTM\"".
    static std::vector<Reference> ScanHtmlLine(std::string_view line);

    // Reads `file` (a reference of the folder) and adds what it references
    // to the heads of `images` and `pages`; nothing when it cannot be read.
    void CollectLinkedFiles(const std::string& file, std::deque<std::string>* images,
                            std::deque<std::string>* pages) const;

    // The local path of a reference when it may be sent, else empty.
    std::string SendablePath(const std::string& reference) const;

private:
    void Collect(const std::string& path, std::deque<std::string>* images, std::deque<std::string>* pages,
                 int depth) const;
    static bool IsPlainReference(const std::string& reference);

    std::string m_folder;
};
