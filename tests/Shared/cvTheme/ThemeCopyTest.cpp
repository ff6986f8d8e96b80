// A theme copied through a bag under "Theme": a separate object, equal at every depth except
// where the copy rules say otherwise.
#include "ThemeTestSupport.h"

#include "cvTheme/CColor.h"
#include "cvTheme/CColorObject.h"
#include "cvTheme/CGraph.h"
#include "cvTheme/CGraphObject.h"
#include "cvTheme/CTheme.h"
#include "cvTheme/CThemeBase.h"
#include "cvTheme/CThemeBaseObject.h"
#include "support/ErrorOf.h"
#include "support/TestEnvironment.h"

#include <functional>
#include <gtest/gtest.h>

using cvTheme::BagValue;
using cvTheme::CColor;
using cvTheme::CColorObject;
using cvTheme::CGraph;
using cvTheme::CGraphObject;
using cvTheme::CTheme;
using cvTheme::CThemeBase;
using cvTheme::CThemeBaseObject;
using cvTheme::PropertyBagX;
using ThemeTesting::BundleFile;
using ThemeTesting::themeContents;

namespace {

// The order matters: everyValue writes the first three as "a:link", "a:visited" and "a:active",
// and the position of each name becomes the green part of its colours.
const QStringList kColorNames = {QStringLiteral("link"), QStringLiteral("visited"), QStringLiteral("active"),
                                 QStringLiteral("body"), QStringLiteral("table"),   QStringLiteral("h1"),
                                 QStringLiteral("h2"),   QStringLiteral("h3"),      QStringLiteral("h4"),
                                 QStringLiteral("h5"),   QStringLiteral("h6")};
const QStringList kBaseNames = {QStringLiteral("base"), QStringLiteral("topbarfont"), QStringLiteral("body"),
                                QStringLiteral("h1"),   QStringLiteral("h2"),         QStringLiteral("h3"),
                                QStringLiteral("h4"),   QStringLiteral("h5"),         QStringLiteral("h6")};
// Positions in this list go into the image names, fonts and weights of everyValue, and its size
// tells the copy test where the graphics values begin.
const QStringList kGraphNames = {QStringLiteral("base"),        QStringLiteral("bannertxt"),
                                 QStringLiteral("horiznavtxt"), QStringLiteral("vertnavtxt"),
                                 QStringLiteral("navtxthome"),  QStringLiteral("navtxtnext"),
                                 QStringLiteral("navtxtprev"),  QStringLiteral("navtxtup")};

// The last line gets its CR LF too, because the join only puts pairs between lines and the sheet
// parsers cut at CR LF alone.
QByteArray crlf(const QStringList& lines) {
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

// The closing semicolon is part of the result, so callers put only the property name in front.
QString rgbFor(int a, int b, int c) {
    return QStringLiteral("rgb(%1, %2, %3);").arg(a).arg(b).arg(c);
}

// Style sheets that give every value of every object a value of its own, in both sets.
QList<BundleFile> everyValue() {
    // The result holds five files: a color and a graph sheet for set 0, the same two for set 1,
    // and one theme.css that has no second set.
    QList<BundleFile> files;
    for (int set = 0; set < 2; ++set) {
        QStringList colors;
        for (int i = 0; i < kColorNames.size(); ++i) {
            // The plus binds tighter than the stream operator, so the prefix and the name make one
            // line and the brace makes the next.
            colors << (i < 3 ? QStringLiteral("a:") : QString()) + kColorNames.at(i) << QStringLiteral("{");
            const char* properties[] = {"color", "background-color", "table-border-color-light",
                                        "table-border-color-dark"};
            // Set, name and property are the three parts of the colour, so no two values agree: in
            // set 1 the light table border of h1, the sixth name, is rgb(1, 5, 2). A value that
            // lands in the wrong place therefore shows where it came from.
            for (int p = 0; p < 4; ++p)
                colors << QStringLiteral("\t%1: ").arg(QLatin1String(properties[p])) + rgbFor(set, i, p);
            colors << QStringLiteral("}");
        }
        files.append({"color" + QByteArray::number(set) + ".css", crlf(colors)});

        QStringList graphs;
        for (int i = 0; i < kGraphNames.size(); ++i) {
            graphs << kGraphNames.at(i) << QStringLiteral("{");
            const char* images[] = {"nav-banner-image", "separator-image", "list-image-1", "list-image-2",
                                    "list-image-3"};
            // The property name is used twice, as the key and in the file name: name 3 in set 1
            // gets "nav-banner-image: url(nav-banner-image-3-1.png);".
            for (const char* image : images)
                graphs
                    << QStringLiteral("\t%1: url(%1-%2-%3.png);").arg(QLatin1String(image)).arg(i).arg(set);
            // Six kinds in three states make 18 button images for each name. The first name in set
            // 1 has "horiznormal01.png" for its first button.
            for (const char* kind : {"horiz", "vert", "home", "next", "prev", "up"})
                for (const char* state : {"normal", "hovered", "pushed"})
                    graphs << QStringLiteral("\tnavbutton-%1-%2: url(%1%2%3%4.png);")
                                  .arg(QLatin1String(kind), QLatin1String(state))
                                  .arg(i)
                                  .arg(set);
            // The weight carries both numbers: name 2 in set 1 gets 100 * 3 + 1 = 301.
            graphs << QStringLiteral("\tfont-family: Font %1 %2;").arg(i).arg(set)
                   << QStringLiteral("\tfont-weight: %1;").arg(100 * (i + 1) + set)
                   << QStringLiteral("\tcolor: ") + rgbFor(i, set, 9)
                   << QStringLiteral("\ttext-align: left%1;").arg(set)
                   << QStringLiteral("\tvertical-align: top%1%2;").arg(i).arg(set) << QStringLiteral("}");
        }
        files.append({"graph" + QByteArray::number(set) + ".css", crlf(graphs)});
    }
    // This body rule stands whole on one line, unlike the blocks below, where body comes again
    // with a background image of its own.
    QStringList base{QStringLiteral("body { background-image: url('sky.png'); }")};
    for (int i = 0; i < kBaseNames.size(); ++i) {
        base << kBaseNames.at(i) << QStringLiteral("{")
             << QStringLiteral("\ttop-bar-button: url(top%1.png);").arg(i)
             << QStringLiteral("\tversion: url(v%1);").arg(i)
             << QStringLiteral("\tnavbutton-background-color: url(nav%1);").arg(i)
             << QStringLiteral("\tbackground-image: url(bg%1.png);").arg(i)
             << QStringLiteral("\tfont-family: Base %1;").arg(i)
             << QStringLiteral("\tfont-weight: w%1;").arg(i) << QStringLiteral("\tcolor: ") + rgbFor(9, 9, i)
             << QStringLiteral("\ttext-align: a%1;").arg(i) << QStringLiteral("\tvertical-align: v%1;").arg(i)
             << QStringLiteral("}");
    }
    files.append({"theme.css", crlf(base)});
    return files;
}

// Every public value of the theme's style objects, read as the theme reads them now.
QStringList valuesOf(CTheme& theme) {
    // The order is fixed as colours, base styles, then graphics, with PropertyCount entries for
    // each graphics name. ACopyIsASeparateThemeEqualAtEveryDepth finds the graphics images by
    // counting back from the end, so anything added here must go before the graphics part.
    QStringList values;
    for (const QString& name : kColorNames) {
        const auto c = theme.Color(name);
        values << c->Color() << c->BackgroundColor() << c->TableBorderColorLight()
               << c->TableBorderColorDark();
    }
    for (const QString& name : kBaseNames) {
        const auto b = theme.Base(name);
        values << b->TopBarButton() << b->NavButtonBackgroundColor() << b->BackgroundImage()
               << b->FontFamily() << b->FontWeight() << b->Color() << b->TextAlign() << b->VerticalAlign();
    }
    // The properties are walked by number from 0, which puts the images, those below ImageCount,
    // at the front of each name's run.
    for (const QString& name : kGraphNames)
        for (int p = 0; p < CGraphObject::PropertyCount; ++p)
            values << theme.Graph(name)->Value(static_cast<CGraphObject::Property>(p));
    return values;
}

// Supplies a theme with as many fields as possible away from their starting values, so that a
// field lost in a copy makes a difference that can be seen. Files go below the root of the test
// environment.
class ThemeCopyTest : public TamselTest::EnvironmentTest {
protected:
    std::shared_ptr<CTheme> full() {
        // The folders and the theme's name and file are set before the bundle is loaded, so the
        // load already has its working folder.
        auto theme = ThemeTesting::themeIn(env->root() + QStringLiteral("/work"));
        theme->setThemesFolder(env->root() + QStringLiteral("/themes"));
        theme->setCurrentThemeName(QStringLiteral("Every Value"));
        theme->setCurrentThemeFile(QStringLiteral("/themes/Every/Every.elm"));
        EXPECT_EQ(
            theme->Load(ThemeTesting::writeBundle(env->root() + QStringLiteral("/every.elm"), everyValue())),
            0);
        // One counter runs through all the custom values, so each is different: the colours use c1
        // to c33, the base styles c34 to c51, and the graphics start at c52.
        int n = 0;
        for (const QString& name : kColorNames) {
            const auto c = theme->Color(name);
            c->setColor(QStringLiteral("c%1").arg(++n));
            c->setBackgroundColor(QStringLiteral("c%1").arg(++n));
            c->setTableBorderColorLight(QStringLiteral("c%1").arg(++n));
            // One custom colour in each style is left empty, so the copy also has to carry a
            // custom value that holds nothing.
            c->setTableBorderColorDark(QString());
        }
        for (const QString& name : kBaseNames) {
            const auto b = theme->Base(name);
            b->setFontFamily(QStringLiteral("c%1").arg(++n));
            b->setBackgroundImage(QStringLiteral("c%1.png").arg(++n));
        }
        // Only every third property gets a custom value. The others have none, so both kinds occur
        // side by side in each graphics style.
        for (const QString& name : kGraphNames)
            for (int p = 0; p < CGraphObject::PropertyCount; p += 3)
                theme->Graph(name)->setValue(static_cast<CGraphObject::Property>(p),
                                             QStringLiteral("c%1").arg(++n));
        // Both indexes start at 0 in a new theme, so with 1 a copy that dropped them would no
        // longer match.
        theme->setColorIndex(1);
        theme->setGraphIndex(1);
        // This goes through the theme to its styles, which is why the copied h3 colour still has
        // the switch on when the copied theme itself has it off.
        theme->setUseCustomSettings(true);
        theme->setIncludePath(true);
        theme->setUseBackgroundImage(true);
        return theme;
    }

    // Writes the theme into a new bag and reads it back without a default, which makes the bag
    // supply the new object. The result is null if what comes back is not a CTheme, so a test
    // should check it before use.
    static std::shared_ptr<CTheme> copyOf(const std::shared_ptr<CTheme>& theme) {
        PropertyBagX bag;
        bag.WriteProperty(QStringLiteral("Theme"), BagValue::Object(theme));
        return std::dynamic_pointer_cast<CTheme>(bag.ReadProperty(QStringLiteral("Theme")).object());
    }
};

TEST_F(ThemeCopyTest, ACopyIsASeparateThemeEqualAtEveryDepth) {
    const std::shared_ptr<CTheme> theme = full();
    const std::shared_ptr<CTheme> copy = copyOf(theme);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, theme);
    // This compares what the two themes store; the comparison of valuesOf further down covers what
    // they give back when read.
    EXPECT_EQ(themeContents(copy), themeContents(theme));

    // These compare pointers, not values: a copy that shared its styles with the source would pass
    // every comparison of contents, yet a change to one theme would then show in the other.
    for (const QString& name : kColorNames)
        EXPECT_NE(copy->Color(name), theme->Color(name)) << name.toStdString();
    for (const QString& name : kBaseNames)
        EXPECT_NE(copy->Base(name), theme->Base(name)) << name.toStdString();
    for (const QString& name : kGraphNames)
        EXPECT_NE(copy->Graph(name), theme->Graph(name)) << name.toStdString();

    EXPECT_EQ(copy->WorkingFolder(), theme->WorkingFolder());
    EXPECT_EQ(copy->ThemesFolder(), theme->ThemesFolder());
    EXPECT_EQ(copy->CurrentThemeName(), QStringLiteral("Every Value"));
    EXPECT_EQ(copy->CurrentThemeFile(), theme->CurrentThemeFile());
    EXPECT_TRUE(copy->IncludePath());
    EXPECT_TRUE(copy->UseBackgroundImage());
    EXPECT_EQ(copy->ColorIndex(), 1);
    EXPECT_EQ(copy->GraphIndex(), 1);

    // The copy reads as the theme does, but for the graphics styles, which come back without
    // their folder: their images are bare names.
    QStringList expected = valuesOf(*theme);
    // The slash belongs to the prefix, so that cutting it off leaves the bare file name without a
    // leading slash.
    const QString folder = theme->WorkingFolder() + QLatin1Char('/');
    // The graphics values are the last ones in the list, so their start is the total less one run
    // of PropertyCount for each graphics name.
    const qsizetype graphStart = expected.size() - kGraphNames.size() * CGraphObject::PropertyCount;
    // The remainder is the property's number within its own style. Numbers below ImageCount are
    // images and lose the folder; the text properties after them must match unchanged.
    for (qsizetype i = graphStart; i < expected.size(); ++i)
        if ((i - graphStart) % CGraphObject::PropertyCount < CGraphObject::ImageCount) {
            // Checked before the cut, since the removal goes by length alone and would take the
            // wrong characters from a value without the folder.
            EXPECT_TRUE(expected[i].startsWith(folder)) << expected[i].toStdString();
            expected[i].remove(0, folder.size());
        }
    EXPECT_EQ(valuesOf(*copy), expected);
    EXPECT_TRUE(copy->Base(QStringLiteral("body"))->BackgroundImage().startsWith(folder))
        << "base styles keep it";

    // The theme's own switches come from construction; its styles keep theirs.
    EXPECT_FALSE(copy->UseCustomSettings());
    EXPECT_TRUE(copy->Color(QStringLiteral("h3"))->UseCustomSettings());
    // From here on the source theme is changed, so these checks stay after the comparisons above.
    // The copied theme reports the switch as on again, while its h3 colour keeps the value that
    // was turned off.
    theme->setUseThemeSettings(false);
    EXPECT_TRUE(copyOf(theme)->UseThemeSettings());
    EXPECT_FALSE(copyOf(theme)->Color(QStringLiteral("h3"))->UseThemeSettings());
}

// When the caller passes an object as the default, the bag fills that same object and returns it,
// rather than making another one as in copyOf.
TEST_F(ThemeCopyTest, WithADefaultThemeTheBagReadsIntoIt) {
    const std::shared_ptr<CTheme> theme = full();
    PropertyBagX bag;
    bag.WriteProperty(QStringLiteral("Theme"), BagValue::Object(theme));
    auto target = std::make_shared<CTheme>();
    const BagValue read = bag.ReadProperty(QStringLiteral("Theme"), BagValue::Object(target));
    EXPECT_EQ(read.object(), target);
    EXPECT_EQ(themeContents(target), themeContents(theme));
}

TEST_F(ThemeCopyTest, ANewThemeWritesIncludePathAndVersionButNoFolders) {
    auto theme = std::make_shared<CTheme>();
    EXPECT_TRUE(theme->UseThemeSettings());
    EXPECT_FALSE(theme->UseCustomSettings());
    EXPECT_FALSE(theme->IncludePath());
    EXPECT_EQ(theme->ColorIndex(), 0);
    EXPECT_EQ(theme->GraphIndex(), 0);
    // A name outside the known set gives null, not an empty style, and so does an empty name;
    // callers have to check before they use the result.
    EXPECT_EQ(theme->Color(QStringLiteral("paragraph")), nullptr);
    EXPECT_EQ(theme->Base(QString()), nullptr);
    EXPECT_EQ(theme->Graph(QStringLiteral("banner")), nullptr);
    // Names are found whatever their case, and a style that has had nothing loaded gives an empty
    // colour.
    EXPECT_EQ(theme->Color(QStringLiteral("H1"))->Color(), QString());
    PropertyBagX bag;
    theme->WriteProperties(bag);
    QStringList names;
    // Entries are numbered from 1 up to and including Count.
    for (qint32 i = 1; i <= bag.Count(); ++i)
        names << bag.Entry(i).Name;
    // Comparing the whole list checks the order as well as the names. Neither the working folder
    // nor the themes folder is in it, as both are empty in a new theme.
    EXPECT_EQ(names, (QStringList{QStringLiteral("IncludePath"), QStringLiteral("Version"),
                                  QStringLiteral("CurrentThemeName"), QStringLiteral("CurrentThemeFile"),
                                  QStringLiteral("UseBackgroundImage"), QStringLiteral("ThemeCSS"),
                                  QStringLiteral("ColorCSS"), QStringLiteral("GraphCSS")}));
}

// Error 13, a type mismatch, is expected when GraphCSS is absent and also when it holds the wrong
// kind of collection. The last row has the right kind and shows that the rest of the bag is
// sufficient: 0 stands for no error.
TEST(ThemeReadTest, ABagWithoutItsCollectionsCannotBeReadIntoATheme) {
    struct Row {
        const char* name;
        std::shared_ptr<cvTheme::IPropertyBagX> graphics;
        qint32 error;
    };
    const Row rows[] = {{"no graphics collection", nullptr, 13},
                        {"a colour collection in its place", std::make_shared<CColor>(), 13},
                        {"a graphics collection", std::make_shared<CGraph>(), 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PropertyBagX bag;
        bag.WriteProperty(QStringLiteral("CurrentThemeName"), BagValue::String(QStringLiteral("Partial")));
        bag.WriteProperty(QStringLiteral("ThemeCSS"), BagValue::Object(std::make_shared<CThemeBase>()));
        bag.WriteProperty(QStringLiteral("ColorCSS"), BagValue::Object(std::make_shared<CColor>()));
        // A null row leaves the entry out altogether, which is a different case from writing an
        // entry that holds no object.
        if (row.graphics)
            bag.WriteProperty(QStringLiteral("GraphCSS"), BagValue::Object(row.graphics));
        CTheme theme;
        EXPECT_EQ(TamselTest::errorOf([&] { theme.ReadProperties(bag); }), row.error);
        // The name is read before the collections, so a failed read leaves the theme partly filled
        // and does not roll back.
        EXPECT_EQ(theme.CurrentThemeName(), QStringLiteral("Partial")) << "the fields read before stay";
    }
}

} // namespace
