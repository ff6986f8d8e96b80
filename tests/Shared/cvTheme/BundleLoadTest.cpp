// Loading theme bundles: what is written into the working folder, what is parsed, and that a
// damaged or hostile bundle changes nothing.
#include "ThemeTestSupport.h"

#include "cvTheme/CColorObject.h"
#include "cvTheme/CGraphObject.h"
#include "cvTheme/CTheme.h"
#include "cvTheme/CThemeBaseObject.h"
#include "support/ErrorOf.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using cvTheme::BagValue;
using cvTheme::CTheme;
using cvTheme::PropertyBagX;
using TamselTest::errorOf;
using ThemeTesting::bundleBytes;
using ThemeTesting::BundleFile;
using ThemeTesting::sheetBytes;
using ThemeTesting::themeContents;
using ThemeTesting::writeBundle;

namespace {

// Bytes of every value, so that a file copied through a text would show.
QByteArray binaryData(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

const QByteArray kColorSheet = sheetBytes({"a:link", "{", "\tcolor: rgb(0, 0, 255);", "}"});
const QByteArray kThemeSheet = sheetBytes({"h1", "{", "\tfont-family: Georgia;", "}"});
const QByteArray kGraphSheet = sheetBytes({"base", "{", "\tnav-banner-image: url(banner.png);", "}"});

class BundleLoadTest : public TamselTest::EnvironmentTest {
protected:
    QString work = env->root() + QStringLiteral("/work");
    std::shared_ptr<CTheme> theme = ThemeTesting::themeIn(work);

    QString bundle(const QString& name, const QList<BundleFile>& files, const QByteArray& eol = "\n") {
        return writeBundle(env->root() + QStringLiteral("/bundles/") + name, files, eol);
    }
    QString rawBundle(const QString& name, const QByteArray& bytes) {
        const QString path = env->root() + QStringLiteral("/bundles/") + name;
        TamselTest::writeFile(path, bytes);
        return path;
    }
    QStringList workFiles() const {
        return QDir(work).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    QString linkColor() { return theme->Color(QStringLiteral("link"))->Color(); }
};

TEST_F(BundleLoadTest, AValidBundleIsWrittenAndParsedWithEitherLineEnd) {
    for (const QByteArray& eol : {QByteArray("\n"), QByteArray("\r\n")}) {
        SCOPED_TRACE(eol == "\n" ? "LF" : "CR LF");
        QDir(work).removeRecursively();
        theme = ThemeTesting::themeIn(work);
        const QByteArray picture = binaryData(700) + "\r\n\n" + binaryData(300);
        const QString path = bundle(QStringLiteral("valid.elm"),
                                    {{"color0.css", kColorSheet},
                                     {"Banner.PNG", picture},
                                     {"readme.txt", "read me\r\n"},
                                     {"extra.css", kThemeSheet},
                                     {"Theme.css", kThemeSheet},
                                     {"graph0.css", kGraphSheet}},
                                    eol);
        ASSERT_EQ(theme->Load(path), 0);

        EXPECT_EQ(workFiles(), (QStringList{QStringLiteral("banner.png"), QStringLiteral("readme.txt")}));
        EXPECT_EQ(TamselTest::readFile(work + QStringLiteral("/banner.png")), picture);
        EXPECT_EQ(TamselTest::readFile(work + QStringLiteral("/readme.txt")), QByteArray("read me\r\n"));
        EXPECT_EQ(linkColor(), QStringLiteral("#0000FF"));
        EXPECT_EQ(theme->Base(QStringLiteral("h1"))->FontFamily(), QStringLiteral("Georgia"));
        EXPECT_EQ(theme->Graph(QStringLiteral("base"))->NavBannerImage(), QStringLiteral("banner.png"));

        QStringList names;
        for (const cvTheme::BundleEntry& entry : theme->BundleEntries())
            names << entry.Name;
        EXPECT_EQ(names, (QStringList{QStringLiteral("color0.css"), QStringLiteral("banner.png"),
                                      QStringLiteral("readme.txt"), QStringLiteral("extra.css"),
                                      QStringLiteral("theme.css"), QStringLiteral("graph0.css")}));
        EXPECT_EQ(theme->BundleEntries().at(1).Length, picture.size());
        PropertyBagX bag;
        theme->WriteProperties(bag);
        EXPECT_EQ(bag.ReadProperty(QStringLiteral("Version")).text(),
                  eol == "\n" ? QStringLiteral("1.0") : QStringLiteral("1.0\r"));
    }
}

TEST_F(BundleLoadTest, ExtraStyleSheetsAreNeitherWrittenNorParsed) {
    const QString path =
        bundle(QStringLiteral("extra.elm"), {{"extra.css", kThemeSheet}, {"other.css", kColorSheet}});
    ASSERT_EQ(theme->Load(path), 0);
    EXPECT_TRUE(workFiles().isEmpty());
    EXPECT_EQ(theme->Base(QStringLiteral("h1"))->FontFamily(), QString());
}

TEST_F(BundleLoadTest, SmallAndLargeBundlesAreReadWhole) {
    struct Row {
        const char* name;
        QList<int> sizes;
        qsizetype bundleSize; // the first file is sized to give the bundle this size; 0 leaves it
    };
    const Row rows[] = {{"one chunk", {2800}, 3000}, {"several chunks", {9000, 1, 0, 15000}, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QList<int> sizes = row.sizes;
        const auto filesOf = [&] {
            QList<BundleFile> files{{"graph1.css", kGraphSheet}};
            for (int i = 0; i < sizes.size(); ++i)
                files.append({"file" + QByteArray::number(i) + ".bin", binaryData(sizes.at(i))});
            return files;
        };
        if (row.bundleSize > 0)
            sizes[0] += int(row.bundleSize - bundleBytes(filesOf()).size());
        const QString path = bundle(QString::fromLatin1(row.name) + QStringLiteral(".elm"), filesOf());
        if (row.bundleSize > 0) {
            EXPECT_EQ(QFileInfo(path).size(), row.bundleSize);
        }
        ASSERT_EQ(theme->Load(path), 0);
        for (int i = 0; i < sizes.size(); ++i)
            EXPECT_EQ(TamselTest::readFile(work + QStringLiteral("/file%1.bin").arg(i)),
                      binaryData(sizes.at(i)));
        theme->setGraphIndex(1);
        EXPECT_EQ(theme->Graph(QStringLiteral("base"))->NavBannerImage(), QStringLiteral("banner.png"));
        theme->setGraphIndex(0);
    }
}

TEST_F(BundleLoadTest, BytesAfterTheLastEntryAreNotRead) {
    QByteArray bytes = bundleBytes({{"a.bin", "abc"}}) + "trailing bytes";
    ASSERT_EQ(theme->Load(rawBundle(QStringLiteral("trailing.elm"), bytes)), 0);
    EXPECT_EQ(TamselTest::readFile(work + QStringLiteral("/a.bin")), QByteArray("abc"));
}

// A theme with values from an earlier bundle, and the state it must keep after a failed load.
class FailedLoadTest : public BundleLoadTest {
protected:
    QString before;
    QString outside = env->root() + QStringLiteral("/outside");

    void SetUp() override {
        ASSERT_EQ(theme->Load(bundle(
                      QStringLiteral("good.elm"),
                      {{"color0.css", kColorSheet}, {"theme.css", kThemeSheet}, {"keep.png", "kept"}})),
                  0);
        theme->setCurrentThemeName(QStringLiteral("Good"));
        before = themeContents(theme);
        TamselTest::writeFile(outside + QStringLiteral("/target.png"), "outside");
    }

    // The load fails with the error, and neither the theme nor any file changed.
    void expectNothingChanged(const QString& path, qint32 error, const QString& textContains) {
        const std::optional<Platform::ComError> raised = ThemeTesting::raisedBy([&] { theme->Load(path); });
        ASSERT_TRUE(raised) << "no error";
        EXPECT_EQ(raised->number(), error) << raised->description().toStdString();
        EXPECT_TRUE(raised->description().contains(textContains))
            << raised->description().toStdString() << " lacks " << textContains.toStdString();
        EXPECT_EQ(themeContents(theme), before) << "the theme changed";
        EXPECT_EQ(workFiles(), QStringList{QStringLiteral("keep.png")});
        EXPECT_EQ(TamselTest::readFile(work + QStringLiteral("/keep.png")), QByteArray("kept"));
        EXPECT_EQ(QDir(outside).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("target.png")});
        EXPECT_EQ(TamselTest::readFile(outside + QStringLiteral("/target.png")), QByteArray("outside"));
        EXPECT_FALSE(QFileInfo::exists(env->root() + QStringLiteral("/x.png")));
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/x.png")));
    }
};

TEST_F(FailedLoadTest, HostileNamesDamageTheWholeBundle) {
    struct Row {
        QByteArray name;
        const char* says;
    };
    const Row rows[] = {
        {"../x.png", "not one plain file name"},
        {"/x.png", "not one plain file name"},
        {"a/b.png", "not one plain file name"},
        {"a\\b.png", "not one plain file name"},
        {"..", "not one plain file name"},
        {"", "not one plain file name"},
        {QByteArray("x\0.png", 6), "entry 2"},
        {"\x7f.png", "entry 2"},
        {"../outside/target.png", "entry 2"},
        // Names are lower-cased: a second name for the same file would silently win.
        {"FINE.PNG", "the name \"FINE.PNG\" is that of entry 1"},
        {"Fine.png", "differ only in case"},
        {"fine.png", "is that of entry 1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        const QString path = bundle(QStringLiteral("hostile.elm"),
                                    {{"fine.png", "fine"}, {row.name, "evil"}, {"color1.css", kColorSheet}});
        expectNothingChanged(path, 5, QString::fromLatin1(row.says));
    }
}

TEST_F(FailedLoadTest, ALinkPlantedInTheWorkingFolderIsNotFollowed) {
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/target.png"), work + QStringLiteral("/x.png")));
    const QString path = bundle(QStringLiteral("link.elm"), {{"fine.png", "fine"}, {"x.png", "evil"}});
    const std::optional<Platform::ComError> raised = ThemeTesting::raisedBy([&] { theme->Load(path); });
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->number(), 5);
    EXPECT_TRUE(raised->description().contains(QStringLiteral("entry 2")))
        << raised->description().toStdString();
    EXPECT_EQ(themeContents(theme), before);
    EXPECT_EQ(TamselTest::readFile(outside + QStringLiteral("/target.png")), QByteArray("outside"));
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/fine.png")));
}

TEST_F(FailedLoadTest, DamagedBundlesSayWhereAndWhy) {
    struct Row {
        const char* name;
        QByteArray bytes;
        const char* says;
    };
    const QByteArray marker = "<==MS-Theme==>";
    const Row rows[] = {
        {"no header end", QByteArray(5000, 'v'), "line 1"},
        {"entry lines past 4096 bytes",
         "1.0\n2\n" + QByteArray(4100, 'n') + ",1\nb,1\n" + marker + "a" + marker + "b",
         "only 0 entry lines"},
        {"a count of -1", "1.0\n-1\n", "line 2: the entry count \"-1\""},
        {"a count that is no number", "1.0\nthree\n", "line 2"},
        {"a count larger than the lines", "1.0\n5\na.png,1\nb.png,1\n" + marker + "a" + marker + "b",
         "only 2 entry lines"},
        {"a line without a comma", "1.0\n1\na.png 1\n" + marker + "a", "line 3 (entry 1)"},
        {"a negative length", "1.0\n1\na.png,-1\n" + marker, "line 3 (entry 1): the length \"-1\""},
        {"a length that is no number", "1.0\n2\na.png,1\nb.png,x1\n" + marker + "a" + marker,
         "line 4 (entry 2)"},
        {"a length past the end", "1.0\n2\na.png,1\nb.png,500\n" + marker + "a" + marker + "bbb",
         "entry 2 (\"b.png\")"},
        {"a missing marker", "1.0\n2\na.png,1\nb.png,1\n" + marker + "a<==XX-Theme==>b",
         "entry 2 (\"b.png\"): the marker"},
        {"an empty file", QByteArray(), "empty"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        expectNothingChanged(rawBundle(QStringLiteral("damaged.elm"), row.bytes), 5,
                             QString::fromLatin1(row.says));
    }
    SCOPED_TRACE("a missing file");
    expectNothingChanged(env->root() + QStringLiteral("/bundles/missing.elm"), 53,
                         QStringLiteral("does not exist"));
}

TEST_F(FailedLoadTest, AStyleSheetThatFailsWritesNothingAndChangesNothing) {
    struct Row {
        const char* name;
        QByteArray sheetName;
        QByteArray sheet;
        qint32 error;
    };
    const Row rows[] = {
        {"a set number other than 0 or 1", "color7.css", kColorSheet, 9},
        {"a url value without a bracket", "graph0.css",
         sheetBytes({"base", "{", "list-image-1: url(a.png;", "}"}), 5},
        {"a bad url in the body rule", "theme.css", sheetBytes({"body { background-image: url('bg.png'; }"}),
         5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = bundle(QStringLiteral("sheet.elm"), {{"color1.css", kColorSheet},
                                                                  {"new.png", "new"},
                                                                  {"keep.png", "replaced"},
                                                                  {row.sheetName, row.sheet}});
        expectNothingChanged(path, row.error, QString::fromLatin1(row.sheetName));
    }
}

TEST_F(FailedLoadTest, AWorkingFolderThatCannotBeMadeWritesNothing) {
    theme->setWorkingFolder(env->root() + QStringLiteral("/plain"));
    TamselTest::writeFile(env->root() + QStringLiteral("/plain"), "a file where the folder must be");
    before = themeContents(theme);
    const QString path = bundle(QStringLiteral("any.elm"), {{"color1.css", kColorSheet}, {"a.png", "a"}});
    EXPECT_NE(errorOf([&] { theme->Load(path); }), 0);
    EXPECT_EQ(themeContents(theme), before);
    EXPECT_EQ(TamselTest::readFile(env->root() + QStringLiteral("/plain")),
              QByteArray("a file where the folder must be"));

    theme->setWorkingFolder(QString());
    before = themeContents(theme);
    EXPECT_EQ(errorOf([&] { theme->Load(path); }), 76);
    EXPECT_EQ(themeContents(theme), before);
}

TEST_F(FailedLoadTest, AFileThatCannotBeWrittenLeavesTheThemeAsItWas) {
    ASSERT_TRUE(QDir().mkpath(work + QStringLiteral("/blocked.png")));
    const QString path =
        bundle(QStringLiteral("blocked.elm"), {{"color1.css", kColorSheet}, {"blocked.png", "b"}});
    const qint32 error = errorOf([&] { theme->Load(path); });
    EXPECT_NE(error, 0);
    EXPECT_NE(error, 5);
    EXPECT_EQ(themeContents(theme), before);
}

// ---- values of earlier bundles ------------------------------------------------------------------

TEST_F(BundleLoadTest, LoadKeepsEarlierValuesAndClearThemeEmptiesThem) {
    const QString a = bundle(QStringLiteral("a.elm"), {{"color0.css", kColorSheet},
                                                       {"color1.css", kColorSheet},
                                                       {"theme.css", kThemeSheet},
                                                       {"graph1.css", kGraphSheet}});
    const QString b = bundle(QStringLiteral("b.elm"),
                             {{"color0.css", sheetBytes({"body", "{", "color: rgb(1, 2, 3);", "}"})}});

    ASSERT_EQ(theme->Load(a), 0);
    ASSERT_EQ(theme->Load(b), 0);
    EXPECT_EQ(linkColor(), QStringLiteral("#0000FF")) << "Load alone keeps A's values";

    theme->setUseCustomSettings(true);
    theme->Color(QStringLiteral("h2"))->setColor(QStringLiteral("#123456"));
    theme->setColorIndex(1);
    theme->setGraphIndex(1);
    theme->setIncludePath(true);
    ASSERT_EQ(theme->Load(a), 0);
    theme->ClearTheme();
    ASSERT_EQ(theme->Load(b), 0);
    theme->setColorIndex(0);
    EXPECT_EQ(linkColor(), QString());
    EXPECT_EQ(theme->Color(QStringLiteral("body"))->Color(), QStringLiteral("#010203"));
    EXPECT_EQ(theme->Base(QStringLiteral("h1"))->FontFamily(), QString());
    EXPECT_EQ(theme->Graph(QStringLiteral("base"))->NavBannerImage(), work + QStringLiteral("/"))
        << "the folder stays";
    theme->setColorIndex(1);
    EXPECT_EQ(linkColor(), QString());
    EXPECT_EQ(theme->Color(QStringLiteral("h2"))->Color(), QStringLiteral("#123456")) << "custom values stay";
    EXPECT_EQ(theme->GraphIndex(), 1);
    EXPECT_TRUE(theme->Color(QStringLiteral("h2"))->UseCustomSettings());
}

TEST_F(BundleLoadTest, ClearAndLoadKeepsTheValuesWhenTheBundleFails) {
    ASSERT_EQ(theme->Load(bundle(QStringLiteral("a.elm"), {{"color0.css", kColorSheet}})), 0);
    const QString before = themeContents(theme);
    EXPECT_EQ(errorOf([&] { theme->ClearAndLoad(rawBundle(QStringLiteral("bad.elm"), "1.0\nx\n")); }), 5);
    EXPECT_EQ(themeContents(theme), before);
    ASSERT_EQ(theme->ClearAndLoad(bundle(QStringLiteral("b.elm"), {{"theme.css", kThemeSheet}})), 0);
    EXPECT_EQ(linkColor(), QString());
    EXPECT_EQ(theme->Base(QStringLiteral("h1"))->FontFamily(), QStringLiteral("Georgia"));
}

// ---- pictures of a theme ------------------------------------------------------------------------

// Every picture a bundle names lies in the bundle: a name that leads anywhere else is dropped when
// the style sheet is read, and one that reaches the theme otherwise (a copy through a bag, a
// custom value) never leads out of the folder when the theme hands it out with its folder.
TEST_F(BundleLoadTest, APictureNameThatLeadsOutOfTheBundleIsNotKept) {
    const QString outside = env->path(QStringLiteral("outside"));
    TamselTest::writeFile(outside + QStringLiteral("/id_rsa"), "-----BEGIN OPENSSH PRIVATE KEY-----");
    ASSERT_TRUE(QDir().mkpath(work));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/id_rsa"), work + QStringLiteral("/planted.gif")));
    const struct {
        const char* name;
        bool kept;
    } names[] = {
        {"fine.gif", true},
        {"../outside/id_rsa", false},
        {"../../../../../../../outside/id_rsa", false},
        {"/etc/passwd", false},
        {"sub/../../outside/id_rsa", false},
        {"planted.gif", false},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        const QByteArray url = QByteArray("url(") + n.name + ")";
        const QString path =
            bundle(QStringLiteral("pictures.elm"),
                   {{"fine.gif", "GIF89a"},
                    {"theme.css", "body { background-image: " + url +
                                      "; }\r\nh1\r\n{\r\n\ttop-bar-button: " + url + ";\r\n}\r\n"},
                    {"graph0.css", "base\r\n{\r\n\tnav-banner-image: " + url + ";\r\n\tlist-image-1: " + url +
                                       ";\r\n}\r\n"}});
        ASSERT_EQ(theme->ClearAndLoad(path), 0);
        const QString kept = n.kept ? QLatin1String(n.name) : QString();
        theme->setIncludePath(false);
        EXPECT_EQ(theme->Base(QStringLiteral("body"))->BackgroundImage(), kept);
        EXPECT_EQ(theme->Base(QStringLiteral("h1"))->TopBarButton(), kept);
        EXPECT_EQ(theme->Graph(QStringLiteral("base"))->NavBannerImage(), kept);
        EXPECT_EQ(theme->Graph(QStringLiteral("base"))->ListImage1(), kept);
        theme->setIncludePath(true);
        EXPECT_EQ(theme->Base(QStringLiteral("body"))->BackgroundImage(), work + QStringLiteral("/") + kept);
        EXPECT_EQ(theme->Graph(QStringLiteral("base"))->ListImage1(), work + QStringLiteral("/") + kept);
    }
    // A custom value and a copied one are handed out inside the folder all the same.
    theme->setUseCustomSettings(true);
    theme->Graph(QStringLiteral("base"))->setListImage1(QStringLiteral("../outside/id_rsa"));
    theme->Base(QStringLiteral("body"))->setBackgroundImage(QStringLiteral("/etc/passwd"));
    PropertyBagX bag;
    bag.WriteProperty(QStringLiteral("Theme"), BagValue::Object(theme));
    auto copy = std::dynamic_pointer_cast<CTheme>(bag.ReadProperty(QStringLiteral("Theme")).object());
    ASSERT_TRUE(copy);
    theme->setIncludePath(true);
    EXPECT_EQ(theme->Graph(QStringLiteral("base"))->ListImage1(), work + QStringLiteral("/"));
    EXPECT_EQ(theme->Base(QStringLiteral("body"))->BackgroundImage(), work + QStringLiteral("/"));
    copy->setUseCustomSettings(true);
    copy->setIncludePath(true);
    for (const QString& handed : {copy->Graph(QStringLiteral("base"))->ListImage1(),
                                  copy->Base(QStringLiteral("body"))->BackgroundImage()}) {
        EXPECT_FALSE(handed.contains(QStringLiteral("id_rsa"))) << handed.toStdString();
        EXPECT_FALSE(handed.contains(QStringLiteral("passwd"))) << handed.toStdString();
    }
}

} // namespace
