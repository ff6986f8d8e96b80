#pragma once

#include "Interface.h"
#include "Keyword.h"
#include "MasterFeature.h"
#include "MenuItem.h"
#include "Offering.h"
#include "Plan.h"
#include "cvFile/File.h"

#include <QString>
#include <memory>

namespace Platform {
class TreeView;
}

namespace cvWHP {

class ProfileReader;
class ProfileWriter;

enum class WHPReadConstants : qint32 {
    cvAll = 0,     // read everything
    cvWHPInfo = 1, // read the header and the profile information block only
};

// One web hosting provider's profile and its profile file "<Guid>.cwh".
//
// Load and Save never raise: they return 0, -1 (not a profile), -2 (the stored Guid is not the
// file's base name) or an error number. A load reads into fresh state and takes it over only
// when the whole file was read; a damaged or truncated file leaves the object cleared (for -2
// with the stored Guid). The file is a provider's download and every field of it is treated as
// untrusted: counts and nesting are checked against what the file can hold, and the logo is
// extracted only under its bare, cleaned file name into Platform::privateTempFolder().
class WHP : public cvFile::FileOwner {
public:
    static const QString FileHeader;
    static constexpr qint16 FormatMajor = 3;
    static constexpr qint16 FormatMinor = 1;
    static constexpr qint32 NotAProfile = -1;
    static constexpr qint32 GuidMismatch = -2;

    WHP();
    ~WHP() override;
    WHP(const WHP&) = delete;
    WHP& operator=(const WHP&) = delete;

    qint32 Save(const QString& szFileName);
    qint32 Load(const QString& szFileName);
    // Resets every property and forgets every list; does not delete a logo file.
    void Clear();
    // The first plan whose name equals szPlanName, both without surrounding blanks and in upper
    // case, or no plan.
    std::shared_ptr<Plan> GetPlan(const QString& szPlanName);
    // Clears the tree view and adds the keyword tree: the top level in list order, every lower
    // level sorted by text.
    void DisplayKeywords(Platform::TreeView& tvwExplorer);

    // How much a load reads, and whether it extracts the logo; both survive Clear and Load.
    WHPReadConstants ReadHeader() const { return m_readHeader; }
    void setReadHeader(WHPReadConstants value) { m_readHeader = value; }
    void setSaveLogo(bool value) { m_saveLogo = value; }

    QString Guid() const { return m_p.Guid; }
    void setGuid(const QString& value) { m_p.Guid = value; }
    QString Name() const { return m_p.Name; }
    void setName(const QString& value) { m_p.Name = value; }
    QString Street() const { return m_p.Street; }
    void setStreet(const QString& value) { m_p.Street = value; }
    QString City() const { return m_p.City; }
    void setCity(const QString& value) { m_p.City = value; }
    QString State() const { return m_p.State; }
    void setState(const QString& value) { m_p.State = value; }
    QString PostalCode() const { return m_p.PostalCode; }
    void setPostalCode(const QString& value) { m_p.PostalCode = value; }
    QString Country() const { return m_p.Country; }
    void setCountry(const QString& value) { m_p.Country = value; }
    QString Phone() const { return m_p.Phone; }
    void setPhone(const QString& value) { m_p.Phone = value; }
    QString Fax() const { return m_p.Fax; }
    void setFax(const QString& value) { m_p.Fax = value; }
    QString Email() const { return m_p.Email; }
    void setEmail(const QString& value) { m_p.Email = value; }
    QString WebURL() const { return m_p.WebURL; }
    void setWebURL(const QString& value) { m_p.WebURL = value; }
    QString Community() const { return m_p.Community; }
    void setCommunity(const QString& value) { m_p.Community = value; }
    QString Description() const { return m_p.Description; }
    void setDescription(const QString& value) { m_p.Description = value; }
    QString DescriptionHTML() const { return m_p.DescriptionHTML; }
    void setDescriptionHTML(const QString& value) { m_p.DescriptionHTML = value; }

