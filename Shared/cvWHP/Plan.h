/*
 * Describes one hosting plan: its texts, enforcement and script settings, and the prices and
 * features that belong to it. Simple values are stored as given, except that the two script
 * enumerations pass a check and shrink to a byte. Prices() and Features() make their lists on the
 * first call and hand out shared pointers to them. The file calls treat the plan as one record,
 * with the plain fields first, then the prices, then the features.
 */
#pragma once

#include "Feature.h"
#include "Price.h"
#include "WHPCollection.h"

#include <QString>
#include <memory>

namespace cvWHP {

class ProfileReader;
class ProfileWriter;

// Filed as a 32-bit number, unlike the two script enumerations below, so its setter needs no range
// check.
enum class PlanEnforcementConstants : qint32 {
    cvNone = 0,
    cvMessageToUser = 1,
    cvMessageToAdmin = 2,
    cvApplyCharge = 3,
    cvDisablePublishing = 4,
};

// Filed as one byte: a new enumerator must lie within 0-255, and the numbers in use must stay
// because profile files contain them.
enum class PlanScriptApplyConstants : qint32 {
    cvNone = 0,
    cvDefaultRootPage = 1,
    cvDefaultSectionPage = 2,
    cvAllPages = 3,
};

// Also one byte in the file. A new plan holds 0 and so starts as cvTopOfPage.
enum class PlanScriptLocationConstants : qint32 {
    cvTopOfPage = 0,
    cvBottomOfPage = 1,
    cvBoth = 2,
};

// A hosting plan of a provider with its prices and features. ScriptApply and ScriptLocation
// are kept in one byte each; setting either outside 0-255 raises the overflow error (6) and
// keeps the old value.
class Plan {
public:
    QString Name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    QString Description() const { return m_description; }
    void setDescription(const QString& value) { m_description = value; }
    QString WebURL() const { return m_webURL; }
    void setWebURL(const QString& value) { m_webURL = value; }
    PlanEnforcementConstants EnforcementAction() const {
        return PlanEnforcementConstants(m_enforcementAction);
    }
    void setEnforcementAction(PlanEnforcementConstants value) { m_enforcementAction = qint32(value); }
    QString EnforcementMessage() const { return m_enforcementMessage; }
    void setEnforcementMessage(const QString& value) { m_enforcementMessage = value; }
    bool DefaultPlan() const { return m_defaultPlan; }
    void setDefaultPlan(bool value) { m_defaultPlan = value; }
    QString DefaultIndustry() const { return m_defaultIndustry; }
    void setDefaultIndustry(const QString& value) { m_defaultIndustry = value; }
    QString DefaultTemplate() const { return m_defaultTemplate; }
    void setDefaultTemplate(const QString& value) { m_defaultTemplate = value; }
    QString Script() const { return m_script; }
    void setScript(const QString& value) { m_script = value; }
    // A byte such as 200 read from a file has no enumerator; the cast returns it unchanged.
    PlanScriptApplyConstants ScriptApply() const { return PlanScriptApplyConstants(m_scriptApply); }
    void setScriptApply(PlanScriptApplyConstants value);
    QString ScriptDescription() const { return m_scriptDescription; }
    void setScriptDescription(const QString& value) { m_scriptDescription = value; }
    PlanScriptLocationConstants ScriptLocation() const {
        return PlanScriptLocationConstants(m_scriptLocation);
    }
    void setScriptLocation(PlanScriptLocationConstants value);
    bool AutoBuild() const { return m_autoBuild; }
    void setAutoBuild(bool value) { m_autoBuild = value; }
    QString Version() const { return m_version; }
    void setVersion(const QString& value) { m_version = value; }
    double Updated() const { return m_updated; }
    void setUpdated(double value) { m_updated = value; }

    // Neither list is ever returned as null. Each is the plan's own, so items added through the
    // pointer are written with the plan.
    std::shared_ptr<cvWHP::Prices> Prices();
    std::shared_ptr<cvWHP::Features> Features();

    // Not const, because writing a plan may first have to create its lists.
    void WriteFileData(ProfileWriter& out);
    void ReadFileData(ProfileReader& in);

private:
    template <typename IO> void transfer(IO& io);

    QString m_name;
    QString m_description;
    QString m_webURL;
    qint32 m_enforcementAction = 0;
    QString m_enforcementMessage;
    bool m_defaultPlan = false;
    QString m_defaultIndustry;
    QString m_defaultTemplate;
    QString m_script;
    quint8 m_scriptApply = 0;
    QString m_scriptDescription;
    quint8 m_scriptLocation = 0;
    bool m_autoBuild = false;
    QString m_version;
    double m_updated = 0;
    // Both pointers are null until their list is first asked for. A copy of the plan made after
    // that shares the list, so a change through either plan shows in both.
    std::shared_ptr<cvWHP::Prices> m_prices;
    std::shared_ptr<cvWHP::Features> m_features;
};

using Plans = WHPCollection<Plan>;

} // namespace cvWHP
