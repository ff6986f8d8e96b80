/*
 * Moves a hosting provider's profile between memory and its file, and hands out its fields and
 * lists. Save and Load give this object to the File store, whose callbacks WriteFileData and
 * ReadFileData do the field work through a ProfileWriter or a ProfileReader. Both directions share
 * the two transfer templates, so the order of calls in them is the file layout. A load fills a
 * separate Profile and moves it into m_p at the end, while the lists in m_p are created on first
 * use and shared with callers.
 */
#include "WHP.h"

#include "FunctionLibrary/TextFunctions.h"
#include "Overflow.h"
#include "Platform/AnsiCodec.h"
#include "Platform/ComError.h"
#include "Platform/Err.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/OleDate.h"
#include "Platform/PathConfinement.h"
#include "Platform/PrivateTempFolder.h"
#include "Platform/SaveFile.h"
#include "Platform/TreeView.h"
#include "ProfileReader.h"
#include "ProfileWriter.h"
#include "cvSupp/FileKey.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>

using cvFile::File;
using cvSupp::fileKey;
using FunctionLibrary::TrimBlanks;

namespace cvWHP {

// Written first by WriteFileData and compared exactly by readProfileHeader, so changing even one
// character makes existing files load as NotAProfile.
const QString WHP::FileHeader = QStringLiteral("Corvana Web Hosting Provider Profile");

namespace {

// Fills the caller's own pointer when it is null, so later calls return the same list and nothing
// needs to create the lists up front.
template <typename List> List& ensure(std::shared_ptr<List>& list) {
    if (!list)
        list = std::make_shared<List>();
    return *list;
}

// The logo picture to store: the whole file as ANSI text, or empty when no file of that name
// exists. A file that exists but cannot be read ends the save.
QString readLogo(const QString& path) {
    // A missing file gives empty text and lets the save go on; WriteFileData still stores the name
    // in that case.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QString();
    QFile logo(path);
    if (!logo.open(QIODevice::ReadOnly))
        throw Platform::ComError(
            Platform::ErrorNumbers::PathFileAccessError, QStringLiteral("WHP.Save"),
            QStringLiteral("Cannot read the logo file %1: %2").arg(path, logo.errorString()));
    // The file format carries the picture as a text field, so the bytes become characters here and
    // ReadFileData turns them back with AnsiCodec::encode.
    return Platform::AnsiCodec::decode(logo.readAll());
}

// The stored logo name reduced to a plain file name: the part after the last "/" or "\",
// without control characters. Empty when nothing usable is left.
QString cleanLogoName(const QString& stored) {
    // lastIndexOf gives -1 when a separator is absent, so a bare name starts at 0 and is kept
    // whole. In "C:\art\logo.png" the last backslash is at 6, and the name is taken from 7 on:
    // "logo.png".
    QString name =
        stored.mid(std::max(stored.lastIndexOf(QLatin1Char('/')), stored.lastIndexOf(QLatin1Char('\\'))) + 1);
    // Control characters go before the trim and the dot check, so they cannot hide either: a dot,
    // a null character and a dot become "..", which is then refused.
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c.isNull(); });
    name = name.trimmed();
    // These two name a folder, not a file.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

// Writes the logo into the program's private temporary folder under its cleaned name, replacing
// a file of that name. Returns the path written, or empty when nothing was written.
QString extractLogo(const QString& storedName, const QByteArray& content) {
    const QString name = cleanLogoName(storedName);
    const QString folder = Platform::privateTempFolder();
    if (name.isEmpty() || folder.isEmpty())
        return QString();
    const std::optional<QString> path = Platform::confinedJoin(folder, name);
    // The parent of the joined path must be the temporary folder itself, so a path in one of its
    // subfolders is refused as well.
    if (!path || QFileInfo(*path).absolutePath() != QFileInfo(folder).absoluteFilePath())
        return QString();
    Platform::SaveFile target(*path);
    // The path is returned only when open, write and commit all succeed; a write of fewer bytes
    // than the content counts as a failure.
    if (!target.open(QIODevice::WriteOnly) || target.write(content) != content.size() || !target.commit())
        return QString();
    return *path;
}

} // namespace

WHP::WHP() = default;
WHP::~WHP() = default;

