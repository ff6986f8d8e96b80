#pragma once

#include "Platform/Ui/Responder.h"

#include <QList>
#include <QString>
#include <deque>
#include <optional>

namespace TamselTest {

// Answers the program's modal questions from a queue that the test fills beforehand.
// A question that nobody expected fails the test with its title and text, and is answered
// with Cancel (or the only button), so the test goes on instead of hanging.
class TestResponder : public Platform::Ui::Responder {
public:
    using Kind = Platform::Ui::Request::Kind;

    static TestResponder& instance();

    // The next message box is answered with this code; when textContains is given, the
    // message must contain it.
    void expectMessage(int answer, const QString& textContains = QString());
    // The next input box gets this text, or is cancelled.
    void expectInput(std::optional<QString> text);
    // The next file or folder dialog of this kind returns this path ("" = cancelled).
    void expectFileName(Kind kind, const QString& path);
    void expectColor(std::optional<QColor> color);
    void expectFont(std::optional<QFont> font);
    // The next print dialog prints into this PDF file, or is cancelled.
    void expectPrint(std::optional<QString> pdfFile);

    Platform::Ui::Answer respond(const Platform::Ui::Request& request) override;

    // Every question asked since the last reset.
    const QList<Platform::Ui::Request>& asked() const { return m_asked; }
    int pending() const { return static_cast<int>(m_expected.size()); }
    // Fails for every expected answer that was not used, then forgets everything.
    void verifyAndReset();
    // Forgets everything without checking.
    void reset();

private:
    struct Expected {
        Kind kind;
        Platform::Ui::Answer answer;
        QString textContains;
    };
    std::deque<Expected> m_expected;
    QList<Platform::Ui::Request> m_asked;
};

} // namespace TamselTest

#include "TestEnvironment.h"

namespace TamselTest {

// A widget test in its own environment whose expected answers must all be used.
class GuiTest : public EnvironmentTest {
protected:
    TestResponder& responder = TestResponder::instance();
    void TearDown() override { responder.verifyAndReset(); }
};

} // namespace TamselTest
