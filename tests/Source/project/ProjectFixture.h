#pragma once

#include "TestResponder.h"

#include <QString>
#include <memory>

namespace cvProj {
class Page;
class Project;
class Section;
} // namespace cvProj

namespace ProjectFixture {

// A widget test with the program's project and provider profile created, the settings reset
// (projects folder in the test's environment) and the working folders made.
class ProjectTest : public TamselTest::GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    cvProj::Project& project();
    // The text of the error log, "" when there is none.
    QString errorLog() const;
};

// A page added to a web site's or folder's pages, its file written into folder.
std::shared_ptr<cvProj::Page> addPage(cvProj::Project& project, const QString& parentKey, const QString& name,
                                      const QString& folder);

// A folder added below the web site or folder of parentKey, with the stored working folder.
std::shared_ptr<cvProj::Section> addFolder(cvProj::Project& project, const QString& parentKey,
                                           const QString& name, const QString& storedFolder);

// The files and folders below a folder, relative to it, sorted ("a/", "a/b.htm").
QStringList entriesBelow(const QString& folder);

} // namespace ProjectFixture