// The member defaults give version 0.0 with VersionAuto off; a cleared profile starts at 1.0 with
// it on. A newly constructed WHP holds the member defaults until Clear or Load runs.
WHP::Profile WHP::Profile::cleared() {
    Profile profile;
    profile.VersionMajor = 1;
    profile.VersionMinor = 0;
    profile.VersionAuto = true;
    return profile;
}

// Runs with a ProfileWriter on save and a ProfileReader on load. The fields are reached by pointer
// and reference because the reader stores into them. Moving, adding or dropping a call shifts
// every later field and breaks existing files.
template <typename IO> void WHP::Profile::transferInformation(IO& io) {
    for (QString* text : {&Name,
                          &Street,
                          &City,
                          &State,
                          &PostalCode,
                          &Country,
                          &Phone,
                          &Fax,
                          &Email,
                          &WebURL,
                          &Community,
                          &Description,
                          &DescriptionHTML,
                          &SalesPhone,
                          &SalesTollFreePhone,
                          &SalesFax,
                          &SalesEmail,
                          &SalesWebURL,
                          &SupportPhone,
                          &SupportTollFreePhone,
                          &SupportFax,
                          &SupportEmail,
                          &SupportWebURL,
                          &Terms})
        io.text(*text);
    io.flag(AgreeToTerms);
    io.text(ThankYou);
    io.text(PublishingFTPURL);
    io.flag(PublishingFTPAnonymous);
    for (QString* text : {&PublishingFTPUserName, &PublishingFTPPassword, &UpdateWebURL, &UpdateFTPURL})
        io.text(*text);
    io.flag(UpdateFTPAnonymous);
    for (QString* text : {&UpdateFTPUserName, &UpdateFTPPassword, &PublishingWebURL, &PublishingWebOS,
                          &PublishingWebServer, &PublishingWebTimeZone})
        io.text(*text);
    io.flag(PublishingWebSupportsASP);
    io.flag(PublishingWebSupportsCGI);
    for (QString* text : {&PageName, &HTMLFileExt, &MediaFolder, &CustomerSignupURL, &CustomerActivationURL,
                          &CustomDomainFolderURL, &ContentTrackingURL, &CustomerIDFields,
                          &SystemAdministrator, &WebAdministrator})
        io.text(*text);
    // The widths belong to the layout: 16 bits for the major and minor number, 32 bits for the
    // revision.
    io.int16(VersionMajor);
    io.int16(VersionMinor);
    io.int32(VersionRevision);
    io.flag(VersionAuto);
    io.text(VersionComments);
    io.int32(GMTBias);
    io.real(Updated);
}

// A profile that never had a list touched holds null pointers, so ensure supplies an empty list
// for each before it is passed by reference. The order is part of the file layout.
template <typename IO> void WHP::Profile::transferLists(IO& io) {
    io.list(QStringLiteral("payment method"), ensure(lists.paymentMethods));
    io.list(QStringLiteral("technology"), ensure(lists.technologies));
    io.list(QStringLiteral("service"), ensure(lists.services));
    io.list(QStringLiteral("industry"), ensure(lists.industries));
    io.list(QStringLiteral("language"), ensure(lists.languages));
    io.list(QStringLiteral("master feature"), ensure(lists.masterFeatures));
    io.list(QStringLiteral("plan"), ensure(lists.plans));
    io.list(QStringLiteral("keyword"), ensure(lists.keywords));
    io.list(QStringLiteral("interface"), ensure(lists.interfaces));
    io.list(QStringLiteral("menu item"), ensure(lists.menuItems));
}

File& WHP::file() {
    if (!m_file)
        m_file = std::make_unique<File>();
    return *m_file;
}

// Exceptions stop here and become a return value. The error state is set as well, so a caller can
// still fetch the description after a nonzero result.
qint32 WHP::Save(const QString& szFileName) {
    try {
        file().setFilename(szFileName);
        file().WriteFile(*this);
        return 0;
    } catch (const Platform::ComError& e) {
        e.record();
        return e.number();
    } catch (const std::exception& e) {
        Platform::Err::Set(Platform::ErrorNumbers::E_FAIL, QStringLiteral("WHP.Save"),
                           QString::fromLocal8Bit(e.what()));
        return Platform::ErrorNumbers::E_FAIL;
    }
}

