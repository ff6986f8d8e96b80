/*
 * Turns style sheet text into the theme values of nine style objects and stores those objects in a
 * property bag. ParseCSS walks the text line by line, finds the object through Item and leaves
 * each declaration inside a block to parseProperty. This collection's own objects are reached
 * through slot, so the array may hold empty places at any time. The switches live in the objects
 * alone, which is why the setters loop over all nine.
 */
#include "CThemeBase.h"

#include "BagFields.h"
#include "FunctionLibrary/TextFunctions.h"
#include "PropertyBagX.h"
#include "ThemeSupportFunctions.h"

namespace cvTheme {

namespace {

// Serves both as the names Item compares and as the bag keys, so a change here also changes what
// stored themes are read by. The position is the slot number; Item relies on the top bar font
// being at 1.
const char* const kBaseKeys[CThemeBase::ObjectCount] = {"Base", "TopBarFont", "Body", "H1", "H2",
                                                        "H3",   "H4",         "H5",   "H6"};

} // namespace

std::shared_ptr<CThemeBaseObject>& CThemeBase::slot(int index) {
    // An object made here starts with its switches off, as the collection has no record of earlier
    // settings; index must be 0 to 8.
    std::shared_ptr<CThemeBaseObject>& item = m_items[index];
    if (!item)
        item = std::make_shared<CThemeBaseObject>();
    return item;
}

void CThemeBase::setUseThemeSettings(bool value) {
    for (int i = 0; i < ObjectCount; ++i)
        slot(i)->setUseThemeSettings(value);
}

void CThemeBase::setUseCustomSettings(bool value) {
    for (int i = 0; i < ObjectCount; ++i)
        slot(i)->setUseCustomSettings(value);
}

void CThemeBase::setIncludePath(bool value) {
    for (int i = 0; i < ObjectCount; ++i)
        slot(i)->setIncludePath(value);
}

std::shared_ptr<CThemeBaseObject> CThemeBase::Item(const QString& name) {
    const QString lower = name.toLower();
    if (lower == QLatin1String("topbar-font"))
        return slot(1);
    for (int i = 0; i < ObjectCount; ++i)
        if (lower == QString::fromLatin1(kBaseKeys[i]).toLower())
            return slot(i);
    return nullptr;
}

// Applies the first rule whose prefix starts the line; a line that fits no rule changes nothing.
// As only the start is compared, "background-color: red" is not mistaken for "color:".
void CThemeBase::parseProperty(CThemeBaseObject& object, const QString& line, const QString& folder) {
    using P = CThemeBaseObject;
    struct Rule {
        const char* prefix;
        QString (*read)(const QString&);
        P::Property property;
    };
    static const Rule rules[] = {
        {"top-bar-button:", GetURLValue, P::TopBarButtonValue},
        {"version:", GetURLValue, P::VersionValue},
        {"navbutton-background-color:", GetURLValue, P::NavButtonBackgroundColorValue},
        {"background-image:", GetURLValue, P::BackgroundImageValue},
        {"font-family:", GetStyleValue, P::FontFamilyValue},
        {"font-weight:", GetStyleValue, P::FontWeightValue},
        {"color:", ParseRGBColor, P::ColorValue},
        {"text-align:", GetStyleValue, P::TextAlignValue},
        {"vertical-align:", GetStyleValue, P::VerticalAlignValue},
    };
    for (const Rule& rule : rules) {
        if (line.startsWith(QLatin1String(rule.prefix), Qt::CaseInsensitive)) {
            const QString value = rule.read(line);
            const bool image =
                rule.property == P::TopBarButtonValue || rule.property == P::BackgroundImageValue;
            object.setThemeValue(rule.property, image ? BundleImageName(folder, value) : value);
            return;
        }
    }
}

void CThemeBase::ParseCSS(const QString& folder, QString& text) {
    bool inBlock = false;
    QString selector;
    std::shared_ptr<CThemeBaseObject> current;
    while (!text.isEmpty()) {
        const QString line = GetNextLine(text);
        if (inBlock) {
            if (IsBraceLine(line, QLatin1Char('}')))
                inBlock = false;
            else
                parseProperty(*current, line, folder);
            continue;
        }
        if (IsStyleTagLine(line))
            continue;
        if (!line.contains(QLatin1Char('{'))) {
            selector = NormalizeSelector(line);
            continue;
        }
        current = Item(selector);
        if (current) {
            // From here until the closing brace current is not null, which parseProperty depends
            // on; the rest of the brace line is not read.
            inBlock = true;
            continue;
        }
        // A rule on one line, named by its first word: the body's background image.
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        // For "body { background-image: url('a.gif') }" the word is "body". A line without a space
        // gives an empty word, for which Item returns null.
        const QString word = space < 0 ? QString() : FunctionLibrary::TrimBlanks(line.left(space + 1));
        if (const std::shared_ptr<CThemeBaseObject> object = Item(word)) {
            object->setWorkingFolder(folder);
            if (line.contains(QLatin1String("body"), Qt::CaseInsensitive)) {
                QString unquoted = line;
                unquoted.remove(QLatin1Char('\''));
                object->setThemeValue(CThemeBaseObject::BackgroundImageValue,
                                      BundleImageName(folder, GetURLValue(unquoted)));
            }
        }
    }
}

void CThemeBase::ClearThemeValues() {
    for (int i = 0; i < ObjectCount; ++i)
        slot(i)->clearThemeValues();
}

std::shared_ptr<CThemeBase> CThemeBase::Clone() {
    auto copy = std::make_shared<CThemeBase>();
    // Copying the pointers would let both collections change the same objects; the copied state
    // includes switches, folder and custom values.
    for (int i = 0; i < ObjectCount; ++i)
        copy->m_items[i] = std::make_shared<CThemeBaseObject>(*slot(i));
    return copy;
}

void CThemeBase::Assign(CThemeBase& other) {
    // Copies into the objects, not the pointers, so one obtained earlier from Item shows the new
    // state.
    for (int i = 0; i < ObjectCount; ++i)
        *slot(i) = *other.slot(i);
}

void CThemeBase::WriteProperties(PropertyBagX& PropBag) {
    for (int i = 0; i < ObjectCount; ++i)
        PropBag.WriteProperty(QString::fromLatin1(kBaseKeys[i]), BagValue::Object(slot(i)));
}

void CThemeBase::ReadProperties(const PropertyBagX& PropBag) {
    // Replaces the pointers, unlike Assign: an object obtained from Item before this call no
    // longer belongs to the collection.
    for (int i = 0; i < ObjectCount; ++i)
        m_items[i] = BagFields::readObject<CThemeBaseObject>(PropBag, QString::fromLatin1(kBaseKeys[i]));
}

} // namespace cvTheme
