/*
 * Holds a skin object's handlers and interprets their scripts. Outside calls enter through the
 * public runScript or through fireEvent, both at depth 0; the script is cut into statements, and
 * runStatement changes the shown image, its source rectangle or the transparency. A goto comes
 * back into runScript one level deeper. Every visible change ends by asking the form to redraw the
 * object's rectangle.
 */
#include "SkinObject.h"

#include "SkinForm.h"

#include <QRegularExpression>

namespace cvTSShared {

namespace {

// "goto - A" inside "goto - B" inside ...: a loop in a skin's scripts ends here.
constexpr int DeepestGoto = 8;

} // namespace

// The form is both the QObject parent, which deletes the object, and the reference used for
// redrawing. The source rectangle starts equal to the object's own, so static.bmp shows the piece
// at the same place.
SkinObject::SkinObject(const QString& name, const QRect& rect, bool isLabel, SkinForm& form)
    : QObject(&form), m_rect(rect), m_isLabel(isLabel), m_form(form), m_image(QStringLiteral("static.bmp")),
      m_source(rect) {
    setObjectName(name);
}

QString SkinObject::handlerName(int index) const {
    return index >= 0 && index < m_handlers.size() ? m_handlers[index].name : QString();
}

QString SkinObject::handlerScript(int index) const {
    return index >= 0 && index < m_handlers.size() ? m_handlers[index].script : QString();
}

void SkinObject::setHandlerScript(int index, const QString& script) {
    if (index >= 0 && index < m_handlers.size())
        m_handlers[index].script = script;
}

quint32 SkinObject::handlerFlags(int index) const {
    return index >= 0 && index < m_handlers.size() ? m_handlers[index].flags : 0;
}

void SkinObject::setHandlerFlags(int index, quint32 flags) {
    if (index >= 0 && index < m_handlers.size())
        m_handlers[index].flags = flags;
}

int SkinObject::findHandler(const QString& name) const {
    for (int i = 0; i < m_handlers.size(); ++i)
        if (m_handlers[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void SkinObject::setText(const QString& text) {
    m_text = text;
    m_form.update(m_rect);
}

void SkinObject::runScript(const QString& script) {
    runScript(script, 0);
}

// A flag word of 0 keeps a handler from answering its event, but a goto can still run it, since
// runStatement doesn't look at the flags.
void SkinObject::fireEvent(const QString& handlerName) {
    const int index = findHandler(handlerName);
    if (index >= 0 && m_handlers[index].flags != 0)
        runScript(m_handlers[index].script, 0);
}

// A missing last ";" does no harm, and simplified() turns line breaks and runs of blanks into
// single spaces.
void SkinObject::runScript(const QString& script, int depth) {
    for (const QString& statement : script.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        runStatement(statement.simplified(), depth);
}

void SkinObject::runStatement(const QString& statement, int depth) {
    const QStringList words = statement.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return;
    const QString verb = words.first().toLower();
    if (verb == QLatin1String("goto") && words.size() >= 3 && words[1] == QLatin1String("-")) {
        const int index = findHandler(words[2]);
        // A handler that only jumps to itself, fired by an event, runs at depths 0 to 8, nine
        // times in all; the next goto is dropped.
        if (index >= 0 && depth < DeepestGoto)
            runScript(m_handlers[index].script, depth + 1);
        return;
    }
    if (verb == QLatin1String("morphtorect") && words.size() >= 6) {
        bool ok[4] = {};
        const int x1 = words[2].toInt(&ok[0]);
        const int y1 = words[3].toInt(&ok[1]);
        const int x2 = words[4].toInt(&ok[2]);
        const int y2 = words[5].toInt(&ok[3]);
        // Nothing is changed until all four numbers have parsed, so a malformed statement leaves
        // the picture as it was.
        if (!(ok[0] && ok[1] && ok[2] && ok[3]))
            return;
        m_image = words[1];
        // x2 and y2 lie just outside the picture, while QRect includes both corners: 0 0 16 16
        // becomes (0,0) to (15,15), 16 pixels each way.
        m_source = QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
        m_transparency = 0;
        m_form.update(m_rect);
        return;
    }
    // Matched on the whole statement, because the blanks around "=" are optional and the word list
    // would vary.
    static const QRegularExpression transparency(QStringLiteral("^transparency\\s*=\\s*(\\d+)$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = transparency.match(statement);
    if (match.hasMatch()) {
        m_transparency = qBound(0, match.captured(1).toInt(), 100);
        m_form.update(m_rect);
    }
    // "stop object" and anything unknown change nothing.
}

} // namespace cvTSShared
