#pragma once

#include <QString>

namespace TamselProject {

// The backup copy of a project file while it is saved: the file's base name, "." and "~ct" in
// its own folder (my.ctp is kept as my.~ct). The save itself replaces the project file only
// when the whole file was written, so the backup is what a failed save is restored from, byte
// for byte, and it is gone again once the save succeeded.
//
// A backup that is already there was left by a save that never ended. It is replaced only when
// the project file is a project file itself; otherwise it is the better copy and stays.
class ProjectBackup {
public:
    explicit ProjectBackup(const QString& projectFile);

    // "my.~ct" beside "my.ctp".
    static QString backupPathFor(const QString& projectFile);
    QString path() const { return m_backup; }

    // Before the save: copies the project file to the backup. True when there is nothing to back
    // up or the copy was made (or an older backup had to stay); false when no copy could be made.
    bool make();
    // Why make() could not copy the file, in the user's terms.
    QString failureReason() const { return m_failure; }
    // After a failed save: puts the backup made by make() back as the project file, and removes
    // a file written where there was none before.
    void restore();
    // After a successful save: deletes the backup.
    void discard();

private:
    QString m_file;
    QString m_backup;
    bool m_hadFile = false;
    bool m_made = false;
    QString m_failure;
};

} // namespace TamselProject
