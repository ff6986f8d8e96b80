#include "CColor.h"

#include "BagFields.h"
#include "FunctionLibrary/TextFunctions.h"
#include "PropertyBagX.h"
#include "ThemeSupportFunctions.h"

namespace cvTheme {

namespace {

const char* const kKeys[CColor::ObjectCount] = {"Link", "Visited", "Active", "Body", "Table", "H1",
                                                "H2",   "H3",      "H4",     "H5",   "H6"};

bool startsWith(const QString& line, const char* prefix) {
    return line.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

} // namespace

std::shared_ptr<CColorObject>& CColor::slot(int index) {
    std::shared_ptr<CColorObject>& item = m_items[index];
    if (!item)
        item = std::make_shared<CColorObject>();
    return item;
}

void CColor::setUseThemeSettings(bool value) {
    for (int i = 0; i < ObjectCount; ++i)
        slot(i)->setUseThemeSettings(value);
}

void CColor::setUseCustomSettings(bool value) {
    for (int i = 0; i < ObjectCount; ++i)
        slot(i)->setUseCustomSettings(value);
}

void CColor::SetIndex(qint16 value) {
    m_index = value;
    for (int i = 0; i < ObjectCount; ++i)
        slot(i)->setIndex(value);
}

std::shared_ptr<CColorObject> CColor::Item(const QString& name) {
    const QString lower = name.toLower();
    for (int i = 0; i < ObjectCount; ++i)
        if (lower == QString::fromLatin1(kKeys[i]).toLower())
            return slot(i);
    return nullptr;
}

void CColor::ParseCSS(const QString& folder, QString& text, qint16 set) {
    Q_UNUSED(folder);
    const qint16 selected = m_index;
    SetIndex(set);
    bool inBlock = false;
    QString selector;
    std::shared_ptr<CColorObject> current;
    while (!text.isEmpty()) {
        const QString line = GetNextLine(text);
        if (inBlock) {
            if (IsBraceLine(line, QLatin1Char('}')))
                inBlock = false;
            else if (startsWith(line, "color:"))
                current->setThemeColor(ParseRGBColor(line));
            else if (startsWith(line, "background-color:"))
                current->setThemeBackgroundColor(ParseRGBColor(line));
            else if (startsWith(line, "table-border-color-light:"))
                current->setThemeTableBorderColorLight(ParseRGBColor(line));
            else if (startsWith(line, "table-border-color-dark:"))
                current->setThemeTableBorderColorDark(ParseRGBColor(line));
            continue;
        }
        if (IsStyleTagLine(line))
            continue;
        if (IsBraceLine(line, QLatin1Char('{'))) {
            // A block of no element is read into an object that belongs to nothing.
            current = Item(selector);
            if (!current)
                current = std::make_shared<CColorObject>();
            inBlock = true;
            continue;
        }
        selector = FunctionLibrary::TrimBlanks(line);
        if (selector.startsWith(QLatin1String("a:")))
            selector.remove(0, 2);
    }
    SetIndex(selected);
}

void CColor::ClearThemeValues() {
    for (int i = 0; i < ObjectCount; ++i)
        slot(i)->clearThemeValues();
}

std::shared_ptr<CColor> CColor::Clone() {
    auto copy = std::make_shared<CColor>();
    copy->m_index = m_index;
    for (int i = 0; i < ObjectCount; ++i)
        copy->m_items[i] = std::make_shared<CColorObject>(*slot(i));
    return copy;
}

void CColor::Assign(CColor& other) {
    m_index = other.m_index;
    for (int i = 0; i < ObjectCount; ++i)
        *slot(i) = *other.slot(i);
}

void CColor::WriteProperties(PropertyBagX& PropBag) {
    PropBag.WriteProperty(QStringLiteral("Index"), BagValue::Integer(m_index), BagValue::Integer(0));
    for (int i = 0; i < ObjectCount; ++i)
        PropBag.WriteProperty(QString::fromLatin1(kKeys[i]), BagValue::Object(slot(i)));
}

void CColor::ReadProperties(const PropertyBagX& PropBag) {
    m_index = BagFields::readInteger(PropBag, QStringLiteral("Index"));
    for (int i = 0; i < ObjectCount; ++i)
        m_items[i] = BagFields::readObject<CColorObject>(PropBag, QString::fromLatin1(kKeys[i]));
}

} // namespace cvTheme
