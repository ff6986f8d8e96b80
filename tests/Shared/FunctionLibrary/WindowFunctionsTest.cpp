#include "FunctionLibrary/WindowFunctions.h"
#include "Platform/ComError.h"
#include "support/TestResponder.h"

#include <QApplication>
#include <QProgressBar>
#include <QStatusBar>
#include <QWidget>
#include <gtest/gtest.h>

using namespace FunctionLibrary;

TEST(WindowFunctionsTest, TopmostKeepsTheWindowWhereItIs) {
    QWidget window;
    window.setGeometry(100, 120, 300, 200);
    window.show();
    const QRect before = window.geometry();

    EXPECT_NE(SetWindowTopmost(&window, true), 0);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), before);

    EXPECT_NE(SetWindowTopmost(&window, false), 0);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.isVisible());

    QWidget hidden;
    SetWindowTopmost(&hidden, true);
    EXPECT_FALSE(hidden.isVisible());
    EXPECT_EQ(SetWindowTopmost(nullptr, true), 0);
}

TEST(WindowFunctionsTest, EmbedWindowMovesAChildIntoAContainer) {
    QWidget main;
    QStatusBar status(&main);
    QWidget properties(&main);
    auto* progress = new QProgressBar(&status); // owned by the status bar, then by properties
    main.show();

    EmbedWindow(progress, &properties, 0, 36);
    EXPECT_EQ(progress->parentWidget(), &properties);
    EXPECT_EQ(progress->pos(), QPoint(0, 36 * properties.logicalDpiY() / 1440));
    EXPECT_TRUE(progress->isVisible());
    EXPECT_THROW(EmbedWindow(nullptr, &properties, 0, 0), Platform::ComError);
}

TEST(WindowFunctionsTest, MetricsAndTheForegroundWindow) {
    EXPECT_GT(GetSystemMetric(SM_CXVSCROLL), 0);
    EXPECT_EQ(GetSystemMetric(SM_CXVSCROLL), GetSystemMetric(SM_CYHSCROLL));
    EXPECT_GT(GetSystemMetric(SM_CXSCREEN), 0);
    EXPECT_EQ(GetSystemMetric(9999), 0);

    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(GetForegroundWindowHandle(), &window);
    EXPECT_EQ(PassAddress(1234), 1234);
}
