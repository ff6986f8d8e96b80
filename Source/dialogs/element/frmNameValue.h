#pragma once

#include "core/HelpTopics.h"

#include <QDialog>
#include <QString>
#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace TamselDialogs {

class NameValueTarget;

// The small dialog that asks for a name and, in most uses, a value. The caller sets the caption,
// the mode (SetTag, "0" to "13"), the target the entry is written to, optionally HideValueUI, the
// value label, the name limit and presets, and shows it modally. OK checks the name for the
// mode, refuses a duplicate where the mode asks for it and writes the entry to the target; in
// the bookmark mode ("8") it puts a named anchor around the selected text of the current page.
//
// Modes: 0/1 add/modify a merge variable, 2/3 a list-box choice, 4/5 an HTTP-EQUIV meta tag,
// 6/7 a user meta tag, 8 a bookmark, 9 an AutoForm (name "|" description), 10 a server folder
// name, 11/12 an applet parameter, 13 an e-mail address.
class frmNameValue : public QDialog {
    Q_OBJECT
public:
    explicit frmNameValue(QWidget* parent = nullptr);
    ~frmNameValue() override;

    QString Tag() const { return m_tag; }
    void SetTag(const QString& mode);
    // Where OK writes; the dialog keeps it.
    void SetTarget(std::unique_ptr<NameValueTarget> target);
    // The name-only layout: the value row is hidden.
    void HideValueUI();

    // The publishing wizard's server folder or file name: caption and the name the box starts
    // with in, the name as typed out, "" when cancelled.
    static QString AskFolderName(QWidget* owner, const QString& caption, const QString& name = QString());

    void cmdOK_Click(int index);

    QLabel* lblName = nullptr;
    QLineEdit* txtName = nullptr;
    QLabel* lblValue = nullptr;
    QLineEdit* txtValue = nullptr;
    std::array<QPushButton*, 2> cmdOK{};

    static constexpr qint16 HelpContextID = TamselCore::HelpTopic::NameValue;
    // The help topic F1 opens: the bookmark's in the bookmark mode, else the dialog's.
    qint16 HelpTopic() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int mode() const;
    bool needsValue() const;
    void txtName_Change();
    bool isDuplicate(const QString& name) const;
    void refuseDuplicate();
    bool writeEntry(const QString& name);
    void insertBookmark(const QString& name);

    QString m_tag;
    std::unique_ptr<NameValueTarget> m_target;
};

} // namespace TamselDialogs