    QString SalesPhone() const { return m_p.SalesPhone; }
    void setSalesPhone(const QString& value) { m_p.SalesPhone = value; }
    QString SalesTollFreePhone() const { return m_p.SalesTollFreePhone; }
    void setSalesTollFreePhone(const QString& value) { m_p.SalesTollFreePhone = value; }
    QString SalesFax() const { return m_p.SalesFax; }
    void setSalesFax(const QString& value) { m_p.SalesFax = value; }
    QString SalesEmail() const { return m_p.SalesEmail; }
    void setSalesEmail(const QString& value) { m_p.SalesEmail = value; }
    QString SalesWebURL() const { return m_p.SalesWebURL; }
    void setSalesWebURL(const QString& value) { m_p.SalesWebURL = value; }
    QString SupportPhone() const { return m_p.SupportPhone; }
    void setSupportPhone(const QString& value) { m_p.SupportPhone = value; }
    QString SupportTollFreePhone() const { return m_p.SupportTollFreePhone; }
    void setSupportTollFreePhone(const QString& value) { m_p.SupportTollFreePhone = value; }
    QString SupportFax() const { return m_p.SupportFax; }
    void setSupportFax(const QString& value) { m_p.SupportFax = value; }
    QString SupportEmail() const { return m_p.SupportEmail; }
    void setSupportEmail(const QString& value) { m_p.SupportEmail = value; }
    QString SupportWebURL() const { return m_p.SupportWebURL; }
    void setSupportWebURL(const QString& value) { m_p.SupportWebURL = value; }

    QString Terms() const { return m_p.Terms; }
    void setTerms(const QString& value) { m_p.Terms = value; }
    bool AgreeToTerms() const { return m_p.AgreeToTerms; }
    void setAgreeToTerms(bool value) { m_p.AgreeToTerms = value; }
    QString ThankYou() const { return m_p.ThankYou; }
    void setThankYou(const QString& value) { m_p.ThankYou = value; }

    QString PublishingFTPURL() const { return m_p.PublishingFTPURL; }
    void setPublishingFTPURL(const QString& value) { m_p.PublishingFTPURL = value; }
    bool PublishingFTPAnonymous() const { return m_p.PublishingFTPAnonymous; }
    void setPublishingFTPAnonymous(bool value) { m_p.PublishingFTPAnonymous = value; }
    QString PublishingFTPUserName() const { return m_p.PublishingFTPUserName; }
    void setPublishingFTPUserName(const QString& value) { m_p.PublishingFTPUserName = value; }
    QString PublishingFTPPassword() const { return m_p.PublishingFTPPassword; }
    void setPublishingFTPPassword(const QString& value) { m_p.PublishingFTPPassword = value; }
    QString UpdateWebURL() const { return m_p.UpdateWebURL; }
    void setUpdateWebURL(const QString& value) { m_p.UpdateWebURL = value; }
    QString UpdateFTPURL() const { return m_p.UpdateFTPURL; }
    void setUpdateFTPURL(const QString& value) { m_p.UpdateFTPURL = value; }
    bool UpdateFTPAnonymous() const { return m_p.UpdateFTPAnonymous; }
    void setUpdateFTPAnonymous(bool value) { m_p.UpdateFTPAnonymous = value; }
    QString UpdateFTPUserName() const { return m_p.UpdateFTPUserName; }
    void setUpdateFTPUserName(const QString& value) { m_p.UpdateFTPUserName = value; }
    QString UpdateFTPPassword() const { return m_p.UpdateFTPPassword; }
    void setUpdateFTPPassword(const QString& value) { m_p.UpdateFTPPassword = value; }

