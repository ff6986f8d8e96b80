// The program as a user installs it: cmake --install into a prefix (done by the fixture test
// Install.IntoAFreshPrefix), then started from there.
#include "support/AppProcess.h"

#include "FunctionLibrary/RegistryFunctions.h"
#include "Platform/Registry.h"
#include "core/Settings.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace SettingsKey = TamselCore::SettingsKey;
using namespace FunctionLibrary;
using TamselTest::AppProcess;
using TamselTest::readFile;
using TamselTest::StoreReturningUser;

namespace {

const QString prefix = QStringLiteral(TAMSEL_INSTALL_PREFIX);
const QString program = QStringLiteral(TAMSEL_EXECUTABLE);

// The files below a folder, as paths relative to it.
QStringList filesBelow(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The value of a key of the desktop entry's group, with the string escapes undone.
QString entryValue(const QByteArray& entry, const char* key) {
    for (const QByteArray& line : entry.split('\n')) {
        if (!line.startsWith(QByteArray(key) + '='))
            continue;
        const QString raw = QString::fromUtf8(line.mid(qstrlen(key) + 1));
        QString value;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] != QLatin1Char('\\') || i + 1 == raw.size()) {
                value += raw[i];
                continue;
            }
            const QChar next = raw[++i];
            value += next == QLatin1Char('s')   ? QChar(QLatin1Char(' '))
                     : next == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                     : next == QLatin1Char('t') ? QChar(QLatin1Char('\t'))
                                                : next;
        }
        return value;
    }
    return QString();
}

// The arguments of an Exec value: double quotes group, a backslash in them takes the next
// character as it is.
QStringList execArguments(const QString& exec) {
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool started = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted && c == QLatin1Char('\\') && i + 1 < exec.size()) {
            current += exec[++i];
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
            started = true;
        } else if (c == QLatin1Char(' ') && !quoted) {
            if (started)
                arguments << current;
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (started)
        arguments << current;
    return arguments;
}

class InstallTest : public TamselTest::EnvironmentTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFileInfo(program).isExecutable())
            << program.toStdString() << " is not installed: run the tests through CTest, whose "
            << "Install.IntoAFreshPrefix installs it first";
        // Nothing tells the installed program where its data is: it has to find it itself.
        shippedData = TamselTest::dataDir();
        qunsetenv("TAMSEL_DATA_DIR");
    }
    void TearDown() override { qputenv("TAMSEL_DATA_DIR", shippedData.toLocal8Bit()); }

    // The data the build ships (data/ copied into the build tree).
    QString shippedData;
};

TEST_F(InstallTest, TheInstalledProgramFindsItsTipsInItsShareFolder) {
    // A user who has run the program before, with the tip of the day on.
    StoreReturningUser(*env, true);

    AppProcess app(*env);
    app.start({});
    ASSERT_FALSE(app.waitForWindow(QStringLiteral("frmTip")).isEmpty());
    // Next Tip works only when the tips were found: without them it is disabled.
    app.click(QStringLiteral("frmTip"), QStringLiteral("cmdOK_0"));
    app.click(QStringLiteral("frmTip"), QStringLiteral("cmdOK_1"));
    ASSERT_FALSE(app.waitForWindow(QStringLiteral("frmMDIMain")).isEmpty());
    // Without a project the start screens end with the New Project dialog.
    ASSERT_FALSE(app.waitForWindow(QStringLiteral("frmProjectOpen")).isEmpty());
    app.click(QStringLiteral("frmProjectOpen"), QStringLiteral("cmdOK1"));
    ASSERT_TRUE(app.command({QStringLiteral("close"), QStringLiteral("frmMDIMain")})
                    .value(QStringLiteral("ok"))
                    .toBool());
    EXPECT_EQ(app.waitForExit(), 0) << app.output().toStdString();

    Platform::Registry::instance().reload();
    EXPECT_EQ(RegReadValue(HKEY_CURRENT_USER, SettingsKey::General, QStringLiteral("Next Tip")).toInt(), 2)
        << "the second tip was shown";
    // The start registered the add-ins installed beside the program.
    for (const char* library : {"cvTSMap", "cvTSWeather"}) {
        const QString name = QString::fromLatin1(library);
        EXPECT_EQ(Platform::Registry::instance().classPluginFile(name + QStringLiteral(".Wizard")),
                  prefix + QStringLiteral("/bin/addins/") + name + QLatin1Char('/') + name +
                      QStringLiteral(".so"));
    }
}

