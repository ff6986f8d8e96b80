#pragma once

#include <QFile>
#include <QString>

namespace Platform {

// Writes a file so that it is replaced whole or not at all: the bytes go to a temporary file in
// the file's folder, which takes the file's place only in commit(). A save that fails, is
// cancelled, is destroyed before commit() or is killed leaves the previous file as it was.
//
// Where the file system has unnamed temporary files, the temporary file gets a name only for the
// moment of the replacement, so an interrupted save leaves nothing behind. Where it has not (NFS,
// vfat, exFAT, CIFS, many FUSE mounts) the temporary file carries a name of ours beside the file
// (see temporaryPrefix). Every save of a file first removes what interrupted saves of that same
// file left: only entries that match the pattern for that file's name, only plain files, and
// never one that a save still running holds. Nothing else in the folder is touched.
//
// Use as a QFile opened WriteOnly: write, then commit(). A replaced file keeps its permissions;
// a symbolic link stays and the file it points to is replaced.
class SaveFile : public QFile {
public:
    explicit SaveFile(const QString& name, QObject* parent = nullptr);
    ~SaveFile() override;

    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Opens the temporary file. The mode must hold WriteOnly and neither ReadOnly nor Append.
    // On failure errno and systemError() tell why.
    bool open(OpenMode mode) override;

    // Replaces the file with what was written. False, with the previous file kept and the
    // temporary file removed, when a write failed, cancelWriting() was called, or the data
    // could not be flushed or put in place; errno and systemError() then tell why.
    bool commit();

    // Makes the next commit() fail and discard what was written.
    void cancelWriting();

    // The file that commit() replaces, as given to the constructor.
    QString targetName() const { return m_target; }

    // The errno value of the failure that stopped the save; 0 when none did.
    int systemError() const { return m_systemError; }

    // The start of the names of our temporary files for a file called fileName (no folder):
    // ".<fileName>.tamsel-save-", followed by six letters or digits.
    static QString temporaryPrefix(const QString& fileName);

    // Whether entryName, a name in a file's folder, is one of our temporary files for that file.
    static bool isTemporaryFor(const QString& entryName, const QString& fileName);

protected:
    qint64 writeData(const char* data, qint64 len) override;

private:
    // A save ends with commit() or by being discarded, never by a plain close.
    void close() override;

    bool fail(int error);
    bool openTemporary(const QString& folder, const QString& name, int permissions, OpenMode mode);
    bool nameTemporary();
    void discard();

    QString m_target;
    QString m_final;
    QString m_temporary;
    int m_systemError = 0;
    bool m_unnamed = false;
    bool m_writeFailed = false;
};

} // namespace Platform
