// The project templates the program ships (data/templates/projects of the source tree): the
// wizard's lists reach every file there; each template is whole, and its pages hold only merge
// elements it can fill, its custom ones showing their default values; a project built from each
// keeps no custom element.
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/PageLoader.h"
#include "StartwellFixture.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/PageID.h"
#include "cvProj/PageIDs.h"
#include "cvProj/Project.h"
#include "cvProj/Variable.h"
#include "cvProj/Variables.h"
#include "project/MergeRule.h"
#include "project/MergeVariables.h"
#include "project/ProjectItems.h"
#include "startwell/frmStartwell.h"
#include "support/TestEnvironment.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

using TamselCore::Settings;

namespace {

// A template as the wizard lists it.
struct Listed {
    QString path; // "<site type>/<category>/<sub-category>/<file>", below "projects"
    QString name;
};

QString shippedTemplates() {
    return qEnvironmentVariable("TAMSEL_SOURCE_DIR") + QStringLiteral("/data/templates");
}

QString projectsFolder() {
    return shippedTemplates() + QStringLiteral("/projects");
}

// The files of the project's pages, in page order.
QStringList pageFiles(cvProj::Project& project) {
    QStringList files;
    const auto ids = project.PageIDs();
    for (int i = 1; i <= ids->Count(); ++i)
        if (const auto page = TamselProject::GetPage(ids->Item(i)->ID(), project))
            files << page->Filename();
    return files;
}

// The custom ("C") variables, by name in lower case (merge elements match names so), with their
// values.
QMap<QString, QString> customItems(cvProj::Project& project) {
    QMap<QString, QString> items;
    const auto variables = project.Variables();
    for (int i = 1; i <= variables->Count(); ++i)
        if (variables->Item(i)->Category() == QLatin1String("C"))
            items.insert(variables->Item(i)->Name().toLower(), variables->Item(i)->Value());
    return items;
}

// The names of the built-in variables, in lower case.
QSet<QString> builtInNames() {
    cvProj::Project project;
    TamselProject::UpdateProjectMergeVariables(project);
    QSet<QString> names;
    for (int i = 1; i <= project.Variables()->Count(); ++i)
        names << project.Variables()->Item(i)->Name().toLower();
    return names;
}

// A page file loaded by the browser engine, as the merge-variable upkeep reads it.
Platform::Html::DocumentPtr loadPage(const QString& file) {
    return Platform::Html::PageLoader::load(QUrl::fromLocalFile(file));
}

class ShippedTemplatesTest : public StartwellTesting::StartwellFixture {
protected:
    void SetUp() override {
        StartwellFixture::SetUp();
        Settings::instance().TemplatesFolder = shippedTemplates();
    }

    // Every template of the wizard's step 1, walking its four lists in order.
    QList<Listed> listed() {
        openWizard();
        QList<Listed> found;
        for (int type = 0; type < wizard->cboWebSiteType->count(); ++type) {
            wizard->cboWebSiteType->setCurrentIndex(type);
            for (int category = 0; category < wizard->cboCategories->count(); ++category) {
                wizard->cboCategories->setCurrentIndex(category);
                for (int sub = 0; sub < wizard->cboSubCategories->count(); ++sub) {
                    wizard->cboSubCategories->setCurrentIndex(sub);
                    const QString folder = QStringList{wizard->cboWebSiteType->currentText(),
                                                       wizard->cboCategories->currentText(),
                                                       wizard->cboSubCategories->currentText()}
                                               .join(QLatin1Char('/'));
                    for (int t = 0; t < wizard->cboProjectTemplates->count(); ++t)
                        found << Listed{folder + QLatin1Char('/') +
                                            wizard->cboProjectTemplates->itemData(t).toString(),
                                        wizard->cboProjectTemplates->itemText(t)};
                }
            }
        }
        return found;
    }

