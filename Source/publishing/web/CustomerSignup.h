#pragma once

#include <QList>
#include <QString>
#include <utility>

class QWidget;

namespace TamselPublishing::Web {

// The sign-up parameters of a request: each field's name, "=" and its value, joined by "&",
// then "&whp=" and the profile's file name ("<GUID>.cwh"). Names and values are escaped
// whole, so that "&", "=", "+" and "%" in them arrive as typed.
QString BuildSignupParameters(const QList<std::pair<QString, QString>>& fields, const QString& profileGuid);

// Asks for the loaded profile's sign-up fields (its CustomerIDFields, separated by "|") in
// frmCustomer, shown modal over owner when it is visible, else over the main window. Returns
// the sign-up parameters, or "" when the profile names no field or the user cancels. An empty
// caption or heading keeps the dialog's own.
QString GetCustomerSignupInfo(const QString& caption, const QString& heading, QWidget* owner);

} // namespace TamselPublishing::Web