    QString PublishingWebURL() const { return m_p.PublishingWebURL; }
    void setPublishingWebURL(const QString& value) { m_p.PublishingWebURL = value; }
    QString PublishingWebOS() const { return m_p.PublishingWebOS; }
    void setPublishingWebOS(const QString& value) { m_p.PublishingWebOS = value; }
    QString PublishingWebServer() const { return m_p.PublishingWebServer; }
    void setPublishingWebServer(const QString& value) { m_p.PublishingWebServer = value; }
    QString PublishingWebTimeZone() const { return m_p.PublishingWebTimeZone; }
    void setPublishingWebTimeZone(const QString& value) { m_p.PublishingWebTimeZone = value; }
    qint32 GMTBias() const { return m_p.GMTBias; }
    void setGMTBias(qint32 value) { m_p.GMTBias = value; }
    bool PublishingWebSupportsASP() const { return m_p.PublishingWebSupportsASP; }
    void setPublishingWebSupportsASP(bool value) { m_p.PublishingWebSupportsASP = value; }
    bool PublishingWebSupportsCGI() const { return m_p.PublishingWebSupportsCGI; }
    void setPublishingWebSupportsCGI(bool value) { m_p.PublishingWebSupportsCGI = value; }

    // These three report a fixed default while the stored text is blank; the file keeps the
    // stored text.
    QString PageName() const;
    void setPageName(const QString& value) { m_p.PageName = value; }
    QString HTMLFileExt() const;
    void setHTMLFileExt(const QString& value) { m_p.HTMLFileExt = value; }
    QString MediaFolder() const;
    void setMediaFolder(const QString& value) { m_p.MediaFolder = value; }

    QString CustomerSignupURL() const { return m_p.CustomerSignupURL; }
    void setCustomerSignupURL(const QString& value) { m_p.CustomerSignupURL = value; }
    QString CustomerActivationURL() const { return m_p.CustomerActivationURL; }
    void setCustomerActivationURL(const QString& value) { m_p.CustomerActivationURL = value; }
    QString CustomDomainFolderURL() const { return m_p.CustomDomainFolderURL; }
    void setCustomDomainFolderURL(const QString& value) { m_p.CustomDomainFolderURL = value; }
    QString ContentTrackingURL() const { return m_p.ContentTrackingURL; }
    void setContentTrackingURL(const QString& value) { m_p.ContentTrackingURL = value; }
    QString CustomerIDFields() const { return m_p.CustomerIDFields; }
    void setCustomerIDFields(const QString& value) { m_p.CustomerIDFields = value; }
    QString SystemAdministrator() const { return m_p.SystemAdministrator; }
    void setSystemAdministrator(const QString& value) { m_p.SystemAdministrator = value; }
    QString WebAdministrator() const { return m_p.WebAdministrator; }
    void setWebAdministrator(const QString& value) { m_p.WebAdministrator = value; }

    qint16 VersionMajor() const { return m_p.VersionMajor; }
    void setVersionMajor(qint16 value) { m_p.VersionMajor = value; }
    qint16 VersionMinor() const { return m_p.VersionMinor; }
    void setVersionMinor(qint16 value) { m_p.VersionMinor = value; }
    // Counted up by each save while VersionAuto is set and Updated is greater than 0.
    qint32 VersionRevision() const { return m_p.VersionRevision; }
    void setVersionRevision(qint32 value) { m_p.VersionRevision = value; }
    bool VersionAuto() const { return m_p.VersionAuto; }
    void setVersionAuto(bool value) { m_p.VersionAuto = value; }
    QString VersionComments() const { return m_p.VersionComments; }
    void setVersionComments(const QString& value) { m_p.VersionComments = value; }
    // Days since 30 December 1899; 0 for none.
    double Updated() const { return m_p.Updated; }
    void setUpdated(double value) { m_p.Updated = value; }
    QString CompanyGuid() const { return m_p.CompanyGuid; }
    void setCompanyGuid(const QString& value) { m_p.CompanyGuid = value; }
    qint32 SkillLevel() const { return m_p.SkillLevel; }
    void setSkillLevel(qint32 value) { m_p.SkillLevel = value; }

