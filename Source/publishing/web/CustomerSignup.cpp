/*
 * Turns the customer fields named by the loaded provider profile into the query text of a request.
 * GetCustomerSignupInfo splits the field list, grows a frmCustomer to one box per name, runs it
 * modal and passes the names and typed values to BuildSignupParameters. The result starts empty
 * and is set only in the last step, so an early return yields "".
 */
#include "CustomerSignup.h"

#include "CHttpRequest.h"
#include "cvWHP/WHP.h"
#include "frmCustomer.h"
#include "project/ErrorTrap.h"
#include "project/MainWindowHost.h"
#include "project/ProgramObjects.h"

#include <QLabel>
#include <QLineEdit>

namespace TamselPublishing::Web {

using TamselProject::mainWindowHost;
using TamselProject::TheWHP;

QString BuildSignupParameters(const QList<std::pair<QString, QString>>& fields, const QString& profileGuid) {
    QStringList pairs;
    for (const auto& [name, value] : fields)
        pairs << CHttpRequest::EncodeQueryValue(name) + QLatin1Char('=') +
                     CHttpRequest::EncodeQueryValue(value);
    // The extension is escaped together with the GUID. One field "email" holding "a&b" and the
    // GUID "G" give "email=a%26b&whp=G.cwh".
    pairs << QStringLiteral("whp=") + CHttpRequest::EncodeQueryValue(profileGuid + QStringLiteral(".cwh"));
    return pairs.join(QLatin1Char('&'));
}

QString GetCustomerSignupInfo(const QString& caption, const QString& heading, QWidget* owner) {
    QString result;
    TamselProject::trapErrors(QStringLiteral("GetCustomerSignupInfo.GetCustomerSignupInfo"), [&] {
        const cvWHP::WHP& whp = TheWHP();
        QStringList names = whp.CustomerIDFields().split(QLatin1Char('|'));
        // Doubled or trailing bars leave empty names: "email||phone|" splits into four parts, of
        // which two stay.
        names.removeAll(QString());
        if (names.isEmpty())
            return;
        QWidget* parent = owner && owner->isVisible() ? owner : mainWindowHost().MainWindow();
        frmCustomer form(parent);
        if (!caption.isEmpty())
            form.setWindowTitle(caption);
        if (!heading.isEmpty())
            form.lblHeading->setText(heading);
        for (int i = 0; i < names.size(); ++i) {
            // The form is built with element 0 in place, so three names need only two calls of
            // AddField.
            if (i > 0)
                form.AddField();
            form.SetField(i, names[i]);
        }
        form.FitToFields();
        form.exec();
        if (form.Tag != QLatin1String("0"))
            return;
        QList<std::pair<QString, QString>> fields;
        // SetField left the profile's own field name in the box's "Tag" property; the request
        // needs that name, not the label on screen.
        for (const QLineEdit* box : form.txtField)
            fields.append({box->property("Tag").toString(), box->text()});
        result = BuildSignupParameters(fields, whp.Guid());
    });
    return result;
}

} // namespace TamselPublishing::Web
