#pragma once

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QListWidget;
class QTreeWidget;

namespace TamselDialogs {

// One entry the name and value dialog writes: the name and value, the small icon (an index into
// the caller's images; none keeps the entry's own) and the check mark (none keeps it).
struct NameValueEntry {
    QString name;
    QString value;
    std::optional<int> icon;
    std::optional<bool> checked;
};

// Where the name and value dialog writes what the user entered: the caller's list or text slot.
class NameValueTarget {
public:
    virtual ~NameValueTarget();
    // The texts of every entry, for the duplicate check.
    virtual QStringList EntryNames() const { return {}; }
    // The position of the selected entry, -1 when none is selected.
    virtual int SelectedIndex() const { return -1; }
    // Adds an entry and selects it.
    virtual void AddEntry(const NameValueEntry& entry) = 0;
    // Changes the selected entry (nothing when none is selected).
    virtual void ChangeSelected(const NameValueEntry& entry) = 0;
    // The result text of dialogs that hand back one text.
    virtual void SetResult(const QString& /*text*/) {}
    // Tells the caller whether OK ("") or Cancel ("Cancelled") closed the dialog.
    virtual void SetMark(const QString& /*mark*/) {}
};

// A list view: column 0 holds the name, column 1 the value; icons come from the caller's images
// (the index is also kept in the item's user data), check marks in column 0. The mark goes into
// the list's "Tag" property.
class ListViewTarget : public NameValueTarget {
public:
    explicit ListViewTarget(QTreeWidget* list, QList<QIcon> images = {});
    QStringList EntryNames() const override;
    int SelectedIndex() const override;
    void AddEntry(const NameValueEntry& entry) override;
    void ChangeSelected(const NameValueEntry& entry) override;
    void SetMark(const QString& mark) override;

    // The item data role that holds an entry's icon index.
    static constexpr int IconRole = Qt::UserRole + 1;

private:
    QPointer<QTreeWidget> m_list;
    QList<QIcon> m_images;
};

// A list box: one line per entry, the name.
class ListBoxTarget : public NameValueTarget {
public:
    explicit ListBoxTarget(QListWidget* list);
    QStringList EntryNames() const override;
    int SelectedIndex() const override;
    void AddEntry(const NameValueEntry& entry) override;
    void ChangeSelected(const NameValueEntry& entry) override;

private:
    QPointer<QListWidget> m_list;
};

// A text slot: the result text goes to the setter.
class TextSlotTarget : public NameValueTarget {
public:
    explicit TextSlotTarget(std::function<void(const QString&)> setter);
    void AddEntry(const NameValueEntry&) override {}
    void ChangeSelected(const NameValueEntry&) override {}
    void SetResult(const QString& text) override;

private:
    std::function<void(const QString&)> m_setter;
};

} // namespace TamselDialogs
