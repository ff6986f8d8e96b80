/*
 * Lets the user pick a theme for the current page and writes it into the open document. The choice
 * is made on a separate theme object and stored in the window, from where ApplyThemeSettings reads
 * it back. That step records the theme in the page object, brings the background picture into the
 * page's media folder, and then sets body, link, heading and table values through the editor's
 * DOM. The preview is brought up to date last. A style the theme does not have yields an empty
 * string, which is written like any other value.
 */
#include "PageTheme.h"

#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "PageDocuments.h"
#include "PageHtml.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/CBrand.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvTheme/BagValue.h"
#include "cvTheme/CColorObject.h"
#include "cvTheme/CTheme.h"
#include "cvTheme/CThemeBaseObject.h"
#include "cvTheme/PropertyBagX.h"
#include "frmDocument.h"
#include "project/ErrorTrap.h"
#include "project/MediaImport.h"
#include "project/ProjectItems.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace TamselEditor {

using cvTheme::BagValue;
using cvTheme::CTheme;
using FunctionLibrary::GetFileName;
using Platform::Html::ElementPtr;
using TamselProject::trapErrors;

namespace {

// The one key in the property bag; GetNewTheme has to write and read under the same name.
const QString kTheme = QStringLiteral("Theme");

// The caller names the colour wanted by a pointer to the getter, so one null check on the style
// serves the text, background and table border colours.
QString colorOf(CTheme& theme, const QString& style, QString (cvTheme::CColorObject::*value)() const) {
    const std::shared_ptr<cvTheme::CColorObject> object = theme.Color(style);
    return object ? ((*object).*value)() : QString();
}

QString fontFamilyOf(CTheme& theme, const QString& style) {
    const std::shared_ptr<cvTheme::CThemeBaseObject> object = theme.Base(style);
    return object ? object->FontFamily() : QString();
}

// The theme's background image as a file: read with the theme's paths in front; nothing for a
// bare name or an unset image (the folder alone).
QString backgroundImageFile(CTheme& theme) {
    // The setting belongs to the shared theme object, so it is switched on just for this read and
    // then put back as found. The image has to be read in between, since the file test below needs
    // a path with its folder.
    const bool included = theme.IncludePath();
    theme.setIncludePath(true);
    const std::shared_ptr<cvTheme::CThemeBaseObject> body = theme.Base(QStringLiteral("body"));
    const QString image = body ? body->BackgroundImage() : QString();
    theme.setIncludePath(included);
    return QFileInfo(image).isFile() ? image : QString();
}

// The body's background reference: the theme's image brought into the page folder's media
// folder, only when what the file holds is a picture; "" when there is none to use or it could
// not be copied. A file of the theme that is no picture is named to the user.
QString backgroundReference(CTheme& theme, const QString& pageKey, QWidget* owner) {
    if (!theme.UseBackgroundImage())
        return QString();
    // The picture is copied only into a media folder that already exists; none is created here.
    const QString media = TamselProject::GetMediaFolder(pageKey);
    if (media.isEmpty() || !FunctionLibrary::FolderExists(media))
        return QString();
    const QString image = backgroundImageFile(theme);
    if (image.isEmpty())
        return QString();
    const TamselProject::PictureCopy copy = TamselProject::CopyPictureFile(image, media);
    // A refusal is told to the user but does not stop the theme: the page goes on to get its
    // colours and fonts.
    if (copy.refused)
        Platform::Ui::msgBox(
            QStringLiteral("The background image ") + FunctionLibrary::QuoteText(GetFileName(image)) +
                QStringLiteral(" of the theme ") + FunctionLibrary::QuoteText(theme.CurrentThemeName()) +
                QStringLiteral(" is not a picture, so the page has no background image."),
            Platform::Ui::vbExclamation | Platform::Ui::vbOKOnly,
            TamselCore::CBrand::instance().FormCaption(), owner);
    // Built from the name of the copy and not of the theme's file, so it stays right if the two
    // differ. A copy ending in sky.jpg gives "media/sky.jpg", relative to the page.
    return copy.path.isEmpty() ? QString() : QStringLiteral("media/") + GetFileName(copy.path);
}

// Changes a heading only when its first child element is a FONT. Headings without one are left
// alone, and no FONT element is added.
void applyHeadingFonts(Platform::Html::Document& document, CTheme& theme) {
    const Platform::Html::ElementCollection all = document.all();
    for (int level = 1; level <= 6; ++level) {
        const QString tag = QStringLiteral("H") + QString::number(level);
        for (const ElementPtr& heading : all.tags(tag).toList()) {
            ElementPtr first;
            // "!" is the tag name the DOM gives a comment, so a comment in front of the FONT does
            // not hide it.
            for (const ElementPtr& child : heading->children().toList())
                if (child->tagName() != QLatin1String("!")) {
                    first = child;
                    break;
                }
            if (!first || first->tagName() != QLatin1String("FONT"))
                continue;
            // The heading's tag is also the name of its style in the theme, so an H2 takes the
            // font and colour stored under "H2".
            first->setAttribute(QStringLiteral("face"), fontFamilyOf(theme, tag));
            first->setAttribute(QStringLiteral("color"), colorOf(theme, tag, &cvTheme::CColorObject::Color));
        }
    }
}

void applyTableBorders(Platform::Html::Document& document, CTheme& theme) {
    const Platform::Html::ElementCollection tables = document.all().tags(QStringLiteral("TABLE"));
    // The collection takes its values in bulk, one per index: with three tables the indexes are 0,
    // 1 and 2 and each list repeats the colour three times. The two lists must be equally long.
    QList<int> indexes;
    for (int i = 0; i < tables.length(); ++i)
        indexes << i;
    // The engine has no such properties: they are the attributes.
    const QString dark =
        colorOf(theme, QStringLiteral("table"), &cvTheme::CColorObject::TableBorderColorDark);
    const QString light =
        colorOf(theme, QStringLiteral("table"), &cvTheme::CColorObject::TableBorderColorLight);
    tables.setAttributeOfEach(indexes, QStringLiteral("borderColorDark"), QStringList(indexes.size(), dark));
    tables.setAttributeOfEach(indexes, QStringLiteral("borderColorLight"),
                              QStringList(indexes.size(), light));
}

} // namespace

