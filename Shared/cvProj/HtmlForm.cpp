/*
 * Saves and loads one form's settings together with its fields: the fixed values first, then a
 * 16-bit count, then that many field records. The field list is made on first request, and both
 * record methods reach it through Fields(), so neither meets a null pointer.
 */
#include "HtmlForm.h"

#include "Fields.h"
#include "ProjectErrors.h"
#include "RecordReader.h"
#include "cvFile/File.h"

using cvFile::File;

namespace cvProj {

HtmlForm::HtmlForm() = default;
HtmlForm::~HtmlForm() = default;

std::shared_ptr<Fields> HtmlForm::Fields() {
    if (!m_fields)
        m_fields = std::make_shared<cvProj::Fields>();
    return m_fields;
}

void HtmlForm::setAction(qint32 value) {
    m_action = ProjectErrors::toInt16(value, QStringLiteral("cvProj.HtmlForm.Action"));
}

void HtmlForm::WriteRecord(File& file) {
    file.WriteStr(m_name);
    file.WriteInt(m_action);
    file.WriteStr(m_databaseName);
    file.WriteStr(m_completedMessage);
    file.WriteStr(m_incompleteMessage);
    file.WriteBoolean(m_datestamp);
    file.WriteBoolean(m_echoData);
    file.WriteBoolean(m_queryRecords);
    file.WriteBoolean(m_addRecords);
    file.WriteBoolean(m_editRecords);
    file.WriteBoolean(m_deleteRecords);
    const auto fields = Fields();
    // More than 32767 fields raise the overflow error here, after the form's own values have
    // already gone to the file.
    file.WriteInt(ProjectErrors::toInt16(fields->Count(), QStringLiteral("cvProj.HtmlForm.WriteRecord")));
    for (const auto& field : *fields)
        field->WriteRecord(file);
}

void HtmlForm::ReadRecord(RecordReader& in) {
    m_name = in.Str("Name");
    m_action = in.Int("Action");
    m_databaseName = in.Str("DatabaseName");
    m_completedMessage = in.Str("CompletedMessage");
    m_incompleteMessage = in.Str("IncompleteMessage");
    m_datestamp = in.Boolean("Datestamp");
    m_echoData = in.Boolean("EchoData");
    m_queryRecords = in.Boolean("QueryRecords");
    m_addRecords = in.Boolean("AddRecords");
    m_editRecords = in.Boolean("EditRecords");
    m_deleteRecords = in.Boolean("DeleteRecords");
    const int count = in.Count("field count", Field::MinRecordBytes);
    const auto fields = Fields();
    for (int i = 1; i <= count; ++i) {
        RecordReader::Place place(in, QStringLiteral("field %1").arg(i));
        // Add appends, so reading a record with 3 fields into a form that already has 2 leaves 5.
        // No key is stored in the record; each field gets the list's next made-up key.
        fields->Add()->ReadRecord(in);
    }
}

} // namespace cvProj