// Clearing first means a load that fails does not leave the previous profile behind. The result is
// the number left in the error state, which is why ReadFileData clears that state when it
// succeeds.
qint32 WHP::Load(const QString& szFileName) {
    Clear();
    file().setFilename(szFileName);
    file().ReadFile(*this);
    return Platform::Err::Number();
}

void WHP::Clear() {
    // Replaces the whole Profile, lists included. A list that a caller still holds lives on but no
    // longer belongs to this object.
    m_p = Profile::cleared();
}

void WHP::WriteFileData(File& store) {
    // Counted up before the fields are written, so the file holds the new number: revision 7 in
    // memory is stored as 8. At 2147483647 the increment would overflow a signed integer, so
    // raiseOverflow is called first.
    if (m_p.Updated > 0 && m_p.VersionAuto) {
        if (m_p.VersionRevision == std::numeric_limits<qint32>::max())
            raiseOverflow();
        ++m_p.VersionRevision;
    }
    // The header goes out under an empty key and everything after it under fileKey().
    // readProfileHeader switches at the same point, and the two must stay in step.
    store.setKeyData(QString());
    store.WriteStr(FileHeader);
    store.setKeyData(fileKey());

    ProfileWriter out(store);
    out.int16(FormatMajor);
    out.int16(FormatMinor);
    // The time of writing and two zero integers fill fixed places that readProfileHeader reads and
    // drops.
    out.real(Platform::OleDate::fromDateTime(QDateTime::currentDateTime()));
    out.int32(0);
    out.int32(0);
    out.text(m_p.Guid);
    m_p.transferInformation(out);
    // Only the file name is stored, not the folder: "art/logo.png" becomes "logo.png".
    out.text(m_p.LogoFilename.isEmpty() ? QString() : QFileInfo(m_p.LogoFilename).fileName());
    out.text(readLogo(m_p.LogoFilename));
    m_p.transferLists(out);
    out.text(m_p.CompanyGuid);
    out.int32(m_p.SkillLevel);
    // Closes the file; ReadFileData stops after SkillLevel and does not read this byte.
    out.byte(255);
}

// Leaves the store just before the Guid, where ReadFileData carries on with a reader of its own.
// Returns false when the first string cannot be read or differs from FileHeader; major and minor
// are then untouched.
bool WHP::readProfileHeader(File& store, qint16& major, qint16& minor) {
    QString header;
    store.setKeyData(QString());
    store.ReadStr(header);
    const bool readable = Platform::Err::Number() == 0;
    store.setKeyData(fileKey());
    if (!readable || header != FileHeader)
        return false;
    ProfileReader in(store);
    in.setPlace(QStringLiteral("format version"));
    double written = 0;
    qint32 reserved = 0;
    in.int16(major);
    in.int16(minor);
    in.real(written);
    in.int32(reserved);
    in.int32(reserved);
    return true;
}

void WHP::ReadFileData(File& store) {
    qint16 major = 0;
    qint16 minor = 0;
    if (!readProfileHeader(store, major, minor))
        throw Platform::ComError(NotAProfile, QStringLiteral("WHP.Load"),
                                 QStringLiteral("%1 is not a provider profile.").arg(store.Filename()));

    Profile fresh = Profile::cleared();
    ProfileReader in(store);
    in.setPlace(QStringLiteral("information block"));
    in.text(fresh.Guid);
    // The Guid is checked before the rest is read. completeBaseName drops only the last suffix, so
    // "a.b.cwh" is compared as "a.b".
    if (fresh.Guid.compare(QFileInfo(store.Filename()).completeBaseName(), Qt::CaseInsensitive) != 0) {
        m_p.Guid = fresh.Guid;
        throw Platform::ComError(GuidMismatch, QStringLiteral("WHP.Load"),
                                 QStringLiteral("The provider %1 does not match the profile's file name %2.")
                                     .arg(fresh.Guid, store.Filename()));
    }
    fresh.transferInformation(in);
    // The short read stops here, leaving the logo name and the company fields empty and the lists
    // null until an accessor creates them.
    if (m_readHeader == WHPReadConstants::cvWHPInfo) {
        m_p = std::move(fresh);
        Platform::Err::Clear();
        return;
    }

    QString logoName;
    QString logoContent;
    in.setPlace(QStringLiteral("logo"));
    in.text(logoName);
    in.text(logoContent);
    in.setPlace(QString());
    fresh.transferLists(in);
    // The company fields exist from format 3.1 on: 3.0 and 2.9 skip them, 3.1 and 4.0 read them.
    // Reading them from an older file would take in data that is not theirs.
    if (major > 3 || (major == 3 && minor >= 1)) {
        in.setPlace(QStringLiteral("company fields"));
        in.text(fresh.CompanyGuid);
        in.int32(fresh.SkillLevel);
    }
    // Done after all fields are read, so a file that breaks off earlier leaves no picture on disk.
    // A failed extraction leaves LogoFilename empty and the load still succeeds.
    if (m_saveLogo && !logoName.isEmpty() && !logoContent.isEmpty())
        fresh.LogoFilename = extractLogo(logoName, Platform::AnsiCodec::encode(logoContent));
    m_p = std::move(fresh);
    Platform::Err::Clear();
}