    // Before a save: the logo picture to store (its file name part is stored with it).
    // After a load: the full path of the logo that this load extracted into Platform::privateTempFolder(),
    // or empty when it extracted none.
    QString LogoFilename() const { return m_p.LogoFilename; }
    void setLogoFilename(const QString& value) { m_p.LogoFilename = value; }

    std::shared_ptr<Offerings> PaymentMethods();
    std::shared_ptr<Offerings> Technologies();
    std::shared_ptr<Offerings> Services();
    std::shared_ptr<Offerings> Industries();
    std::shared_ptr<Offerings> Languages();
    std::shared_ptr<cvWHP::MasterFeatures> MasterFeatures();
    std::shared_ptr<cvWHP::Plans> Plans();
    std::shared_ptr<cvWHP::Keywords> Keywords();
    std::shared_ptr<cvWHP::Interfaces> Interfaces();
    std::shared_ptr<cvWHP::MenuItems> MenuItems();

    // The store's callbacks for Save and Load.
    void WriteFileData(cvFile::File& file) override;
    void ReadFileData(cvFile::File& file) override;

private:
    struct Lists {
        std::shared_ptr<Offerings> paymentMethods;
        std::shared_ptr<Offerings> technologies;
        std::shared_ptr<Offerings> services;
        std::shared_ptr<Offerings> industries;
        std::shared_ptr<Offerings> languages;
        std::shared_ptr<cvWHP::MasterFeatures> masterFeatures;
        std::shared_ptr<cvWHP::Plans> plans;
        std::shared_ptr<cvWHP::Keywords> keywords;
        std::shared_ptr<cvWHP::Interfaces> interfaces;
        std::shared_ptr<cvWHP::MenuItems> menuItems;
    };

    struct Profile {
        QString Guid, Name, Street, City, State, PostalCode, Country;
        QString Phone, Fax, Email, WebURL, Community, Description, DescriptionHTML;
        QString SalesPhone, SalesTollFreePhone, SalesFax, SalesEmail, SalesWebURL;
        QString SupportPhone, SupportTollFreePhone, SupportFax, SupportEmail, SupportWebURL;
        QString Terms;
        bool AgreeToTerms = false;
        QString ThankYou, PublishingFTPURL;
        bool PublishingFTPAnonymous = false;
        QString PublishingFTPUserName, PublishingFTPPassword, UpdateWebURL, UpdateFTPURL;
        bool UpdateFTPAnonymous = false;
        QString UpdateFTPUserName, UpdateFTPPassword;
        QString PublishingWebURL, PublishingWebOS, PublishingWebServer, PublishingWebTimeZone;
        bool PublishingWebSupportsASP = false;
        bool PublishingWebSupportsCGI = false;
        QString PageName, HTMLFileExt, MediaFolder;
        QString CustomerSignupURL, CustomerActivationURL, CustomDomainFolderURL, ContentTrackingURL;
        QString CustomerIDFields, SystemAdministrator, WebAdministrator;
        qint16 VersionMajor = 0;
        qint16 VersionMinor = 0;
        qint32 VersionRevision = 0;
        bool VersionAuto = false;
        QString VersionComments;
        qint32 GMTBias = 0;
        double Updated = 0;
        QString CompanyGuid;
        qint32 SkillLevel = 0;
        QString LogoFilename;
        Lists lists;

        // The values of a cleared profile.
        static Profile cleared();
        // The information block after Guid, in file order.
        template <typename IO> void transferInformation(IO& io);
        // The ten lists in file order.
        template <typename IO> void transferLists(IO& io);
    };

    cvFile::File& file();
    static bool readProfileHeader(cvFile::File& file, qint16& major, qint16& minor);

    std::unique_ptr<cvFile::File> m_file;
    Profile m_p;
    WHPReadConstants m_readHeader = WHPReadConstants::cvAll;
    bool m_saveLogo = false;
};

} // namespace cvWHP
