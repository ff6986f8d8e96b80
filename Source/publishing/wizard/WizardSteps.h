#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

class QLabel;
class QTreeWidget;
class QWidget;

// What the publishing wizard's step files share: the texts of each step in either mode, the steps
// of the plain FTP wizard, and the controls the steps are built of.
namespace TamselPublishing::WizardSteps {

// A step's caption in the step bar, its tip, the heading over its page and its help topic.
struct StepText {
    const char* caption;
    const char* tip;
    const char* heading;
    qint32 help;
};

// The texts of a step in the wizard's mode: the plain FTP wizard speaks of an FTP server where
// the provider wizard speaks of a provider.
const StepText& stepText(bool ftp, int step);

// Steps of the plain FTP wizard, in their order.
constexpr std::array<int, 5> FtpSteps{0, 1, 3, 6, 7};
bool isFtpStep(int step);

QString latin1Text(const char* latin1);
// A list of rows with a header of columns, one row chosen at a time.
QTreeWidget* reportList(QWidget* parent, const QStringList& columns);
// The bold, wrapped heading over a step's page.
QLabel* heading(QWidget* parent);

} // namespace TamselPublishing::WizardSteps
