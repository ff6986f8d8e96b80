/*
 * Drives a small QObject through calls that find its methods and properties by a name given at run
 * time. Sample supplies the members, and the tests check that a name in another case still
 * matches, that arguments are converted to the parameter types and that failed calls raise a
 * ComError. Each test builds its own Sample, so no value carries over.
 */
#include "Platform/MetaInvoke.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"

#include <gtest/gtest.h>

using namespace Platform;

class Sample : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Value READ value WRITE setValue)
    Q_PROPERTY(QString Caption READ caption)
public:
    Q_INVOKABLE int Add(int a, int b) { return a + b; }
    // The qint16 parameter forces a conversion when the caller passes the string "12"; the number
    // is then turned back into text, so "n" and "12" give "n12".
    Q_INVOKABLE QString Join(const QString& a, qint16 b) { return a + QString::number(b); }
    Q_INVOKABLE void Reset() { m_value = 0; }
    Q_INVOKABLE QVariant Echo(const QVariant& v) { return v; }
    int value() const { return m_value; }
    void setValue(int v) { m_value = v; }
    QString caption() const { return QStringLiteral("fixed"); }

private:
    int m_value = 0;
};

TEST(MetaInvoke, CallsMethodsByNameWithoutCaseConvertingArguments) {
    Sample s;
    EXPECT_EQ(invokeByName(&s, QStringLiteral("add"), {2, 3}).toInt(), 5);
    EXPECT_EQ(
        invokeByName(&s, QStringLiteral("JOIN"), {QStringLiteral("n"), QStringLiteral("12")}).toString(),
        QStringLiteral("n12"));
    EXPECT_EQ(invokeByName(&s, QStringLiteral("Echo"), {QStringLiteral("x")}).toString(),
              QStringLiteral("x"));
    s.setValue(9);
    // A void method gives back an invalid QVariant, so the 9 stored just before is what shows that
    // the call really ran.
    EXPECT_FALSE(invokeByName(&s, QStringLiteral("reset")).isValid());
    EXPECT_EQ(s.value(), 0);
}

TEST(MetaInvoke, ReadsAndWritesPropertiesByName) {
    Sample s;
    setProperty(&s, QStringLiteral("value"), 42);
    EXPECT_EQ(getProperty(&s, QStringLiteral("VALUE")).toInt(), 42);
    // A property name with one argument writes the property, and without arguments reads it.
    invokeByName(&s, QStringLiteral("Value"), {7});
    EXPECT_EQ(invokeByName(&s, QStringLiteral("value")).toInt(), 7);
    EXPECT_TRUE(hasMember(&s, QStringLiteral("caption")));
    EXPECT_TRUE(hasMember(&s, QStringLiteral("ADD")));
    EXPECT_FALSE(hasMember(&s, QStringLiteral("Missing")));
    // A null object simply has no members here, whereas invoking on one raises.
    EXPECT_FALSE(hasMember(nullptr, QStringLiteral("Add")));
}

TEST(MetaInvoke, UnknownNamesAndBadCallsRaise) {
    Sample s;
    struct Case {
        const char* name;
        QVariantList arguments;
        qint32 expected;
    };
    const Case cases[] = {
        {"NoSuchMember", {}, ErrorNumbers::DISP_E_UNKNOWNNAME},
        {"Add", {1}, ErrorNumbers::DISP_E_BADPARAMCOUNT},
        {"Add", {QStringLiteral("one"), 2}, ErrorNumbers::DISP_E_TYPEMISMATCH},
    };
    for (const Case& c : cases) {
        try {
            invokeByName(&s, QLatin1String(c.name), c.arguments);
            // Reached only when the call returns normally; the failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << c.name << " raised nothing";
        } catch (const ComError& e) {
            EXPECT_EQ(e.number(), c.expected) << c.name;
        }
    }
    EXPECT_THROW(getProperty(&s, QStringLiteral("Nope")), ComError);
    EXPECT_THROW(invokeByName(nullptr, QStringLiteral("Add")), ComError);
}

#include "MetaInvokeTest.moc"
