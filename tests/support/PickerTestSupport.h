#pragma once

#include "cvColor/ColorPicker.h"
#include "cvColor/Colors.h"
#include "cvColor/Swatch.h"
#include "cvColor/frmColorPicker.h"
#include "support/ModalWatchdog.h"
#include "support/TextPrinting.h"

#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

namespace PickerTesting {

struct Entry {
    QString value;
    QString name;
};

// Writes a palette file with these entries.
inline void writePalette(const QString& path, const QString& description, const std::vector<Entry>& entries) {
    cvColor::Colors palette;
    palette.setDescription(description);
    for (const Entry& e : entries) {
        auto color = palette.Add();
        color->setValue(e.value);
        color->setName(e.name);
    }
    ASSERT_EQ(palette.Save(path), 0) << path.toStdString();
}

// Runs an action on the picker's dialog as soon as it is shown modally, so that a test can
// answer the dialog that Show opens. ran() tells whether it was shown at all.
class WhenPickerShown {
public:
    WhenPickerShown(cvColor::ColorPicker& picker, std::function<void(cvColor::frmColorPicker&)> action)
        : m_timer(std::make_unique<QTimer>()) {
        m_timer->setInterval(5);
        QObject::connect(m_timer.get(), &QTimer::timeout, [this, &picker, action] {
            cvColor::frmColorPicker* dialog = picker.Dialog();
            if (!dialog || !dialog->isVisible() || QApplication::activeModalWidget() != dialog)
                return;
            m_timer->stop();
            m_ran = true;
            const TamselTest::ModalWatchdog::Driving driving(dialog);
            action(*dialog);
        });
        m_timer->start();
    }
    bool ran() const { return m_ran; }

private:
    std::unique_ptr<QTimer> m_timer;
    bool m_ran = false;
};

// The named swatch whose tool tip names this colour.
inline cvColor::Swatch* namedSwatch(cvColor::frmColorPicker& dialog, const QString& name) {
    for (cvColor::Swatch* swatch : dialog.lblSwatchNamed)
        if (cvColor::frmColorPicker::GetTextBetween(swatch->toolTip()) == name)
            return swatch;
    ADD_FAILURE() << "no named swatch " << name.toStdString();
    return nullptr;
}

} // namespace PickerTesting