TEST_F(InstallTest, TheAddInsAreInstalledBesideTheProgramAndLoadThere) {
    for (const char* library : {"cvTSMap", "cvTSWeather"}) {
        SCOPED_TRACE(library);
        const QString folder = prefix + QStringLiteral("/bin/addins/") + QString::fromLatin1(library);
        EXPECT_EQ(filesBelow(folder), (QStringList{QString::fromLatin1(library) + QStringLiteral(".so"),
                                                   QStringLiteral("desc.inf"), QStringLiteral("icon.ico")}));
        // Its run path finds the program's shared platform libraries in the prefix.
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"),
                  {folder + QLatin1Char('/') + QString::fromLatin1(library) + QStringLiteral(".so")});
        ASSERT_TRUE(ldd.waitForFinished(TamselTest::PatienceMs));
        const QString linked = QString::fromLocal8Bit(ldd.readAll());
        EXPECT_FALSE(linked.contains(QStringLiteral("not found"))) << linked.toStdString();
        const qsizetype at = linked.indexOf(QStringLiteral("libPlatform.so => "));
        ASSERT_GE(at, 0) << linked.toStdString();
        const QString found = linked.mid(at + 18).section(QStringLiteral(" ("), 0, 0);
        EXPECT_EQ(QFileInfo(found).canonicalFilePath(),
                  QFileInfo(prefix + QStringLiteral("/lib/tamsel/libPlatform.so")).canonicalFilePath());
    }
}

TEST_F(InstallTest, TheShareFolderHoldsEveryShippedFile) {
    QStringList shipped = filesBelow(shippedData);
    shipped.removeAll(QStringLiteral("README.md"));
    shipped.removeIf([](const QString& file) { return file.startsWith(QStringLiteral("formats/")); });
    ASSERT_TRUE(shipped.contains(QStringLiteral("help/index.htm")));
    ASSERT_TRUE(shipped.contains(QStringLiteral("media/clipart/Scenes/Skies/dawn.jpg")))
        << "the image library";
    ASSERT_TRUE(shipped.contains(QStringLiteral("templates/projects/Personal/Family/Home Pages/family.ctp")))
        << "a project template";
    const QString share = prefix + QStringLiteral("/share/tamsel");
    EXPECT_EQ(filesBelow(share), shipped);
    for (const QString& file : shipped)
        EXPECT_EQ(readFile(share + QLatin1Char('/') + file), readFile(shippedData + QLatin1Char('/') + file))
            << file.toStdString();
}

TEST_F(InstallTest, TheDesktopEntryStartsTheInstalledProgramWithItsIcon) {
    const QString entryFile = prefix + QStringLiteral("/share/applications/tamsel.desktop");
    const QByteArray entry = readFile(entryFile);
    ASSERT_FALSE(entry.isEmpty()) << entryFile.toStdString();
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    EXPECT_EQ(entryValue(entry, "Type"), QStringLiteral("Application"));
    EXPECT_EQ(entryValue(entry, "Name"), QStringLiteral("Tamsel"));
    EXPECT_EQ(execArguments(entryValue(entry, "Exec")), (QStringList{program, QStringLiteral("%F")}))
        << "the prefix holds a space, so the program's path is quoted";
    EXPECT_EQ(entryValue(entry, "TryExec"), program);
    EXPECT_TRUE(
        entryValue(entry, "Categories").split(QLatin1Char(';')).contains(QStringLiteral("Development")));

    const QString icon = entryValue(entry, "Icon");
    EXPECT_EQ(icon, QStringLiteral("tamsel"));
    const QByteArray picture = readFile(prefix + QStringLiteral("/share/icons/hicolor/scalable/apps/") +
                                        icon + QStringLiteral(".svg"));
    EXPECT_TRUE(picture.contains("<svg")) << "the icon is where icon themes look";

    // The desktop's own checker finds nothing wrong with the entry.
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate is missing: run scripts/install-deps";
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(validator, {entryFile});
    ASSERT_TRUE(check.waitForFinished(TamselTest::PatienceMs));
    const QByteArray complaints = check.readAll();
    EXPECT_EQ(check.exitCode(), 0) << complaints.toStdString();
    EXPECT_EQ(complaints, QByteArray());
}

} // namespace
