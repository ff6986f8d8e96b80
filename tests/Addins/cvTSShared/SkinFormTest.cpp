// The skinned face under real mouse events: objects, handlers and their scripts.
#include "cvTSShared/SkinForm.h"
#include "cvTSShared/SkinObject.h"
#include "support/TestEnvironment.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using cvTSShared::SkinForm;
using cvTSShared::SkinObject;

namespace {

class SkinFormTest : public TamselTest::EnvironmentTest {
protected:
    void SetUp() override {
        QString problem;
        ASSERT_TRUE(skin.LoadSkin(QStringLiteral(TEST_SKIN_DIR), &problem)) << problem.toStdString();
        skin.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&skin, TamselTest::PatienceMs));
        insert = skin.child(QStringLiteral("insert"));
        ASSERT_NE(insert, nullptr) << "children are found without regard to case";
    }
    QPoint centreOf(const SkinObject* object) const { return object->rect().center(); }

    SkinForm skin;
    SkinObject* insert = nullptr;
};

TEST_F(SkinFormTest, ScriptsMorphMakeTransparentAndJumpToLabels) {
    EXPECT_EQ(insert->shownImage(), QStringLiteral("static.bmp"));
    insert->runScript(QStringLiteral("stop object; MorphToRect active.bmp 1 2 11 22 100;"));
    EXPECT_EQ(insert->shownImage(), QStringLiteral("active.bmp"));
    EXPECT_EQ(insert->shownRect(), QRect(1, 2, 10, 20));
    insert->runScript(QStringLiteral("transparency = 52;"));
    EXPECT_EQ(insert->transparency(), 52);
    insert->runScript(QStringLiteral("goto - OnEnable"));
    EXPECT_EQ(insert->shownImage(), QStringLiteral("static.bmp"));
    EXPECT_EQ(insert->transparency(), 0) << "a morph shows the new look opaque";
    insert->runScript(QStringLiteral("goto - OnDisable"));
    EXPECT_EQ(insert->transparency(), 70);

    // A handler that jumps to itself ends.
    const int index = insert->findHandler(QStringLiteral("OnEnable"));
    insert->setHandlerScript(index, QStringLiteral("transparency = 10; goto - OnEnable"));
    insert->runScript(QStringLiteral("goto - OnEnable"));
    EXPECT_EQ(insert->transparency(), 10);
}

TEST_F(SkinFormTest, MouseEventsRunTheObjectsHandlersAndAreReported) {
    QSignalSpy in(&skin, &SkinForm::MouseIn);
    QSignalSpy out(&skin, &SkinForm::MouseOut);
    QSignalSpy down(&skin, &SkinForm::LButtonDown);
    QSignalSpy clicks(&skin, &SkinForm::Click);

    QTest::mouseMove(skin.windowHandle(), centreOf(insert));
    ASSERT_EQ(in.size(), 1);
    EXPECT_EQ(in[0][0].value<SkinObject*>(), insert);
    EXPECT_EQ(insert->shownImage(), QStringLiteral("active.bmp"));
    QTest::mouseClick(&skin, Qt::LeftButton, {}, centreOf(insert));
    EXPECT_EQ(down.size(), 1);
    EXPECT_EQ(insert->transparency(), 52) << "the pressed look";
    EXPECT_EQ(clicks.size(), 1);
    QTest::mouseMove(skin.windowHandle(), QPoint(skin.width() - 2, skin.height() - 2));
    EXPECT_EQ(out.size(), 1);
    EXPECT_EQ(insert->shownImage(), QStringLiteral("static.bmp"));

    // A handler whose flag word is 0 does not run on its own event.
    for (const char* event : {"OnMouseIn", "OnLButtonDown"})
        insert->setHandlerFlags(insert->findHandler(QString::fromLatin1(event)), 0);
    QTest::mouseMove(skin.windowHandle(), centreOf(insert));
    EXPECT_EQ(in.size(), 2);
    EXPECT_EQ(insert->shownImage(), QStringLiteral("static.bmp"));
    QTest::mousePress(&skin, Qt::LeftButton, {}, centreOf(insert));
    EXPECT_EQ(insert->transparency(), 0);
    // Released on another object: no click.
    QTest::mouseRelease(&skin, Qt::LeftButton, {}, centreOf(skin.child(QStringLiteral("Close"))));
    EXPECT_EQ(clicks.size(), 1);
}

TEST_F(SkinFormTest, ABrokenDescriptionIsRefusedNamingTheLine) {
    const QString folder = env->path(QStringLiteral("skin"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* image : {"static.bmp", "active.bmp"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_SKIN_DIR "/") + QString::fromLatin1(image),
                                folder + QLatin1Char('/') + QString::fromLatin1(image)));
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"object A 1 2 3\n", "Line 1"},
        {"# fine\nobject A 1 2 x 4\n", "Line 2"},
        {"handler OnMouseIn 528 stop object;\n", "Line 1"},
        {"object A 1 2 3 4\nwidget B\n", "Line 2"},
    };
    for (const Case& c : cases) {
        TamselTest::writeFile(folder + QStringLiteral("/skin.txt"), c.text);
        SkinForm other;
        QString problem;
        EXPECT_FALSE(other.LoadSkin(folder, &problem)) << c.text;
        EXPECT_TRUE(problem.contains(QString::fromLatin1(c.problem))) << problem.toStdString();
    }
}

} // namespace
