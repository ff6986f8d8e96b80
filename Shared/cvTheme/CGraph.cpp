#include "CGraph.h"

#include "BagFields.h"
#include "PropertyBagX.h"
#include "ThemeSupportFunctions.h"

#include <QStringList>

namespace cvTheme {

namespace {

const char* const kKeys[CGraph::ObjectCount] = {"Base",       "BannerTxt",  "HorizNavTxt", "VertNavTxt",
                                                "NavTxtHome", "NavTxtNext", "NavTxtPrev",  "NavTxtUp"};

// The text that introduces a value in a graphics style sheet ("separator-image:",
// "navbutton-horiz-normal:").
QString prefixOf(CGraphObject::Property property) {
    switch (property) {
    case CGraphObject::SeparatorImageValue:
        return QStringLiteral("separator-image:");
    case CGraphObject::ListImage1Value:
        return QStringLiteral("list-image-1:");
    case CGraphObject::ListImage2Value:
        return QStringLiteral("list-image-2:");
    case CGraphObject::ListImage3Value:
        return QStringLiteral("list-image-3:");
    case CGraphObject::NavBannerImageValue:
        return QStringLiteral("nav-banner-image:");
    case CGraphObject::FontFamilyValue:
        return QStringLiteral("font-family:");
    case CGraphObject::FontWeightValue:
        return QStringLiteral("font-weight:");
    case CGraphObject::ColorValue:
        return QStringLiteral("color:");
    case CGraphObject::TextAlignValue:
        return QStringLiteral("text-align:");
    case CGraphObject::VerticalAlignValue:
        return QStringLiteral("vertical-align:");
    default: {
        // NavButton<Kind><State>: "navbutton-<kind>-<state>:".
        static const char* const kinds[] = {"horiz", "vert", "home", "next", "prev", "up"};
        static const char* const states[] = {"normal", "hovered", "pushed"};
        const int n = property - CGraphObject::NavButtonHorizNormalValue;
        return QStringLiteral("navbutton-%1-%2:")
            .arg(QLatin1String(kinds[n / 3]), QLatin1String(states[n % 3]));
    }
    }
}

struct Rule {
    QString prefix;
    CGraphObject::Property property;
};

// The prefixes in the order lines are matched: the banner first, then the other images, then
// the text values.
const QList<Rule>& rules() {
    static const QList<Rule> list = [] {
        QList<Rule> r;
        r.append({prefixOf(CGraphObject::NavBannerImageValue), CGraphObject::NavBannerImageValue});
        for (int p = 0; p < CGraphObject::PropertyCount; ++p) {
            const auto property = static_cast<CGraphObject::Property>(p);
            if (property != CGraphObject::NavBannerImageValue)
                r.append({prefixOf(property), property});
        }
        return r;
    }();
    return list;
}

QString valueOf(CGraphObject::Property property, const QString& line) {
    if (property < CGraphObject::ImageCount)
        return GetURLValue(line);
    if (property == CGraphObject::ColorValue)
        return ParseRGBColor(line);
    return GetStyleValue(line);
}

} // namespace

std::shared_ptr<CGraphObject>& CGraph::slot(int index) {
    std::shared_ptr<CGraphObject>& item = m_items[index];
    if (!item)
        item = std::make_shared<CGraphObject>();
    return item;
}

void CGraph::setUseThemeSettings(bool value) {
    for (int i = 0; i < ObjectCount; ++i)
        slot(i)->setUseThemeSettings(value);
}

void CGraph::setUseCustomSettings(bool value) {
    for (int i = 0; i < ObjectCount; ++i)
        slot(i)->setUseCustomSettings(value);
}

void CGraph::setIncludePath(bool value) {
    for (int i = 0; i < ObjectCount; ++i)
        slot(i)->setIncludePath(value);
}

void CGraph::SetIndex(qint16 value) {
    m_index = value;
    for (int i = 0; i < ObjectCount; ++i)
        slot(i)->setIndex(value);
}

std::shared_ptr<CGraphObject> CGraph::Item(const QString& name) {
    const QString lower = name.toLower();
    if (lower == QLatin1String("horiz-navtxt"))
        return slot(2);
    if (lower == QLatin1String("vert-navtxt"))
        return slot(3);
    for (int i = 0; i < ObjectCount; ++i)
        if (lower == QString::fromLatin1(kKeys[i]).toLower())
            return slot(i);
    return nullptr;
}

void CGraph::parseValue(CGraphObject& style, const QString& line) {
    for (const Rule& rule : rules()) {
        if (line.startsWith(rule.prefix, Qt::CaseInsensitive)) {
            style.setThemeValue(rule.property, valueOf(rule.property, line));
            return;
        }
    }
}

void CGraph::ParseCSS(const QString& folder, QString& text, qint16 set) {
    const qint16 selected = m_index;
    SetIndex(set);
    bool inRule = false;
    QString selector;
    std::shared_ptr<CGraphObject> current;
    while (!text.isEmpty()) {
        const QString line = GetNextLine(text);
        if (inRule) {
            if (IsBraceLine(line, QLatin1Char('}'))) {
                current->setWorkingFolder(folder);
                inRule = false;
            } else {
                parseValue(*current, line);
            }
            continue;
        }
        if (IsStyleTagLine(line))
            continue;
        if (IsBraceLine(line, QLatin1Char('{'))) {
            // A rule of no style is read into a style that belongs to nothing.
            current = Item(selector);
            if (!current)
                current = std::make_shared<CGraphObject>();
            inRule = true;
            continue;
        }
        selector = NormalizeSelector(line);
    }
    SetIndex(selected);
}

void CGraph::ClearThemeValues() {
    for (int i = 0; i < ObjectCount; ++i)
        slot(i)->clearThemeValues();
}

std::shared_ptr<CGraph> CGraph::Clone() {
    auto copy = std::make_shared<CGraph>();
    copy->m_index = m_index;
    for (int i = 0; i < ObjectCount; ++i)
        copy->m_items[i] = std::make_shared<CGraphObject>(*slot(i));
    return copy;
}

void CGraph::Assign(CGraph& other) {
    m_index = other.m_index;
    for (int i = 0; i < ObjectCount; ++i)
        *slot(i) = *other.slot(i);
}

void CGraph::WriteProperties(PropertyBagX& PropBag) {
    PropBag.WriteProperty(QStringLiteral("Index"), BagValue::Integer(m_index), BagValue::Integer(0));
    for (int i = 0; i < ObjectCount; ++i)
        PropBag.WriteProperty(QString::fromLatin1(kKeys[i]), BagValue::Object(slot(i)));
}

void CGraph::ReadProperties(const PropertyBagX& PropBag) {
    m_index = BagFields::readInteger(PropBag, QStringLiteral("Index"));
    for (int i = 0; i < ObjectCount; ++i)
        m_items[i] = BagFields::readObject<CGraphObject>(PropBag, QString::fromLatin1(kKeys[i]));
}

} // namespace cvTheme
