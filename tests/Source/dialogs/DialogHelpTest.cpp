// What F1 on a tab of a dialog opens, read against the tab: the help page names every field the tab
// shows, and tells the user to type only into boxes that take typing.
#include "ElementDialogFixture.h"

#include "core/HelpIndex.h"
#include "dialogs/element/frmElementTable.h"
#include "dialogs/media/frmElementImage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <vector>

namespace {

// A caption as the help names it: without its access key, a colon or dots at its end.
QString plain(QString caption) {
    caption.remove(QLatin1Char('&'));
    while (caption.endsWith(QLatin1Char(':')) || caption.endsWith(QLatin1Char('.')))
        caption.chop(1);
    return caption.trimmed();
}

// The captions the user reads beside the fields of the dialog as it shows now: the labels of
// boxes, check and option boxes, frames and buttons (OK, Cancel and Help aside).
QStringList fieldNames(QWidget& dialog) {
    QStringList names;
    const auto add = [&](QWidget* widget, const QString& caption) {
        if (widget->isVisibleTo(&dialog) && !plain(caption).isEmpty() && !names.contains(plain(caption)))
            names << plain(caption);
    };
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->buddy())
            add(label, label->text());
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        const QString caption = plain(button->text());
        if (qobject_cast<QTabBar*>(button->parent()) || caption == QLatin1String("OK") ||
            caption == QLatin1String("Cancel") || caption == QLatin1String("Help"))
            continue;
        if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button) ||
            qobject_cast<QPushButton*>(button))
            add(button, caption);
    }
    for (QGroupBox* frame : dialog.findChildren<QGroupBox*>())
        add(frame, frame->title());
    return names;
}

// The labels of the read-only boxes the dialog shows now.
QStringList readOnlyBoxes(QWidget& dialog) {
    QStringList names;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        const auto* box = qobject_cast<QLineEdit*>(label->buddy());
        if (box && box->isReadOnly() && box->isVisibleTo(&dialog))
            names << plain(label->text());
    }
    return names;
}

QString helpPage(qint16 topic) {
    return QString::fromUtf8(
        TamselTest::readFile(TamselTest::dataDir() + QStringLiteral("/help/%1.htm").arg(topic)));
}

// What the page says about the field it names in a term of its list, "" when it has no such term.
QString definitionOf(const QString& html, const QString& field) {
    static const QRegularExpression term(QStringLiteral("<dt>(.*?)</dt>\\s*<dd>(.*?)</dd>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    for (auto it = term.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (TamselCore::HelpIndex::TextOf(match.captured(1)).contains(field, Qt::CaseInsensitive))
            return TamselCore::HelpIndex::TextOf(match.captured(2));
    }
    return QString();
}

class DialogHelpTest : public ElementDialogTesting::ElementDialogTest {};

TEST_F(DialogHelpTest, EachTabsHelpNamesItsFieldsAndTypingOnlyWhereItWorks) {
    openHome("<html><head><title>Home</title></head><body><p id=p>text</p></body></html>");
    TamselEditor::SetDialogMode(1);
    const auto noColor = [](const QString&, QString&, QString&) {};
    const struct {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
        QList<int> tabs;
    } dialogs[] = {
        {"image", [] { return std::make_unique<TamselDialogs::frmElementImage>(); }, {0}},
        {"table", [&] { return std::make_unique<TamselDialogs::frmElementTable>(noColor); }, {0, 1}},
    };
    const QRegularExpression typing(QStringLiteral("\\btype\\b"), QRegularExpression::CaseInsensitiveOption);
    for (const auto& d : dialogs) {
        std::unique_ptr<QDialog> dialog = d.make();
        dialog->show();
        ASSERT_TRUE(TamselTest::makeActiveWindow(dialog.get())) << d.name;
        auto* tabs = dialog->findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr) << d.name;
        for (const int tab : d.tabs) {
            SCOPED_TRACE(testing::Message() << d.name << ", tab " << tabs->tabText(tab).toStdString());
            QTabBar* bar = tabs->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
            ASSERT_EQ(tabs->currentIndex(), tab);
            recording().help.clear();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get(),
                            Qt::Key_F1);
            ASSERT_EQ(recording().help.size(), 1);
            const QString html = helpPage(recording().help.first());
            const QString text = TamselCore::HelpIndex::TextOf(html);
            for (const QString& field : fieldNames(*dialog))
                EXPECT_TRUE(text.contains(field, Qt::CaseInsensitive))
                    << "page " << recording().help.first() << " does not name " << field.toStdString();
            for (const QString& field : readOnlyBoxes(*dialog)) {
                const QString said = definitionOf(html, field);
                EXPECT_FALSE(said.isEmpty()) << field.toStdString();
                EXPECT_FALSE(typing.match(said).hasMatch())
                    << field.toStdString() << " takes no typing, but the help says: " << said.toStdString();
            }
        }
        dialog->close();
    }
}

} // namespace