std::shared_ptr<Plan> WHP::GetPlan(const QString& szPlanName) {
    const QString wanted = TrimBlanks(szPlanName).toUpper();
    // The pointer returned by Plans() is a temporary, but m_p holds the list too, so it outlives
    // the loop. A blank wanted name matches the first plan with a blank name.
    for (const auto& plan : *Plans())
        if (TrimBlanks(plan->Name()).toUpper() == wanted)
            return plan;
    return nullptr;
}

void WHP::DisplayKeywords(Platform::TreeView& tvwExplorer) {
    tvwExplorer.Clear();
    displayKeywords(*Keywords(), tvwExplorer, QString());
}

// The blank test uses a trimmed copy, but text that is not blank is returned as stored, with any
// surrounding blanks.
QString WHP::PageName() const {
    return TrimBlanks(m_p.PageName).isEmpty() ? QStringLiteral("default") : m_p.PageName;
}

QString WHP::HTMLFileExt() const {
    return TrimBlanks(m_p.HTMLFileExt).isEmpty() ? QStringLiteral("htm") : m_p.HTMLFileExt;
}

QString WHP::MediaFolder() const {
    return TrimBlanks(m_p.MediaFolder).isEmpty() ? QStringLiteral("media") : m_p.MediaFolder;
}

// Like the other list accessors, returns the profile's own list, so changes to it go into the next
// save. After Clear or a successful Load, fetch it again: the profile then holds a different one.
std::shared_ptr<Offerings> WHP::PaymentMethods() {
    ensure(m_p.lists.paymentMethods);
    return m_p.lists.paymentMethods;
}

std::shared_ptr<Offerings> WHP::Technologies() {
    ensure(m_p.lists.technologies);
    return m_p.lists.technologies;
}

std::shared_ptr<Offerings> WHP::Services() {
    ensure(m_p.lists.services);
    return m_p.lists.services;
}

std::shared_ptr<Offerings> WHP::Industries() {
    ensure(m_p.lists.industries);
    return m_p.lists.industries;
}

std::shared_ptr<Offerings> WHP::Languages() {
    ensure(m_p.lists.languages);
    return m_p.lists.languages;
}

std::shared_ptr<cvWHP::MasterFeatures> WHP::MasterFeatures() {
    ensure(m_p.lists.masterFeatures);
    return m_p.lists.masterFeatures;
}

std::shared_ptr<cvWHP::Plans> WHP::Plans() {
    ensure(m_p.lists.plans);
    return m_p.lists.plans;
}

std::shared_ptr<cvWHP::Keywords> WHP::Keywords() {
    ensure(m_p.lists.keywords);
    return m_p.lists.keywords;
}

std::shared_ptr<cvWHP::Interfaces> WHP::Interfaces() {
    ensure(m_p.lists.interfaces);
    return m_p.lists.interfaces;
}

std::shared_ptr<cvWHP::MenuItems> WHP::MenuItems() {
    ensure(m_p.lists.menuItems);
    return m_p.lists.menuItems;
}

} // namespace cvWHP
