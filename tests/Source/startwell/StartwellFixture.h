#pragma once

// A wizard over template trees written by the real project writer, with the program's project.
#include "Source/project/ProjectFixture.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "cvProj/Variable.h"
#include "cvProj/Variables.h"
#include "cvProj/WebSites.h"
#include "project/ProgramObjects.h"
#include "project/WorkingFolders.h"
#include "startwell/frmStartwell.h"
#include "support/ModalWatchdog.h"
#include "support/TestEnvironment.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace StartwellTesting {

struct TemplateSpec {
    QString name;
    QString description;
    QStringList pages;
    // "category|name|value" each.
    QStringList variables;
    bool thumbnail = false;
    // The body of every page, when not the default.
    QString pageHtml = {};
};

// Counts the calls that opening the built project makes.
class WizardHost : public ProjectFixture::RecordingHost {
public:
    void LoadTaskList() override { ++taskListLoads; }
    void ResetUI() override { ++uiResets; }
    // The eServices menu's category captions, as the shipped menu has them.
    QString ToolCaption(const QString& band, TamselCore::ToolId tool) override {
        namespace Tool = TamselCore::Tool;
        if (band != QLatin1String("mnuServices") || !Tool::ServiceCategories.contains(tool))
            return {};
        static const char* const captions[] = {"&Business...", "&Lifestyle...", "&Money-Making...",
                                               "&News and Information...", "&Web Site Enhancements..."};
        return QString::fromLatin1(captions[Tool::ServiceCategories.placeOf(tool)]);
    }
    int taskListLoads = 0;
    int uiResets = 0;
};

class StartwellFixture : public ProjectFixture::ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        TamselProject::setProjectHost(&wizardHost);
        TamselCore::Settings::instance().TemplatesFolder = env->path(QStringLiteral("templates"));
    }
    void TearDown() override {
        driving.reset();
        wizard.reset();
        ProjectTest::TearDown();
    }

    QString subCategory(const QString& relative) const {
        return env->path(QStringLiteral("templates/projects/") + relative);
    }

    // Writes a template through the project model's own writer.
    void writeTemplate(const QString& file, const TemplateSpec& spec) {
        const QString source = env->path(QStringLiteral("source/") + QFileInfo(file).completeBaseName());
        QDir().mkpath(source);
        cvProj::Project p;
        p.setWorkingFolder(source);
        p.setName(spec.name);
        p.setDescription(spec.description);
        p.WebSites()->Add()->setName(QStringLiteral("Web Site"));
        for (const QString& page : spec.pages) {
            const auto added = ProjectFixture::addPage(p, QStringLiteral("W0001"), page, source);
            if (!spec.pageHtml.isEmpty())
                TamselTest::writeFile(added->Filename(), spec.pageHtml.toUtf8());
        }
        for (const QString& v : spec.variables) {
            const QStringList parts = v.split(QLatin1Char('|'));
            const auto variable = p.Variables()->Add();
            variable->setCategory(parts[0]);
            variable->setName(parts[1]);
            variable->setValue(parts[2]);
        }
        if (spec.thumbnail) {
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            const QString thumb = source + QStringLiteral("/thumb.png");
            ASSERT_TRUE(image.save(thumb));
            p.setThumbnailFilename(thumb);
        }
        QDir().mkpath(QFileInfo(file).path());
        ASSERT_EQ(p.Save(file), 0) << file.toStdString();
    }

    // One wizard at a time, as in the program: the last one's folder is gone first. The test
    // drives the modal wizard step by step, however long that takes on a busy machine.
    void openWizard() {
        driving.reset();
        wizard.reset();
        wizard = std::make_unique<TamselStartwell::frmStartwell>();
        driving.emplace(wizard.get());
        wizard->show();
    }

    static QStringList items(const QComboBox* box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }

    WizardHost wizardHost;
    std::unique_ptr<TamselStartwell::frmStartwell> wizard;
    std::optional<TamselTest::ModalWatchdog::Driving> driving;
};

} // namespace StartwellTesting
