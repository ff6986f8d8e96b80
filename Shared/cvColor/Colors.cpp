#include "Colors.h"

#include "Platform/ComError.h"
#include "Platform/Err.h"
#include "Platform/ErrorNumbers.h"

namespace cvColor {

namespace EN = Platform::ErrorNumbers;
using cvFile::File;
using Platform::ComError;
using Platform::Err;

namespace {

constexpr quint8 kEndMark = 255;
constexpr qint32 kMaxEntries = 32767;

void recordCurrentException(const char* procedure) {
    const QString source = QStringLiteral("Colors.") + QLatin1String(procedure);
    try {
        throw;
    } catch (const ComError& e) {
        e.record();
    } catch (const std::bad_alloc&) {
        Err::Set(EN::OutOfMemory, source, QStringLiteral("Out of memory"));
    } catch (const std::exception& e) {
        Err::Set(EN::E_FAIL, source, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Err::Set(EN::E_FAIL, source, QStringLiteral("Unexpected error"));
    }
}

} // namespace

Colors::Colors() = default;
Colors::~Colors() = default;

Colors::ColorPtr Colors::Add(const QString& szKey) {
    return m_entries.Add(std::make_shared<Color>(), szKey);
}

void Colors::Clear() {
    m_entries.RemoveAll();
    m_name.clear();
    m_description.clear();
    m_style = cvHex;
}

qint32 Colors::Save(const QString& szFileName) {
    Err::Clear();
    try {
        if (!m_file)
            m_file = std::make_unique<File>();
        m_file->setFilename(szFileName);
        m_file->WriteFile(*this);
    } catch (...) {
        recordCurrentException("Save");
    }
    const qint32 result = Err::Number();
    m_file.reset();
    return result;
}

qint32 Colors::Load(const QString& szFileName) {
    Clear();
    if (!m_file)
        m_file = std::make_unique<File>();
    m_file->setFilename(szFileName);
    // ReadFile never raises: it records any failure of the read, ours included.
    m_file->ReadFile(*this);
    return Err::Number();
}

void Colors::WriteFileData(File& objFile) {
    if (Count() > kMaxEntries)
        throw ComError(EN::Overflow, QStringLiteral("Colors.WriteFileData"), QStringLiteral("Overflow"));
    objFile.WriteStr(FileHeader);
    objFile.WriteStr(m_name);
    objFile.WriteStr(m_description);
    objFile.WriteLong(m_style);
    objFile.WriteInt(static_cast<qint16>(Count()));
    for (const ColorPtr& entry : m_entries)
        entry->WriteFileData(objFile);
    objFile.WriteByte(kEndMark);
}

void Colors::ReadFileData(File& objFile) {
    QString header;
    objFile.ReadStr(header);
    if (Err::Number() != 0)
        return; // a file too short for its header keeps the read's own error
    if (header != FileHeader)
        throw ComError(WrongHeader, QStringLiteral("Colors.ReadFileData"),
                       QStringLiteral("The file is not a color palette."));
    objFile.ReadStr(m_name);
    objFile.ReadStr(m_description);
    objFile.ReadLong(m_style);
    qint16 count = 0;
    objFile.ReadInt(count);
    // Each read clears the error record and sets it on failure, so it tells whether the
    // last entry (or the count) could be read; an entry cut short is kept as far as it got.
    for (int position = 1; position <= count; ++position) {
        if (Err::Number() != 0)
            break;
        auto entry = std::make_shared<Color>();
        entry->ReadFileData(objFile);
        m_entries.Add(entry);
    }
}

} // namespace cvColor
