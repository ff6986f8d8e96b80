/*
 * Plays the user of modal windows: the expect methods queue answers, and respond() takes them from
 * the front as the program asks. The front answer is used only when its kind matches the question;
 * otherwise it stays queued for a later one. Queue and question list belong to one shared instance
 * and last until reset(), so leftovers would reach the next test without it.
 */
#include "TestResponder.h"

#include "Platform/Ui/ModalDialogs.h"

#include <gtest/gtest.h>

namespace TamselTest {

using Platform::Ui::Answer;
using Platform::Ui::Request;

TestResponder& TestResponder::instance() {
    static TestResponder responder;
    return responder;
}

void TestResponder::expectMessage(int answer, const QString& textContains) {
    Answer a;
    a.button = answer;
    a.accepted = true;
    m_expected.push_back({Kind::MessageBox, a, textContains});
}

void TestResponder::expectInput(std::optional<QString> text) {
    Answer a;
    // No value means cancelled, while an empty string is still an accepted text; expectFileName()
    // differs, as its empty path cancels.
    a.accepted = text.has_value();
    a.text = text.value_or(QString());
    m_expected.push_back({Kind::InputBox, a, {}});
}

void TestResponder::expectFileName(Kind kind, const QString& path) {
    Answer a;
    a.accepted = !path.isEmpty();
    a.text = path;
    m_expected.push_back({kind, a, {}});
}

void TestResponder::expectColor(std::optional<QColor> color) {
    Answer a;
    a.accepted = color.has_value();
    a.color = color.value_or(QColor());
    m_expected.push_back({Kind::Color, a, {}});
}

void TestResponder::expectFont(std::optional<QFont> font) {
    Answer a;
    a.accepted = font.has_value();
    a.font = font.value_or(QFont());
    m_expected.push_back({Kind::Font, a, {}});
}

void TestResponder::expectPrint(std::optional<QString> pdfFile) {
    Answer a;
    a.accepted = pdfFile.has_value();
    a.text = pdfFile.value_or(QString());
    m_expected.push_back({Kind::Print, a, {}});
}

namespace {

Answer refusal(const Request& request) {
    Answer a;
    // The low three bits hold the button set, the higher ones the icon and other flags. With
    // Visual Basic's values, 36 (yes/no with a question mark) masks to 4, so the refusal is No.
    if (request.kind == Request::Kind::MessageBox)
        a.button = (request.buttons & 7) == Platform::Ui::vbOKOnly  ? Platform::Ui::vbOK
                   : (request.buttons & 7) == Platform::Ui::vbYesNo ? Platform::Ui::vbNo
                                                                    : Platform::Ui::vbCancel;
    return a;
}

} // namespace

Answer TestResponder::respond(const Request& request) {
    // Recorded before any matching, so asked() lists unexpected questions too.
    m_asked.append(request);
    std::string what = Platform::Ui::kindName(request.kind).toStdString() + " \"" +
                       request.title.toStdString() + "\": " + request.text.toStdString();
    if (!request.detail.isEmpty())
        what += " (" + request.detail.toStdString() + ")";
    if (m_expected.empty() || m_expected.front().kind != request.kind) {
        ADD_FAILURE() << "unexpected " << what;
        return refusal(request);
    }
    // A copy, because pop_front() destroys the element it came from.
    const Expected expected = m_expected.front();
    m_expected.pop_front();
    // A wrong text fails the test but still uses up the answer, so the answers behind it stay in
    // step with their questions.
    if (!expected.textContains.isEmpty() && !request.text.contains(expected.textContains))
        ADD_FAILURE() << "expected a message containing \"" << expected.textContains.toStdString()
                      << "\", got " << what;
    return expected.answer;
}

void TestResponder::verifyAndReset() {
    for (const Expected& e : m_expected)
        ADD_FAILURE() << "an expected " << Platform::Ui::kindName(e.kind).toStdString() << " was never shown";
    reset();
}

void TestResponder::reset() {
    m_expected.clear();
    m_asked.clear();
}

} // namespace TamselTest
