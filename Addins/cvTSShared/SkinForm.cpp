/*
 * Loads a skin's images and description into named objects, paints them and turns mouse input into
 * their events. LoadSkin has to succeed before there is a face to show, since the size and the
 * background come from its images. Mouse moves, leaving and presses all pass through hover(),
 * which keeps track of the one button under the pointer; each event runs the object's own handler
 * before the signal goes out. Press and release share m_pressed to recognise a click.
 */
#include "SkinForm.h"

#include "SkinObject.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace cvTSShared {

SkinForm::SkinForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sknMain"));
    // Without tracking, Qt sends move events only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    // Queued and recorded signals carry the object.
    qRegisterMetaType<SkinObject*>();
}

SkinForm::~SkinForm() = default;

bool SkinForm::LoadSkin(const QString& folder, QString* errorText) {
    const auto fail = [errorText](const QString& text) {
        if (errorText)
            *errorText = text;
        return false;
    };
    for (const QString& name : {QStringLiteral("static.bmp"), QStringLiteral("active.bmp")}) {
        QImage image(folder + QLatin1Char('/') + name);
        if (image.isNull())
            return fail(QStringLiteral("The skin image \"%1\" cannot be read.").arg(name));
        m_images.insert(name, image);
    }
    QFile description(folder + QStringLiteral("/skin.txt"));
    if (!description.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("The skin description cannot be read."));
    const QStringList lines = QString::fromUtf8(description.readAll()).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString problem;
        // Trimming also removes the CR of a CR LF line end, which the split at LF leaves behind.
        if (!parseLine(lines[i].trimmed(), problem))
            return fail(QStringLiteral("Line %1 of the skin description: %2").arg(i + 1).arg(problem));
    }
    setFixedSize(m_images.value(QStringLiteral("static.bmp")).size());
    update();
    return true;
}

bool SkinForm::parseLine(const QString& line, QString& problem) {
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
        return true;
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString kind = words.first();
    if (kind == QLatin1String("object") || kind == QLatin1String("label")) {
        // Six words are the kind, the name and the four numbers; anything after them is the
        // caption.
        if (words.size() < 6) {
            problem = QStringLiteral("an object needs a name and four numbers.");
            return false;
        }
        int numbers[4];
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            numbers[i] = words[2 + i].toInt(&ok);
            if (!ok) {
                problem = QStringLiteral("\"%1\" is not a number.").arg(words[2 + i]);
                return false;
            }
        }
        // x2 and y2 lie just outside the object, while a QRect built from two points includes
        // both. "10 5 60 25" therefore gives 50 by 20 pixels, with columns 10 to 59.
        const QRect rect(QPoint(numbers[0], numbers[1]), QPoint(numbers[2] - 1, numbers[3] - 1));
        auto* object = new SkinObject(words[1], rect, kind == QLatin1String("label"), *this);
        // The caption is joined again from split words, so a run of blanks inside it becomes one.
        object->setCaption(words.mid(6).join(QLatin1Char(' ')));
        m_objects.append(object);
        return true;
    }
    if (kind == QLatin1String("handler")) {
        bool ok = false;
        // value() gives an empty string when the word is missing, so a short line ends in the
        // error below and not in an index out of range.
        const quint32 flags = words.value(2).toUInt(&ok);
        if (m_objects.isEmpty() || words.size() < 3 || !ok) {
            problem = QStringLiteral("a handler needs an object above it, a name and a flag word.");
            return false;
        }
        // The script is cut from the line itself to keep its inner blanks. The flag word is
        // searched for only after the event name, which may contain the same digits: in "handler
        // E1 1 x  y" the name ends at 10, the flag is found at 11 and the script starts at 12.
        const qsizetype scriptStart =
            line.indexOf(words[2], line.indexOf(words[1]) + words[1].size()) + words[2].size();
        m_objects.last()->addHandler({words[1], line.mid(scriptStart).trimmed(), flags});
        return true;
    }
    problem = QStringLiteral("\"%1\" is not an item of a skin.").arg(kind);
    return false;
}

// Names are compared without case, and the first match in description order wins; null when there
// is none.
SkinObject* SkinForm::child(const QString& name) const {
    for (SkinObject* object : m_objects)
        if (object->name().compare(name, Qt::CaseInsensitive) == 0)
            return object;
    return nullptr;
}

QSize SkinForm::sizeHint() const {
    return m_images.value(QStringLiteral("static.bmp")).size();
}

SkinObject* SkinForm::buttonAt(const QPoint& point) const {
    // Labels are passed over, so a press on one counts as a press beside the buttons and moves the
    // window. Where buttons overlap, the one described first gets the mouse.
    for (SkinObject* object : m_objects)
        if (!object->isLabel() && object->rect().contains(point))
            return object;
    return nullptr;
}

void SkinForm::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_images.value(QStringLiteral("static.bmp")));
    for (const SkinObject* object : m_objects) {
        if (object->isLabel()) {
            painter.setPen(Qt::white);
            painter.drawText(object->rect(), Qt::AlignLeft | Qt::AlignVCenter, object->text());
            continue;
        }
        // The window colour goes underneath first, so a partly transparent button fades towards it
        // and not towards the face image.
        painter.fillRect(object->rect(), palette().color(QPalette::Window));
        // Transparency is a percentage: 30 draws the image at opacity 0.7.
        painter.setOpacity(1.0 - object->transparency() / 100.0);
        painter.drawImage(object->rect(), m_images.value(object->shownImage()), object->shownRect());
        // Back to full opacity, or the caption and the objects painted after this one would fade
        // too.
        painter.setOpacity(1.0);
        if (!object->caption().isEmpty()) {
            painter.setPen(object->transparency() > 0 ? Qt::gray : Qt::white);
            painter.drawText(object->rect(), Qt::AlignCenter, object->caption());
        }
    }
}

void SkinForm::hover(SkinObject* object) {
    if (object == m_hovered)
        return;
    if (SkinObject* left = m_hovered) {
        // Cleared before the handler and the signal run, so that a nested hover(nullptr) from
        // either returns at once and the leaving is not reported twice.
        m_hovered = nullptr;
        left->fireEvent(QStringLiteral("OnMouseOut"));
        emit MouseOut(left);
    }
    m_hovered = object;
    if (object) {
        object->fireEvent(QStringLiteral("OnMouseIn"));
        emit MouseIn(object);
    }
}

void SkinForm::mouseMoveEvent(QMouseEvent* event) {
    hover(buttonAt(event->position().toPoint()));
}

void SkinForm::leaveEvent(QEvent* /*event*/) {
    hover(nullptr);
}

void SkinForm::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    SkinObject* object = buttonAt(event->position().toPoint());
    // Brings the hover state up to date first, so a button gets OnMouseIn before OnLButtonDown
    // even when no move came before the press.
    hover(object);
    m_pressed = object;
    if (!object) {
        // The native handle is null until the window has been created; the move is then simply not
        // started.
        if (QWindow* handle = window()->windowHandle())
            handle->startSystemMove();
        return;
    }
    object->fireEvent(QStringLiteral("OnLButtonDown"));
    emit LButtonDown(object);
}

void SkinForm::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    SkinObject* object = buttonAt(event->position().toPoint());
    SkinObject* pressed = m_pressed;
    // Reset before Click goes out, so a slot finds no press pending. A release on another button,
    // or beside them all, also ends the press but gives no click.
    m_pressed = nullptr;
    if (object && object == pressed)
        emit Click(object);
}

} // namespace cvTSShared
