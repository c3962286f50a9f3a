#pragma once

// CMessageInfoDlg: the "Message Information" dialog of File "Message
// Info...": where the canvas message's file lies, its size and file times
// (read with statx, the size in full 64 bits), the version that last saved
// it and the picture format of its scene's frame buffer. Modal; the fields
// are filled once, from the canvas document given.

#include <QDialog>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class CTimelineDoc;

namespace orvia::ui {

struct MessageInfoFields
{
    QString location;
    QString size;
    QString created;
    QString modified;
    QString accessed;
    QString lastSavedIn;
    QString resolution;
    QString pixelAspect;
    QString frameRate;
};

class CMessageInfoDlg : public QDialog
{
public:
    static constexpr const char* kTitle = "Message Information";
    static constexpr const char* kLoadFirst = "Please load a message first!";
    static constexpr const char* kSaveFirst = "Please save message first!";

    // The fields for the canvas document (null: none open).
    static MessageInfoFields FillFromDocument(CTimelineDoc* document);
    // "%llu KB (%llu bytes)": whole kilobytes (rounded down) and bytes.
    static QString SizeText(uint64_t bytes);
    // A file time as "%c" in local time (at most 80 characters).
    static QString TimeText(int64_t seconds);
    // The file times and size of `path` (all 0 when it cannot be read):
    // created, modified, accessed, in seconds, and the size in bytes.
    struct FileTimes
    {
        int64_t created = 0;
        int64_t modified = 0;
        int64_t accessed = 0;
        uint64_t size = 0;
    };
    static FileTimes ReadFileTimes(const std::string& path);

    explicit CMessageInfoDlg(const MessageInfoFields& fields, QWidget* parent = nullptr);

    // The labels and texts as shown, in order.
    const std::vector<std::pair<QString, QString>>& Rows() const { return m_rows; }

private:
    std::vector<std::pair<QString, QString>> m_rows;
};

} // namespace orvia::ui
