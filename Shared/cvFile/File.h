#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QFile;
class QFileDevice;

namespace cvSupp {
class Cryptor;
}

namespace cvFile {

class File;

// An object stored through File. WriteFile and ReadFile open the file and call the owner back
// once; inside the call the owner writes or reads its fields through the File's typed methods,
// in its own fixed order. An owner that only writes (or only reads) leaves the other alone: the
// default raises error 438 ("Object doesn't support this property or method").
class FileOwner {
public:
    virtual ~FileOwner() = default;
    // Writes the owner's fields. Any exception leaves the previous file untouched and reaches
    // the caller of WriteFile unchanged.
    virtual void WriteFileData(File& file);
    // Reads the owner's fields. A Platform::ComError thrown here is recorded by ReadFile in the
    // current error record (Platform::Err), as are other exceptions.
    virtual void ReadFileData(File& file);
};

// The typed binary file store: little-endian values without padding, strings as a 32-bit
// character count and then the text in the ANSI code page (enciphered when a key is set),
// embedded files copied in and out in chunks, and a percentage progress report.
//
// Two channels of failure: WriteFile and the Write* methods raise Platform::ComError;
// ReadFile and the Read* methods, SeekPos and ReadFileData never raise. Each of those clears
// the current error record (Platform::Err) when it starts and sets it when something goes
// wrong, then carries on.
//
// A save goes to a temporary file beside the target that replaces the target only when the
// owner's callback returned normally; a failed or interrupted save leaves the previous file as
// it was.
class File : public QObject {
    Q_OBJECT

public:
    explicit File(QObject* parent = nullptr);
    ~File() override;

    // Expected byte total of a write: the 100 % mark of write progress (write only).
    void setDataSize(qint32 lSize);

    // Progress reporting; off initially, switched off again at the end of every ReadFile.
    bool DisplayProgress() const { return m_displayProgress; }
    void setDisplayProgress(bool bDisplay) { m_displayProgress = bDisplay; }

    QString Filename() const { return m_filename; }
    void setFilename(const QString& szFilename) { m_filename = szFilename; }

    // When set, WriteFile leaves a file that only its owner may read (mode 0600), whatever mode
    // the file it replaces had: for files that hold account data.
    bool OwnerOnly() const { return m_ownerOnly; }
    void setOwnerOnly(bool bOwnerOnly) { m_ownerOnly = bOwnerOnly; }

    // Key for string fields. Ciphering is on while the key, blanks removed, is not empty;
    // owners write or read their plain header first and then set the key.
    QString KeyData() const { return m_keyData; }
    void setKeyData(const QString& szKey);

    // Adds a byte count to the progress count and reports the new percentage.
    void FileProgress(qint32 lFileSize);

    // An object with a "Value" property that receives the percentage instead of the
    // FileProgressChanged signal (for example a progress bar); nullptr for none.
    void setProgressBar(QObject* objProgressBar);

    // Folder into which ReadFileData extracts embedded files.
    QString WorkingFolder() const { return m_workingFolder; }
    void setWorkingFolder(const QString& szFolder) { m_workingFolder = szFolder; }

    // Identifier of the open file as decimal text ("0" when no file is open).
    QString FileNumber() const;

    // Opens Filename and calls owner.ReadFileData; never raises. A missing or empty file is
    // recorded and the owner is not called.
    void ReadFile(FileOwner& objFile);
    void ReadInt(qint16& iValue);
    void ReadByte(quint8& yValue);
    void ReadBoolean(bool& bState);
    void ReadLong(qint32& lValue);
    void ReadSingle(float& sValue);
    void ReadDouble(double& dValue);
    void ReadStr(QString& szText);
    // Reads lLen raw bytes as ANSI text (never deciphered).
    void ReadBinary(QString& szText, qint32 lLen);

    // Creates or replaces Filename with what owner.WriteFileData writes; raises on failure.
    void WriteFile(FileOwner& objFile);
    void WriteByte(quint8 yValue);
    void WriteBoolean(bool bState);
    void WriteInt(qint16 iValue);
    void WriteLong(qint32 lValue);
    void WriteSingle(float sValue);
    void WriteDouble(double dValue);
    void WriteStr(const QString& szText);

    // Moves the position by lRelPos bytes (negative moves back).
    void SeekPos(qint32 lRelPos);

    // Copies the file szFilename into the store (nothing when it does not exist). The owner
    // writes its size with WriteLong first (0 for a missing file).
    void WriteFileData(const QString& szFilename);
    // Extracts lLen bytes into WorkingFolder under the stored name szFilename, replacing a file
    // or link of that name, and writes the full path back. A name that would leave WorkingFolder
    // is refused: the error is recorded, szFilename becomes empty and the bytes are skipped, so
    // the reader stays in step.
    void ReadFileData(QString& szFilename, qint32 lLen);

    // Bytes between the position and the end of the open file (0 when none is open), for
    // owners that check a count against what is left before they trust it.
    qint64 bytesLeft() const;

signals:
    // The progress percentage, 0 to 100.
    void FileProgressChanged(qint16 iPosition);

private:
    bool readRaw(char* data, qint64 size);
    void skipRaw(qint64 size);
    void writeRaw(const char* data, qint64 size, const char* method);
    template <typename T> void readValue(T& value, const char* method);
    template <typename T> void writeValue(T value, const char* method);
    void copyEmbedded(QFileDevice* target, qint64 length);
    qint64 copyInKernel(QFileDevice& target, qint64 length, bool& writeFailed);
    qint64 copyOutInKernel(QFile& input, qint64 length);
    void startWriteback();
    qint64 storeSize() const;

    QString m_filename;
    QString m_keyData;
    QByteArray m_keyBytes;
    bool m_keyOn = false;
    qint32 m_dataSize = 0;
    bool m_displayProgress = false;
    bool m_ownerOnly = false;
    QPointer<QObject> m_progressBar;
    QString m_workingFolder;
    int m_fileNumber = 0;
    qint64 m_progressTotal = 0;
    qint64 m_progressCount = 0;
    bool m_lastReadPastEnd = false;
    // The length of the file being read, taken once when ReadFile opens it; -1 otherwise.
    qint64 m_readSize = -1;
    // How far the store being written was handed to the disk (startWriteback).
    qint64 m_writtenBack = 0;
    std::unique_ptr<QFileDevice> m_device;
    std::unique_ptr<cvSupp::Cryptor> m_cryptor;
    QByteArray m_buffer;
};

} // namespace cvFile
