// Member look-up, component libraries (a real plugin file), the checksum, the shared settings
// object and the string list.
#include "cvSupp/Support.h"
#include "Platform/ErrorNumbers.h"
#include "cvSupp/ShareObj.h"
#include "cvSupp/SuppErr.h"

#include <gtest/gtest.h>
#include <ostream>

using cvSupp::ShareObj;
using cvSupp::SuppErr;
using cvSupp::SuppErrEnumerator;
using cvSupp::Support;

using Platform::ErrorNumbers::DISP_E_UNKNOWNNAME;
using Platform::ErrorNumbers::E_FAIL;
using Platform::ErrorNumbers::E_INVALIDARG;

namespace {

const QString library = QStringLiteral(TEST_COMPONENT_LIBRARY);

class WithDisplay : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void Display() {}
};

TEST(SupportTest, IsMethodValidAsksTheObject) {
    WithDisplay object;
    qint32 result = -1;
    Support().IsMethodValid(&object, QStringLiteral("Display"), result);
    EXPECT_EQ(result, 0);
    Support().IsMethodValid(&object, QStringLiteral("display"), result);
    EXPECT_EQ(result, 0);
    Support().IsMethodValid(&object, QStringLiteral("FormatVersion"), result);
    EXPECT_EQ(result, DISP_E_UNKNOWNNAME);
    Support().IsMethodValid(nullptr, QStringLiteral("Display"), result);
    EXPECT_EQ(result, E_INVALIDARG);
}

TEST(SupportTest, ClassesOfALibraryByPosition) {
    struct Case {
        qint32 index;
        QString name;
        qint32 result;
    };
    const Case cases[] = {
        {0, QStringLiteral("cvTest.Greeter"), 0},
        {1, QStringLiteral("cvTest.Failer"), 0},
        {2, QStringLiteral("unchanged"), E_INVALIDARG},
        {-1, QStringLiteral("unchanged"), E_INVALIDARG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        QString name = QStringLiteral("unchanged");
        qint32 result = -1;
        Support().GetMethodCoclass(library, c.index, name, result);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(name, c.name);
    }
    QString name;
    qint32 result = 0;
    Support().GetMethodCoclass(QStringLiteral("/nonexistent/library.so"), 0, name, result);
    EXPECT_EQ(result, Support::LibraryNotLoaded);
}

TEST(SupportTest, MethodResultsOfLibraryClasses) {
    struct Case {
        const char* method;
        qint32 call;
        qint32 result;
        QVariant value;
    };
    const Case cases[] = {
        {"Greeter.Hello", 0, 0, QStringLiteral("hello")},
        {"greeter.hello", 0, 0, QStringLiteral("hello")},
        {"Greeter.Missing", 0, E_FAIL, E_FAIL},
        {"Unlisted.Hello", 0, E_FAIL, E_FAIL},
        {"Failer.Fail", Platform::ErrorNumbers::objectError(7), Platform::ErrorNumbers::objectError(7),
         Platform::ErrorNumbers::objectError(7)},
        {"NoDot", E_FAIL, E_FAIL, QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        QVariant value;
        qint32 result = -1;
        EXPECT_EQ(Support().GetMethodResult(library, QString::fromLatin1(c.method), value, result), c.call);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(value, c.value);
    }
    QVariant value;
    qint32 result = 0;
    EXPECT_EQ(Support().GetMethodResult(QStringLiteral("/nonexistent/library.so"), QStringLiteral("A.B"),
                                        value, result),
              Support::LibraryNotLoaded);
    EXPECT_EQ(result, Support::LibraryNotLoaded);
}

TEST(SupportTest, ChecksumLeavesOutTheLastByte) {
    struct Case {
        QByteArray bytes;
        qint32 length;
        quint32 crc;
    };
    const Case cases[] = {
        {"abcd", 4, 0x352441C2u}, // the CRC-32 of "abc"
        {"123456789X", 10, 0xCBF43926u},
        {"abc", 3, 0xFFFFFFFFu},
        {"a", 1, 0xFFFFFFFFu},
        {"", 0, 0xFFFFFFFFu},
        {"ab", 4, static_cast<quint32>(-3)}, // fewer bytes than the length says
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        qint32 crc = 0;
        Support().CalculateCRC32(c.bytes, c.length, crc);
        EXPECT_EQ(static_cast<quint32>(crc), c.crc);
    }
}

TEST(ShareObjTest, DefaultsAndStrings) {
    ShareObj settings;
    EXPECT_EQ(settings.DefaultPageName(), QStringLiteral("default"));
    EXPECT_EQ(settings.HTMLFileExt(), QStringLiteral("htm"));
    EXPECT_EQ(settings.VerMajor(), 0);
    EXPECT_EQ(settings.Mode(), 0);
    settings.setDefaultPageName(QStringLiteral("index") + QChar(0) + QStringLiteral("rest"));
    EXPECT_EQ(settings.DefaultPageName(), QStringLiteral("index"));
    EXPECT_EQ(settings.property("HTMLFileExt").toString(), QStringLiteral("htm"));
}

TEST(ShareObjTest, SupportedTagNames) {
    struct Case {
        const char* name;
        qint16 code;
    };
    const Case cases[] = {
        {"tBoDy", 506}, {"b", 102}, {"!", 100}, {"U", 105},      {"TEXTAREA", 803}, {"span", 407},
        {"BLINK", 0},   {"", 0},    {"Q", 0},   {"marquees", 0}, {"ABCDEFGHIJ", 0}, {"img", 301},
    };
    ShareObj settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qint16 code = -1;
        settings.IsHTMLTagSupported(QString::fromLatin1(c.name), code);
        EXPECT_EQ(code, c.code);
    }
}

TEST(SuppErrTest, EnumeratorSeesTheListAsItGrows) {
    SuppErr list;
    list.AddString(QStringLiteral("one"));
    SuppErrEnumerator enumerator = list.NewEnum();
    EXPECT_EQ(enumerator.Next(), std::optional<QVariant>(QStringLiteral("one")));
    EXPECT_EQ(enumerator.Next(), std::nullopt);
    list.AddString(QStringLiteral("two"));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(enumerator.Next(), std::optional<QVariant>(QStringLiteral("two")));
    enumerator.Reset();
    EXPECT_EQ(enumerator.Next(), std::optional<QVariant>(QStringLiteral("one")));
}

} // namespace

#include "SupportTest.moc"
#include "support/TextPrinting.h"