    // A new wizard with the template chosen in its lists, which loads it.
    void choose(const Listed& shipped) {
        openWizard();
        const QStringList parts = shipped.path.split(QLatin1Char('/'));
        const QList<QComboBox*> lists{wizard->cboWebSiteType, wizard->cboCategories,
                                      wizard->cboSubCategories};
        for (int level = 0; level < lists.size(); ++level)
            lists[level]->setCurrentIndex(lists[level]->findText(parts[level]));
        wizard->cboProjectTemplates->setCurrentIndex(wizard->cboProjectTemplates->findData(parts.last()));
    }
};

// The tree has the wizard's layout: every file below "projects" is a template that the lists of
// site types, categories, sub-categories and templates reach, and nothing else is there.
TEST_F(ShippedTemplatesTest, TheWizardListsEveryShippedFile) {
    QStringList files;
    QDirIterator it(projectsFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(projectsFolder()).relativeFilePath(it.next());
    files.sort();
    ASSERT_FALSE(files.isEmpty()) << projectsFolder().toStdString();

    QStringList reached;
    for (const Listed& shipped : listed())
        reached << shipped.path;
    reached.sort();
    EXPECT_EQ(reached.join(QLatin1Char('\n')).toStdString(), files.join(QLatin1Char('\n')).toStdString());
    EXPECT_GE(wizard->cboWebSiteType->count(), 2);
}

// Each loads by its header and whole: a name, a description, a thumbnail, pages, custom items
// with default values; every merge element of its pages names one of its custom items (showing
// its value) or a built-in variable; every custom item is used on a page, and so is some built-in.
TEST_F(ShippedTemplatesTest, EachTemplateIsWhole) {
    const QSet<QString> builtIns = builtInNames();
    ASSERT_EQ(builtIns.size(), 26);
    const QList<Listed> templates = listed();
    // The checks read files only: the wizard that listed them need not stay open meanwhile.
    wizard->hide();
    int n = 0;
    for (const Listed& shipped : templates) {
        SCOPED_TRACE(shipped.path.toStdString());
        const QString file = projectsFolder() + QLatin1Char('/') + shipped.path;
        cvProj::Project header;
        header.setReadHeader(1);
        ASSERT_EQ(header.Load(file), 0);
        EXPECT_FALSE(header.Name().trimmed().isEmpty());
        EXPECT_EQ(header.Name().toStdString(), shipped.name.toStdString());

        cvProj::Project whole;
        const QString folder = env->path(QStringLiteral("whole/%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        whole.setWorkingFolder(folder);
        ASSERT_EQ(whole.Load(file), 0) << whole.ErrorReason().toStdString();
        EXPECT_EQ(whole.Name().toStdString(), shipped.name.toStdString());
        EXPECT_FALSE(whole.Description().trimmed().isEmpty());
        EXPECT_FALSE(QImage(whole.ThumbnailFilename()).isNull()) << whole.ThumbnailFilename().toStdString();
        const QStringList pages = pageFiles(whole);
        EXPECT_GE(pages.size(), 2);
        const QMap<QString, QString> custom = customItems(whole);
        EXPECT_FALSE(custom.isEmpty());
        for (const QString& value : custom)
            EXPECT_FALSE(value.trimmed().isEmpty());

        QSet<QString> usedCustom;
        int builtInUses = 0;
        for (const QString& page : pages) {
            SCOPED_TRACE(page.toStdString());
            for (const auto& element : TamselProject::ReadMergeElements(loadPage(page)).elements) {
                const QString name = element.name.toLower();
                if (custom.contains(name)) {
                    usedCustom << name;
                    EXPECT_EQ(element.innerText.toStdString(), custom.value(name).toStdString());
                } else {
                    EXPECT_TRUE(builtIns.contains(name)) << element.name.toStdString();
                    ++builtInUses;
                }
            }
        }
        EXPECT_EQ(usedCustom.size(), custom.size()) << "a custom item no page shows";
        EXPECT_GT(builtInUses, 0);
    }
}

// Built through the wizard with every custom item entered as it stands, each project has no custom
// variable left and no custom element in its pages, whose text holds the values instead; the
// built-in elements stay.
TEST_F(ShippedTemplatesTest, EachTemplateBuildsAProjectWithoutCustomElements) {
    const QList<Listed> shipped = listed();
    ASSERT_FALSE(shipped.isEmpty());
    int n = 0;
    for (const Listed& entry : shipped) {
        SCOPED_TRACE(entry.path.toStdString());
        choose(entry);
        ASSERT_TRUE(wizard->m_bTemplateLoaded);
        ASSERT_EQ(wizard->txtProjectName->text(), entry.name);
        const QMap<QString, QString> custom = customItems(*wizard->m_objProject);
        wizard->sknMain_Click(QStringLiteral("StepByStep"));
        const QString name = QStringLiteral("Built %1").arg(++n);
        wizard->txtProjectName->setText(name);
        for (int row = 0; row < wizard->lvwVariables->topLevelItemCount(); ++row) {
            wizard->lvwVariables->setCurrentItem(wizard->lvwVariables->topLevelItem(row));
            wizard->txtVariableContent_Validate();
        }
        wizard->cmdFinish->click();
        ASSERT_FALSE(wizard->isVisible()) << errorLog().toStdString();
        EXPECT_EQ(Settings::instance().ProjectFilename,
                  env->projectsDir() + QLatin1Char('/') + name + QStringLiteral(".ctp"));

        cvProj::Project& built = project();
        EXPECT_EQ(built.Name(), name);
        EXPECT_TRUE(customItems(built).isEmpty());
        const QStringList pages = pageFiles(built);
        EXPECT_GE(pages.size(), 2);
        QString text;
        int builtInUses = 0;
        for (const QString& page : pages) {
            SCOPED_TRACE(page.toStdString());
            const Platform::Html::DocumentPtr document = loadPage(page);
            for (const auto& element : TamselProject::ReadMergeElements(document).elements) {
                EXPECT_FALSE(custom.contains(element.name.toLower())) << element.name.toStdString();
                ++builtInUses;
            }
            text += document->body()->innerText();
        }
        EXPECT_GT(builtInUses, 0);
        for (const QString& value : custom)
            EXPECT_TRUE(text.contains(value)) << value.toStdString();
    }
    EXPECT_EQ(errorLog(), QString());
}

} // namespace
