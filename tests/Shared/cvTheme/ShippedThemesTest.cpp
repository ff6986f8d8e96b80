// The themes that ship in data/themes load, and everything they name is there.
#include "ThemeTestSupport.h"

#include "FunctionLibrary/IniFunctions.h"
#include "cvTheme/CColorObject.h"
#include "cvTheme/CGraphObject.h"
#include "cvTheme/CTheme.h"
#include "cvTheme/CThemeBaseObject.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

using cvTheme::CGraphObject;
using cvTheme::CTheme;

namespace {

// Loads the bundle of each shipped theme into a work folder and checks that the names it holds
// lead to existing files. The parameter's name gives the folder, the bundle file and the expected
// title, and its flag says whether the body must have a background image. One theme object is used
// throughout the test, so the indexes and the include path set by one step stay in force for the
// next.
struct Shipped {
    const char* name;
    bool backgroundImage;
};

class ShippedThemeTest : public TamselTest::EnvironmentTest, public ::testing::WithParamInterface<Shipped> {
protected:
    // The members are initialised in this order and build on each other. GoogleTest sets the
    // parameter before it constructs the fixture, so GetParam works here; env must likewise be
    // ready once the base class is constructed, before SetUp runs.
    QString name = QLatin1String(GetParam().name);
    QString folder = TamselTest::dataDir() + QStringLiteral("/themes/") + name;
    QString bundle = folder + QLatin1Char('/') + name + QStringLiteral(".elm");
    QString work = env->root() + QStringLiteral("/work");
};

TEST_P(ShippedThemeTest, LoadsAndNamesOnlyFilesItWrote) {
    EXPECT_EQ(FunctionLibrary::ReadINIValue(QStringLiteral("info"), QStringLiteral("title"), QString(),
                                            folder + QLatin1Char('/') + name + QStringLiteral(".inf")),
              name);
    EXPECT_LT(QFileInfo(bundle).size(), 100 * 1024);

    auto theme = ThemeTesting::themeIn(work);
    // ASSERT ends the test on a failed load, since the entries, graphics and colours below all
    // come from the loaded theme.
    ASSERT_EQ(theme->Load(bundle), 0);
    QSet<QString> sheets;
    for (const cvTheme::BundleEntry& entry : theme->BundleEntries()) {
        EXPECT_EQ(entry.Name, entry.Name.toLower());
        // Style sheets are collected by name and not looked for on disk, while the other entries
        // must be files in work. The collected set is compared whole, so a missing sheet and an
        // extra one both fail.
        if (entry.Name.endsWith(QStringLiteral(".css")))
            sheets.insert(entry.Name);
        else
            EXPECT_TRUE(QFileInfo(work + QLatin1Char('/') + entry.Name).isFile()) << entry.Name.toStdString();
    }
    EXPECT_EQ(sheets, (QSet<QString>{QStringLiteral("theme.css"), QStringLiteral("color0.css"),
                                     QStringLiteral("color1.css"), QStringLiteral("graph0.css"),
                                     QStringLiteral("graph1.css")}));

    // Every image of the base graphics style, in both sets, names a file of the bundle; the
    // active set's images are others.
    QList<QStringList> images(2);
    for (qint16 set = 0; set < 2; ++set) {
        theme->setGraphIndex(set);
        const auto base = theme->Graph(QStringLiteral("base"));
        // The cast relies on the image properties being numbered 0 to ImageCount - 1.
        for (int p = 0; p < CGraphObject::ImageCount; ++p) {
            const QString image = base->Value(static_cast<CGraphObject::Property>(p));
            EXPECT_FALSE(image.isEmpty()) << "set " << set << " image " << p;
            EXPECT_TRUE(QFileInfo(work + QLatin1Char('/') + image).isFile()) << image.toStdString();
            images[set] << image;
        }
        for (const char* slot : {"bannertxt", "horiz-navtxt", "vert-navtxt", "navtxthome", "navtxtnext",
                                 "navtxtprev", "navtxtup"}) {
            const auto text = theme->Graph(QLatin1String(slot));
            EXPECT_FALSE(text->FontFamily().isEmpty()) << slot;
            EXPECT_FALSE(text->Color().isEmpty()) << slot;
        }
    }
    for (const QString& image : images[1])
        EXPECT_FALSE(images[0].contains(image)) << image.toStdString();

    const QString background = theme->Base(QStringLiteral("body"))->BackgroundImage();
    // This checks both directions: Slate must have no image, just as Harbour and Orchard must have
    // one.
    EXPECT_EQ(!background.isEmpty(), GetParam().backgroundImage);
    if (!background.isEmpty()) {
        EXPECT_TRUE(QFileInfo(work + QLatin1Char('/') + background).isFile()) << background.toStdString();
    }
    // From here on the image is read with its folder in front. The image checks above join work
    // and the bare name themselves, so they have to run before this switch.
    theme->setIncludePath(true);
    if (GetParam().backgroundImage) {
        EXPECT_EQ(theme->Base(QStringLiteral("body"))->BackgroundImage(),
                  work + QLatin1Char('/') + background);
    }

    // Fonts and colours of the base styles; every colour element in both sets, the vivid ones
    // different.
    for (const char* style : {"base", "topbarfont", "body", "h1", "h2", "h3", "h4", "h5", "h6"}) {
        EXPECT_FALSE(theme->Base(QLatin1String(style))->FontFamily().isEmpty()) << style;
        EXPECT_FALSE(theme->Base(QLatin1String(style))->Color().isEmpty()) << style;
    }
    // Set 0 holds the normal colours and set 1 the vivid ones. The loop leaves set 1 selected,
    // hence the reset before the last two checks.
    for (const char* element :
         {"link", "visited", "active", "body", "table", "h1", "h2", "h3", "h4", "h5", "h6"}) {
        theme->setColorIndex(0);
        const QString normal = theme->Color(QLatin1String(element))->Color();
        theme->setColorIndex(1);
        const QString vivid = theme->Color(QLatin1String(element))->Color();
        EXPECT_FALSE(normal.isEmpty()) << element;
        EXPECT_FALSE(vivid.isEmpty()) << element;
        EXPECT_NE(normal, vivid) << element;
    }
    theme->setColorIndex(0);
    EXPECT_FALSE(theme->Color(QStringLiteral("body"))->BackgroundColor().isEmpty());
    EXPECT_FALSE(theme->Color(QStringLiteral("table"))->TableBorderColorDark().isEmpty());
}

// The name becomes part of the test's name as well as of the paths, so it must consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Themes, ShippedThemeTest,
                         ::testing::Values(Shipped{"Harbour", true}, Shipped{"Orchard", true},
                                           Shipped{"Slate", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
