#pragma once

#include "dialogs/common/ElementDialog.h"

#include <array>

class QComboBox;
class QLineEdit;
class QTreeWidget;

namespace TamselDialogs {

class UpDown;

// "Java Applet Properties": an APPLET with its class file, code base, size, spacing, alignment,
// parameters and the text for browsers without Java. Inserting asks the user to attach the
// applet's classes to the page (the page properties dialog on its attachments) and then pastes
// the applet. Editing sets the attributes the dialog owns and rewrites the parameters and the
// content, keeping the element's other attributes.
class frmElementJava : public ElementDialog {
    Q_OBJECT
public:
    explicit frmElementJava(QWidget* parent = nullptr);

    // Fills the controls from an APPLET of the page: its attributes, its PARAMs into the list and
    // its other content into the message box.
    void FillFrom(const Platform::Html::ElementPtr& element);

    // The APPLET the controls describe; nothing for a source that names no class file.
    std::optional<QString> HTML() const;

    // Add (0), Modify (1) and Delete (2) of the parameter list.
    void cmdMeta_Click(int index);

    QLineEdit* txtSource;
    QLineEdit* txtBaseURL;
    QLineEdit* txtMessage;
    std::array<QLineEdit*, 2> txtSize{};
    std::array<UpDown*, 2> updSize{};
    std::array<QLineEdit*, 2> txtLayout{};
    std::array<UpDown*, 2> updLayout{};
    QComboBox* cboAlignment;
    QTreeWidget* lvwParameters;
    std::array<QPushButton*, 3> cmdMeta{};

protected:
    bool Commit() override;
    bool RewriteElement(const Platform::Html::ElementPtr& element) override;

private:
    // Whether the source names a class file; a source too short to hold a name is logged.
    bool sourceAccepted() const;
    QString parametersHTML() const;
};

} // namespace TamselDialogs
