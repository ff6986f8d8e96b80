// The editing control's page laid out for printing, as PDF bytes.
#include "Platform/ComError.h"
#include "Platform/Html/HtmlErrors.h"
#include "support/HtmlTestSupport.h"
#include "support/TestEnvironment.h"

#include <QPageLayout>
#include <QPageSize>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Platform::Html;

namespace {

class PrintToPdfTest : public TamselTest::EnvironmentTest {};

// The page objects of a PDF file.
qsizetype pageCount(const QByteArray& pdf) {
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return QString::fromLatin1(pdf).count(page);
}

TEST_F(PrintToPdfTest, ShownPageComesOutAsPdfWithOnePagePerPaperLength) {
    auto editor = HtmlTest::editorWithHtml(
        QStringLiteral("<html><body><p>one</p><div style=\"height: 150mm\"></div><p>two</p></body></html>"));
    const QPageLayout tall(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    const QPageLayout shortPaper(QPageSize(QSizeF(100, 100), QPageSize::Millimeter), QPageLayout::Portrait,
                                 QMarginsF());
    const QByteArray one = editor->printToPdf(tall);
    const QByteArray two = editor->printToPdf(shortPaper);
    ASSERT_TRUE(one.startsWith("%PDF-"));
    ASSERT_TRUE(two.startsWith("%PDF-"));
    EXPECT_EQ(pageCount(one), 1);
    EXPECT_EQ(pageCount(two), 2);
}

TEST_F(PrintToPdfTest, NothingLoadedIsAnError) {
    HtmlEditor editor;
    try {
        editor.printToPdf(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        FAIL() << "printed without a document";
    } catch (const Platform::ComError& error) {
        EXPECT_EQ(error.number(), Errors::NoDocument);
    }
}

} // namespace
