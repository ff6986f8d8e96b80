#pragma once

#include "Overflow.h"
#include "cvFile/File.h"

#include <QString>
#include <limits>

namespace cvWHP {

// Writes the fields of profile records through the file store. Every failure raises and ends
// the whole write.
class ProfileWriter {
public:
    explicit ProfileWriter(cvFile::File& file) : m_file(file) {}

    cvFile::File& file() { return m_file; }

    void text(const QString& value) { m_file.WriteStr(value); }
    void flag(bool value) { m_file.WriteBoolean(value); }
    void byte(quint8 value) { m_file.WriteByte(value); }
    void int16(qint16 value) { m_file.WriteInt(value); }
    void int32(qint32 value) { m_file.WriteLong(value); }
    void single(float value) { m_file.WriteSingle(value); }
    void real(double value) { m_file.WriteDouble(value); }

    // A list: its count as a 16-bit number (more than 32767 items raise the overflow error),
    // then each item's record in list order.
    template <typename List> void list(const QString& /*itemName*/, List& items) {
        if (items.Count() > std::numeric_limits<qint16>::max())
            raiseOverflow();
        int16(static_cast<qint16>(items.Count()));
        for (const auto& item : items)
            item->WriteFileData(*this);
    }

private:
    cvFile::File& m_file;
};

} // namespace cvWHP
