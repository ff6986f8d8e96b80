#pragma once

class QWidget;

namespace cvTheme {

// Unless the form is maximized, moves it to the middle of its screen; its size stays.
void CenterForm(QWidget* form);

} // namespace cvTheme
