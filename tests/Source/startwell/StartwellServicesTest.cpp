// The wizard's eServices step: categories from the main window's menu, the add-ins registered
// for one, their description and logo, and a category without any.
#include "FunctionLibrary/RegistryFunctions.h"
#include "Platform/Registry.h"
#include "StartwellFixture.h"
#include "core/SettingsValues.h"

#include <QGroupBox>
#include <QImage>
#include <gtest/gtest.h>

using namespace FunctionLibrary;

namespace {

// Sets up a single eServices category in the registry with two add-ins, one usable and one with an
// empty Object value, then checks how the wizard presents it. SetUp must finish its registry
// entries and files before the test calls openWizard. From there the category box drives the rest:
// changing its index refills the add-in list, the description and the logo, and enables or
// disables the controls that depend on an add-in.
class StartwellServicesTest : public StartwellTesting::StartwellFixture {
protected:
    void SetUp() override {
        StartwellFixture::SetUp();
        const QString folder = env->path(QStringLiteral("addin"));
        QDir().mkpath(folder);
        // The class name leads to a file path, and the folder of that path is where desc.inf and
        // logo.jpg are put. No cart.so is written here, so the listing has to work from the path
        // alone.
        Platform::Registry::instance().registerClass(QStringLiteral("Shop.Cart"), QStringLiteral("{1}"),
                                                     folder + QStringLiteral("/cart.so"));
        TamselTest::writeFile(folder + QStringLiteral("/desc.inf"), "Sell from your pages.");
        QImage logo(20, 10, QImage::Format_RGB32);
        logo.fill(Qt::red);
        ASSERT_TRUE(logo.save(folder + QStringLiteral("/logo.jpg")));
        const QString money = TamselCore::SettingsKey::AddIns + QStringLiteral("\\Services\\Money");
        addService(money + QStringLiteral("\\Cart"), QStringLiteral("Shop.Cart"),
                   QStringLiteral("Shopping Cart"));
        // An empty Object names no class to create. The test expects one entry under this
        // category, so this one must be left out.
        addService(money + QStringLiteral("\\Broken"), QString(), QStringLiteral("No object"));
    }

    // ASSERT_EQ returns only from this helper, but the fatal failure it records during SetUp still
    // keeps the test body from running.
    static void addService(const QString& path, const QString& object, const QString& caption) {
        ASSERT_EQ(RegCreateKeyPath(HKEY_CURRENT_USER, path), 0);
        RegWriteValue(HKEY_CURRENT_USER, path, QStringLiteral("Object"), object, REG_SZ);
        RegWriteValue(HKEY_CURRENT_USER, path, QStringLiteral("Caption"), caption, REG_SZ);
    }
};

TEST_F(StartwellServicesTest, ListsTheAddInsOfTheChosenCategory) {
    openWizard();
    QStringList categories;
    for (int i = 0; i < wizard->cboServicesCategories->count(); ++i)
        categories << wizard->cboServicesCategories->itemText(i);
    // The list does not depend on registered add-ins: only Money has entries here, yet five
    // categories appear.
    EXPECT_EQ(categories, (QStringList{QStringLiteral("Business"), QStringLiteral("Lifestyle"),
                                       QStringLiteral("Money-Making"), QStringLiteral("News and Information"),
                                       QStringLiteral("Web Site Enhancements")}));
    const QList<QWidget*> controls{wizard->cboServices, wizard->fraService, wizard->cboServicePages,
                                   wizard->cmdAddService};
    for (QWidget* control : controls)
        EXPECT_FALSE(control->isEnabled()) << "Business has none";

    // Index 2 is "Money-Making", whose registry key is just "Money", so caption and key must not
    // be assumed equal.
    wizard->cboServicesCategories->setCurrentIndex(2);
    ASSERT_EQ(wizard->cboServices->count(), 1);
    EXPECT_EQ(wizard->cboServices->itemText(0), QStringLiteral("Shopping Cart"));
    EXPECT_EQ(wizard->cboServices->itemData(0).toString(), QStringLiteral("Shop.Cart"));
    EXPECT_EQ(wizard->lblServiceDesc->text(), QStringLiteral("Sell from your pages."));
    EXPECT_FALSE(wizard->picServiceLogo->pixmap().isNull());
    for (QWidget* control : controls)
        EXPECT_TRUE(control->isEnabled());

    // Going from a filled category to an empty one shows that the earlier add-in's entry and
    // description are cleared, not left behind.
    wizard->cboServicesCategories->setCurrentIndex(3);
    EXPECT_EQ(wizard->cboServices->count(), 0);
    EXPECT_EQ(wizard->lblServiceDesc->text(), QString());
    for (QWidget* control : controls)
        EXPECT_FALSE(control->isEnabled());
}

} // namespace
