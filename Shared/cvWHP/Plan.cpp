/*
 * Implements a plan's checked setters, its lists made on first use, and its record layout.
 * WriteFileData() and ReadFileData() run the same transfer(), whose list calls go on to each
 * price, then each feature, and from there to the content types. An exception from any of these
 * ends the whole transfer.
 */
#include "Plan.h"

#include "Overflow.h"
#include "ProfileReader.h"
#include "ProfileWriter.h"

namespace cvWHP {

// The cast to qint32 keeps the full value for the check, so 256 raises in toByte() instead of
// becoming 0.
void Plan::setScriptApply(PlanScriptApplyConstants value) {
    m_scriptApply = toByte(static_cast<qint32>(value));
}

void Plan::setScriptLocation(PlanScriptLocationConstants value) {
    m_scriptLocation = toByte(static_cast<qint32>(value));
}

std::shared_ptr<cvWHP::Prices> Plan::Prices() {
    if (!m_prices)
        m_prices = std::make_shared<cvWHP::Prices>();
    return m_prices;
}

std::shared_ptr<cvWHP::Features> Plan::Features() {
    if (!m_features)
        m_features = std::make_shared<cvWHP::Features>();
    return m_features;
}

template <typename IO> void Plan::transfer(IO& io) {
    io.text(m_name);
    io.text(m_description);
    io.text(m_webURL);
    io.int32(m_enforcementAction);
    io.text(m_enforcementMessage);
    io.flag(m_defaultPlan);
    io.text(m_defaultIndustry);
    io.text(m_defaultTemplate);
    io.text(m_script);
    io.byte(m_scriptApply);
    io.text(m_scriptDescription);
    io.byte(m_scriptLocation);
    io.flag(m_autoBuild);
    io.text(m_version);
    io.real(m_updated);
    // Both lists are made here if missing, so a plan without prices is written with a count of 0.
    io.list(QStringLiteral("price"), *Prices());
    io.list(QStringLiteral("feature"), *Features());
}

void Plan::WriteFileData(ProfileWriter& out) {
    transfer(out);
}

void Plan::ReadFileData(ProfileReader& in) {
    transfer(in);
}

} // namespace cvWHP