// Returns true only together with a new theme in the caller's pointer. On a cancelled dialog or an
// error the pointer keeps the theme it had.
bool GetNewTheme(std::shared_ptr<CTheme>& theme, QWidget* owner) {
    bool chosen = false;
    trapErrors(QStringLiteral("AppMain.GetNewTheme"), [&] {
        // The dialog works on this object, so what the user tries out and then cancels does not
        // touch the caller's theme.
        auto copy = std::make_shared<CTheme>();
        copy->setHelpFile(TamselCore::Settings::instance().HelpFile);
        cvTheme::PropertyBagX bag;
        bag.WriteProperty(kTheme, BagValue::Object(theme));
        bag.ReadProperty(kTheme, BagValue::Object(copy));
        // The caller may have no theme yet; the copy then keeps its own folders.
        if (theme) {
            copy->setWorkingFolder(theme->WorkingFolder());
            copy->setThemesFolder(theme->ThemesFolder());
        }
        // Only 1 counts as a choice; any other answer leaves the function without a result.
        if (copy->SelectTheme(copy, owner) != 1)
            return;
        bag.WriteProperty(kTheme, BagValue::Object(copy));
        // The cast gives null when the bag holds no theme object, which is treated like a
        // cancelled choice.
        auto result = std::dynamic_pointer_cast<CTheme>(bag.ReadProperty(kTheme).object());
        if (!result)
            return;
        // Assigned as the last step, directly before the flag, so nothing that can fail stands
        // between the new theme and the answer true.
        theme = std::move(result);
        chosen = true;
    });
    return chosen;
}

// Works on the theme held by the window, so a new one has to be stored there first. Without a
// theme the page is left as it is.
void ApplyThemeSettings(frmDocument& window) {
    trapErrors(QStringLiteral("AppMain.ApplyThemeSettings"), [&] {
        const std::shared_ptr<CTheme> theme = window.GetCurrentTheme();
        if (!theme)
            return;
        // Done before the document is touched, so the page object names the theme even when the
        // editor turns out to have no document. The file is stored by name, without its folder.
        if (const auto page = TamselProject::GetPage(window.Tag())) {
            page->setThemeName(theme->CurrentThemeName());
            page->setThemeFilename(GetFileName(theme->CurrentThemeFile()));
        }
        // Worked out ahead of the wait below, because copying the picture can bring up a message
        // box.
        const QString reference = backgroundReference(*theme, window.Tag(), &window);
        Platform::Html::HtmlEditor& editor = *window.docDHTMLEditor;
        // The document is fetched only once the editor has finished loading.
        editor.waitWhileBusy();
        const Platform::Html::DocumentPtr document = editor.DOM();
        if (!document)
            return;
        // Without a usable picture the attribute is removed, otherwise the background of the
        // previous theme would remain behind the new colours.
        if (const ElementPtr body = document->body()) {
            if (reference.isEmpty())
                body->removeAttribute(QStringLiteral("background"));
            else
                body->setAttribute(QStringLiteral("background"), reference);
        }
        using Color = cvTheme::CColorObject;
        // The document's colour properties take their values from four styles: "body" for
        // background and text, and "active", "link" and "visited" for the three link states.
        document->setProperty(QStringLiteral("bgColor"),
                              colorOf(*theme, QStringLiteral("body"), &Color::BackgroundColor));
        document->setProperty(QStringLiteral("fgColor"),
                              colorOf(*theme, QStringLiteral("body"), &Color::Color));
        document->setProperty(QStringLiteral("alinkColor"),
                              colorOf(*theme, QStringLiteral("active"), &Color::Color));
        document->setProperty(QStringLiteral("linkColor"),
                              colorOf(*theme, QStringLiteral("link"), &Color::Color));
        document->setProperty(QStringLiteral("vlinkColor"),
                              colorOf(*theme, QStringLiteral("visited"), &Color::Color));
        applyHeadingFonts(*document, *theme);
        applyTableBorders(*document, *theme);
        // Pending events run first, so that work queued by the changes is under way before the
        // wait for the editor.
        QCoreApplication::processEvents();
        // Looked up by the current page key and not taken from the window passed in, since the two
        // may differ; there may also be no such window.
        if (frmDocument* current = FindDocument(TamselProject::GetCurrentPageKey()))
            current->docDHTMLEditor->waitWhileBusy();
        // Comes last so that the preview takes over the finished values.
        CopyPagePropertiesToPreview();
    });
}

void ChooseTheme(QWidget* owner) {
    frmDocument* window = FindDocument(TamselProject::GetCurrentPageKey());
    if (!window)
        return;
    // A second pointer to the window's theme: GetNewTheme may replace it without changing what the
    // window holds.
    std::shared_ptr<CTheme> theme = window->GetCurrentTheme();
    if (!GetNewTheme(theme, owner))
        return;
    // Has to come before ApplyThemeSettings, which asks the window for its theme and would
    // otherwise apply the old one again.
    window->SetCurrentTheme(theme);
    ApplyThemeSettings(*window);
}

} // namespace TamselEditor
