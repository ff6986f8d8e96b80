/*
 * Checks how CBrand reads a company name out of a brand file and builds the window caption from
 * it. The helpers assemble such a file in memory: picture bytes, two fixed-width fields and a
 * four-byte position at the very end that says where the company field starts. The tests hand a
 * path to setBrandFile and then read validity, company and caption back, so those answers must
 * follow the path set last.
 */
#include "core/CBrand.h"
#include "support/TestEnvironment.h"

#include <QtEndian>
#include <gtest/gtest.h>

using TamselCore::CBrand;
using TamselTest::writeFile;

namespace {

// Cuts the text at 128 bytes and fills the rest with pad, so a field has the same width whatever
// the text: 11 characters get 117 pad bytes, 128 get none.
QByteArray field(const QByteArray& text, char pad) {
    QByteArray bytes = text.left(128);
    bytes.append(128 - bytes.size(), pad);
    return bytes;
}

QByteArray position(qint32 p) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(p, bytes.data());
    return bytes;
}

// A picture, the company and reserved fields and the trailer pointing at the company field.
QByteArray brandFile(const QByteArray& company, char pad, std::optional<qint32> trailer = std::nullopt) {
    const QByteArray picture = QByteArray("GIF89a") + QByteArray(40, '\x01');
    QByteArray bytes = picture + field(company, pad) + field("reserved", ' ');
    // Positions count from 1: the picture takes 6 + 40 = 46 bytes, so the company field begins at
    // position 47.
    const qint32 p = trailer.value_or(static_cast<qint32>(picture.size()) + 1);
    return bytes + position(p);
}

} // namespace

class CBrandTest : public TamselTest::EnvironmentTest {
protected:
    QString path = env->path(QStringLiteral("cobrand.ccb"));
};

TEST_F(CBrandTest, TrailerFixtures) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QString company;
    };
    const QByteArray longName(128, 'N');
    const std::vector<Case> cases = {
        {"name with NUL padding", brandFile("Web Partner", '\0'), "Web Partner"},
        {"name padded with blanks", brandFile("  Web Partner", ' '), "Web Partner"},
        {"128 characters without padding", brandFile(longName, ' '), QString::fromLatin1(longName)},
        {"ANSI text", brandFile("Caf\xe9 M\xfcller", '\0'), QStringLiteral("Caf\u00e9 M\u00fcller")},
        {"position 0", brandFile("Web Partner", '\0', 0), QString()},
        {"negative position", brandFile("Web Partner", '\0', -7), QString()},
        {"position beyond the end", brandFile("Web Partner", '\0', 100000), QString()},
        {"file shorter than a trailer", QByteArray("ab"), QString()},
    };
    for (const Case& c : cases) {
        writeFile(path, c.bytes);
        CBrand brand;
        brand.setBrandFile(path);
        // A trailer that leads nowhere costs only the company name: the file still counts as
        // valid, and the caption falls back to the bare product name.
        EXPECT_TRUE(brand.IsValid()) << c.what;
        EXPECT_EQ(brand.CompanyName(), c.company) << c.what;
        EXPECT_EQ(brand.BrandFile(), path);
        const QString caption = c.company.isEmpty()
                                    ? QStringLiteral("Corvana Tamsel")
                                    : QStringLiteral("Corvana Tamsel provided by ") + c.company;
        EXPECT_EQ(brand.FormCaption(), caption) << c.what;
    }
}

TEST_F(CBrandTest, MissingFileLeavesTheBareProductName) {
    CBrand brand;
    brand.setBrandFile(env->path(QStringLiteral("none.ccb")));
    EXPECT_FALSE(brand.IsValid());
    EXPECT_FALSE(brand.HasPicture());
    EXPECT_EQ(brand.CompanyName(), QString());
    EXPECT_EQ(brand.FormCaption(), "Corvana Tamsel");
}

TEST_F(CBrandTest, SettingAMissingFileAfterAValidOneClearsTheCompany) {
    writeFile(path, brandFile("Web Partner", '\0'));
    CBrand brand;
    brand.setBrandFile(path);
    ASSERT_EQ(brand.CompanyName(), "Web Partner");
    ASSERT_TRUE(brand.HasPicture());
    // The company read before must not outlive the file it came from.
    brand.setBrandFile(env->path(QStringLiteral("gone.ccb")));
    EXPECT_FALSE(brand.IsValid());
    EXPECT_EQ(brand.CompanyName(), QString());
    EXPECT_EQ(brand.FormCaption(), "Corvana Tamsel");
}

TEST_F(CBrandTest, AFolderIsNoBrandFile) {
    CBrand brand;
    // The path exists, so existence alone must not make a brand file valid.
    brand.setBrandFile(env->root());
    EXPECT_FALSE(brand.IsValid());
}
