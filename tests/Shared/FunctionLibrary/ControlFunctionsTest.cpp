/*
 * Checks helpers that work on Qt widgets: fitting a text to a control's width, enabling a control
 * with matching colours, choosing a list entry by its text and finding the checked radio button.
 * The effects are read back from the widgets, such as the Tag property, the tool tip, the palette
 * and the current index. Where nothing matches or is checked, the index is -1.
 */
#include "FunctionLibrary/ControlFunctions.h"
#include "Platform/ComError.h"
#include "support/TestResponder.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <gtest/gtest.h>

using namespace FunctionLibrary;

TEST(ControlFunctionsTest, FitTextShortensWithAnEllipsisAndKeepsTheFullText) {
    QWidget form;
    QLabel label(&form);
    label.resize(120, 20);
    const QString path = QStringLiteral("/home/user/Web Projects/Company site/Products/Summer/catalogue.htm");

    // DT_PATH_ELLIPSIS cuts in front of the file name so that it survives, while DT_END_ELLIPSIS
    // below cuts the tail and keeps the beginning.
    const QString shortPath = FitTextToControl(&form, &label, path, DT_PATH_ELLIPSIS);
    EXPECT_NE(shortPath, path);
    EXPECT_TRUE(shortPath.contains(QStringLiteral("..."))) << shortPath.toStdString();
    EXPECT_TRUE(shortPath.endsWith(QStringLiteral("/catalogue.htm"))) << shortPath.toStdString();
    // The text may use 97 percent of the width: 120 * 0.97 is 116.4, cut to 116 pixels.
    EXPECT_LE(label.fontMetrics().horizontalAdvance(shortPath), static_cast<int>(120 * 0.97));
    EXPECT_EQ(label.property("Tag").toString(), path);
    EXPECT_EQ(label.toolTip(), path);

    const QString shortEnd = FitTextToControl(&form, &label, path, DT_END_ELLIPSIS);
    EXPECT_TRUE(shortEnd.startsWith(QStringLiteral("/home")));
    EXPECT_TRUE(shortEnd.endsWith(QStringLiteral("...")));

    // Without an ellipsis flag the text comes back whole, even though it is too wide.
    EXPECT_EQ(FitTextToControl(&form, &label, path, 0), path);

    QLabel wide(&form);
    wide.resize(2000, 20);
    EXPECT_EQ(FitTextToControl(&form, &wide, QStringLiteral("/a/b.htm"), DT_PATH_ELLIPSIS),
              QStringLiteral("/a/b.htm"));
    EXPECT_EQ(wide.property("Tag").toString(), QStringLiteral("/a/b.htm"));
    // A text that fits needs no tool tip, but Tag is set all the same.
    EXPECT_EQ(wide.toolTip(), QString());

    EXPECT_EQ(FitTextToControl(&form, &wide, QString(), DT_PATH_ELLIPSIS), QString());
    // An empty text leaves the Tag of the earlier call in place.
    EXPECT_EQ(wide.property("Tag").toString(), QStringLiteral("/a/b.htm"));
    EXPECT_THROW(FitTextToControl(&form, nullptr, path, DT_PATH_ELLIPSIS), Platform::ComError);
}

TEST(ControlFunctionsTest, EnableControlGreysTextBoxes) {
    QLineEdit text;
    QPushButton button;
    const QPalette application = QApplication::palette();

    EnableControl(&text, false);
    EnableControl(&button, false);
    EXPECT_FALSE(text.isEnabled());
    EXPECT_FALSE(button.isEnabled());
    // A disabled text box takes the button colour as its background and gets the normal base
    // colour back when enabled.
    EXPECT_EQ(text.palette().color(QPalette::Disabled, QPalette::Base), application.color(QPalette::Button));

    EnableControl(&text, true);
    EXPECT_TRUE(text.isEnabled());
    EXPECT_EQ(text.palette().color(QPalette::Active, QPalette::Base), application.color(QPalette::Base));
    EXPECT_THROW(EnableControl(nullptr, true), Platform::ComError);
}

TEST(ControlFunctionsTest, SelectListItemByTextMatchesExactlyOrFallsBack) {
    QComboBox fonts;
    fonts.addItems({QStringLiteral("Arial"), QStringLiteral("Times New Roman"), QStringLiteral("Verdana")});
    struct Case {
        QString text;
        bool useFallback;
        qint16 fallback;
        int expected;
    };
    // Matching is case-sensitive: verdana clears the selection, or picks Arial when fallback 0 is
    // allowed. A fallback outside the three entries, 3 or -1, also ends at -1. A real match wins
    // over the fallback, so Arial gives 0 and not 2.
    const std::vector<Case> cases = {
        {QStringLiteral("Verdana"), false, 0, 2}, {QStringLiteral("verdana"), false, 0, -1},
        {QStringLiteral("verdana"), true, 0, 0},  {QStringLiteral("Courier"), true, 2, 2},
        {QStringLiteral("Courier"), true, 3, -1}, {QStringLiteral("Courier"), true, -1, -1},
        {QStringLiteral("Arial"), true, 2, 0},
    };
    for (const auto& c : cases) {
        // No case expects index 1, so a call that did nothing would be noticed.
        fonts.setCurrentIndex(1);
        SelectListItemByText(&fonts, c.text, c.useFallback, c.fallback);
        EXPECT_EQ(fonts.currentIndex(), c.expected) << c.text.toStdString() << " " << c.fallback;
    }

    QListWidget list;
    list.addItems({QStringLiteral("one"), QStringLiteral("two")});
    list.setCurrentRow(0);
    SelectListItemByText(&list, QStringLiteral("three"), false, 0);
    // QListWidget keeps the current row and the selection apart, so both have to be cleared.
    EXPECT_EQ(list.currentRow(), -1);
    EXPECT_TRUE(list.selectedItems().isEmpty());
    SelectListItemByText(&list, QStringLiteral("two"), false, 0);
    EXPECT_EQ(list.currentRow(), 1);

    QComboBox empty;
    // Even fallback 0 lies outside an empty list.
    SelectListItemByText(&empty, QStringLiteral("x"), true, 0);
    EXPECT_EQ(empty.currentIndex(), -1);
}

TEST(ControlFunctionsTest, SelectedOptionIndex) {
    QWidget frame;
    std::array<QRadioButton*, 3> options{new QRadioButton(&frame), new QRadioButton(&frame),
                                         new QRadioButton(&frame)};
    EXPECT_EQ(GetSelectedOptionIndex(options), -1);
    options[1]->setChecked(true);
    EXPECT_EQ(GetSelectedOptionIndex(options), 1);
    const QList<QRadioButton*> asList(options.begin(), options.end());
    EXPECT_EQ(GetSelectedOptionIndex(asList), 1);
    EXPECT_EQ(GetSelectedOptionIndex(QList<QAbstractButton*>{}), -1);
}
