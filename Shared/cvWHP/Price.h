/*
 * Holds the amount, setup amount, term, description and currency texts of one price, and files
 * them as one record through a writer or reader.
 */
#pragma once

#include "WHPCollection.h"

#include <QString>

namespace cvWHP {

class ProfileReader;
class ProfileWriter;

// Filed as 32-bit numbers, so the existing ones must stay as they are. A new price has the term
// cvOneTime, as m_term starts at 0.
enum class PlanTermConstants : qint32 {
    cvOneTime = 0,
    cvAnnual = 1,
    cvQuarterly = 2,
    cvMonthly = 3,
    cvWeekly = 4,
    cvDaily = 5,
};

// One price of a hosting plan. The amount per term is PriceValue(): a member cannot share its
// class's name.
class Price {
public:
    float PriceValue() const { return m_price; }
    void setPriceValue(float value) { m_price = value; }
    float Setup() const { return m_setup; }
    void setSetup(float value) { m_setup = value; }
    PlanTermConstants Term() const { return static_cast<PlanTermConstants>(m_term); }
    void setTerm(PlanTermConstants value) { m_term = static_cast<qint32>(value); }
    QString Description() const { return m_description; }
    void setDescription(const QString& value) { m_description = value; }
    QString CurrencyName() const { return m_currencyName; }
    void setCurrencyName(const QString& value) { m_currencyName = value; }
    QString CurrencyFormat() const { return m_currencyFormat; }
    void setCurrencyFormat(const QString& value) { m_currencyFormat = value; }

    void WriteFileData(ProfileWriter& out);
    void ReadFileData(ProfileReader& in);

private:
    template <typename IO> void transfer(IO& io);

    // A float carries about seven decimal digits: 19.95 is kept as the nearest binary value and
    // does not equal the double 19.95.
    float m_price = 0;
    float m_setup = 0;
    qint32 m_term = 0;
    QString m_description;
    QString m_currencyName;
    QString m_currencyFormat;
};

using Prices = WHPCollection<Price>;

} // namespace cvWHP
