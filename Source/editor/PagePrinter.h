#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace Platform::Html {
class HtmlEditor;
}

namespace TamselEditor {

// Prints an editor's page as the engine lays it out, each printed page with a header (the
// window's caption on the left, "Page n of N" on the right) and a footer (the project's name on
// the left, the date on the right). Only this job carries the texts: no setting of the engine
// or of the system is changed for them.
class PagePrinter {
public:
    PagePrinter(QString caption, QString projectName, QString date);

    // Prints the page on the printer, as far as the printer's page range allows. Raises a
    // Platform::ComError, with the reason, when the page cannot be laid out or the printer
    // cannot print.
    void Print(Platform::Html::HtmlEditor& editor, QPrinter& printer) const;

private:
    QString m_caption;
    QString m_projectName;
    QString m_date;
};

// Prints the page of the active editor window: the print dialog first, then the page with the
// window's caption, the project's name and today's date. Does nothing, and asks nothing, while
// no page is current. Failures are logged as "AppMain.IEPrint"; nothing is shown.
void IEPrint(QWidget* parent);

} // namespace TamselEditor
