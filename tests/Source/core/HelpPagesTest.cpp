#include "core/HelpContents.h"
#include "core/HelpIndex.h"
#include "core/HelpTopics.h"
#include "cvColor/frmColorPicker.h"
#include "cvTheme/frmMain.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The help pages the program ships, read as files.
class HelpPagesTest : public ::testing::Test {
protected:
    const QString folder = TamselTest::dataDir() + QStringLiteral("/help");

    QStringList pages() const { return QDir(folder).entryList({QStringLiteral("*.htm")}, QDir::Files); }
    QString html(const QString& page) const {
        return QString::fromUtf8(TamselTest::readFile(folder + QLatin1Char('/') + page));
    }
    // The ids of the page's elements.
    static QSet<QString> idsOf(const QString& text) {
        static const QRegularExpression id(QStringLiteral("\\sid=\"([^\"]+)\""));
        QSet<QString> ids;
        for (auto it = id.globalMatch(text); it.hasNext();)
            ids.insert(it.next().captured(1));
        return ids;
    }
};

// Every window's F1 and Help button open the page of its help context id.
TEST_F(HelpPagesTest, EveryTopicIdOfAWindowHasItsPage) {
    constexpr auto all = TamselCore::HelpTopic::All();
    std::vector<qint16> ids(all.begin(), all.end());
    QSet<qint16> seen;
    for (const qint16 id : ids) {
        EXPECT_FALSE(seen.contains(id)) << "two windows' topics share the id " << id;
        seen.insert(id);
        const QString name = QString::number(id) + QStringLiteral(".htm");
        ASSERT_TRUE(QFileInfo(folder + QLatin1Char('/') + name).isFile()) << name.toStdString();
        EXPECT_FALSE(TamselCore::HelpIndex::TitleOf(html(name)).isEmpty()) << name.toStdString();
    }
    // The colour picker and the theme chooser keep their ids in their own libraries.
    EXPECT_EQ(cvColor::frmColorPicker::HelpContextID, TamselCore::HelpTopic::ColorPicker);
    EXPECT_EQ(cvTheme::frmMain::HelpContextID, TamselCore::HelpTopic::Themes);
}

// The contents reach every page, and every link of every page leads somewhere: to a page of the
// help (and to a part of it that is there) or to a web or mail address.
TEST_F(HelpPagesTest, ContentsReachEveryPageAndNoLinkIsDead) {
    QSet<QString> listed;
    for (const TamselCore::HelpContentsEntry& entry : TamselCore::ReadHelpContents(folder))
        listed.insert(entry.page);
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    for (const QString& page : pages()) {
        EXPECT_TRUE(listed.contains(page)) << page.toStdString() << " is not in the contents";
        const QString text = html(page);
        for (auto it = href.globalMatch(text); it.hasNext();) {
            const QString link = it.next().captured(1);
            if (link.startsWith(QLatin1String("http://")) || link.startsWith(QLatin1String("https://")) ||
                link.startsWith(QLatin1String("mailto:")))
                continue;
            const QString file = link.section(QLatin1Char('#'), 0, 0);
            const QString part = link.section(QLatin1Char('#'), 1);
            const QString target = file.isEmpty() ? page : file;
            ASSERT_TRUE(QFileInfo(folder + QLatin1Char('/') + target).isFile())
                << page.toStdString() << ": " << link.toStdString();
            if (!part.isEmpty() && target.endsWith(QLatin1String(".htm"))) {
                EXPECT_TRUE(idsOf(html(target)).contains(part))
                    << page.toStdString() << ": " << link.toStdString();
            }
        }
    }
    EXPECT_EQ(listed.size(), pages().size());
}

// Pages a new user learns from: a title and a heading, words enough to say what a window's
// fields do, and the names the user reads in the program.
TEST_F(HelpPagesTest, PagesAreWholeAndUseTheProgramsNames) {
    static const QRegularExpression heading(QStringLiteral("<h1>(.*?)</h1>"));
    for (const QString& page : pages()) {
        const QString text = html(page);
        const QString title = TamselCore::HelpIndex::TitleOf(text);
        EXPECT_FALSE(title.isEmpty()) << page.toStdString();
        EXPECT_TRUE(heading.match(text).hasMatch()) << page.toStdString();
        const qsizetype words = TamselCore::HelpIndex::TextOf(text).split(QLatin1Char(' ')).size();
        EXPECT_GE(words, 80) << page.toStdString() << " says too little";
        EXPECT_FALSE(text.contains(QLatin1String("rAzedazev"), Qt::CaseInsensitive)) << page.toStdString();
    }
}

} // namespace
