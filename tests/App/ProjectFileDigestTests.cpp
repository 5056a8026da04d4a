#include "Modules/App/Model/ProjectFileDigest.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

using tsr::app::CreateFileContentsHash;
using tsr::app::CreateSha512Hash;

// FIPS 180-4 / NIST test vectors.
constexpr char kEmptyDigest[] =
    "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
    "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e";
constexpr char kAbcDigest[] =
    "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
    "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f";
constexpr char kMillionADigest[] =
    "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973eb"
    "de0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4eadb217ad8cc09b";

class ProjectFileDigestTest : public ::testing::Test {
protected:
    std::string WriteFile(QString const& name, QByteArray const& bytes)
    {
        QString const path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        file.close();
        return path.toStdString();
    }

    QTemporaryDir m_dir;
};

TEST_F(ProjectFileDigestTest, BufferDigestMatchesKnownVectorsAndAppends)
{
    std::string digest;
    ASSERT_EQ(CreateSha512Hash("abc", 3, digest), 0);
    EXPECT_EQ(digest, kAbcDigest);

    std::string prefixed = "prefix:";
    ASSERT_EQ(CreateSha512Hash("abc", 3, prefixed), 0);
    EXPECT_EQ(prefixed, std::string("prefix:") + kAbcDigest);

    std::string empty;
    ASSERT_EQ(CreateSha512Hash(nullptr, 0, empty), 0);
    EXPECT_EQ(empty, kEmptyDigest);
}

TEST_F(ProjectFileDigestTest, FileDigestMatchesKnownVectors)
{
    struct Case {
        char const* name;
        QByteArray bytes;
        char const* expected;
    };
    // One million bytes spans many read chunks, including a partial last one.
    Case const cases[] = {
        {"empty.tsr4", QByteArray(), kEmptyDigest},
        {"abc.tsr4", QByteArray("abc"), kAbcDigest},
        {"million.tsr4", QByteArray(1000000, 'a'), kMillionADigest},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string digest;
        ASSERT_EQ(CreateFileContentsHash(WriteFile(c.name, c.bytes).c_str(), digest), 0);
        EXPECT_EQ(digest, c.expected);
    }
}

TEST_F(ProjectFileDigestTest, FileDigestAgreesWithIndependentHashAtChunkBoundaries)
{
    // Sizes around the read size, with binary content (zero bytes, CR LF kept as they are).
    for (int const size : {65535, 65536, 65537, 3 * 65536}) {
        SCOPED_TRACE(size);
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 131 + 7) % 256);
        bytes[1] = '\r';
        bytes[2] = '\n';
        std::string digest;
        ASSERT_EQ(CreateFileContentsHash(WriteFile(QString("f%1").arg(size), bytes).c_str(), digest), 0);
        EXPECT_EQ(digest, QCryptographicHash::hash(bytes, QCryptographicHash::Sha512).toHex().toStdString());
    }
}

TEST_F(ProjectFileDigestTest, EqualFilesGiveEqualDigestsAndOneByteChangesIt)
{
    QByteArray const bytes("<project fileFormat=\"4.0\"/>\n");
    QByteArray changed = bytes;
    changed[5] = 'X';
    std::string first, second, third;
    ASSERT_EQ(CreateFileContentsHash(WriteFile("a", bytes).c_str(), first), 0);
    ASSERT_EQ(CreateFileContentsHash(WriteFile("b", bytes).c_str(), second), 0);
    ASSERT_EQ(CreateFileContentsHash(WriteFile("c", changed).c_str(), third), 0);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);
    EXPECT_EQ(first.size(), 128u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST_F(ProjectFileDigestTest, UnreadablePathGivesElevenAndLeavesOutputAlone)
{
    std::string const missing = m_dir.filePath("missing.tsr4").toStdString();
    std::string const directory = m_dir.path().toStdString();
    for (std::string const& path : {missing, directory}) {
        SCOPED_TRACE(path);
        std::string digest = "kept";
        EXPECT_EQ(CreateFileContentsHash(path.c_str(), digest), 11);
        EXPECT_EQ(digest, "kept");
    }
}

} // namespace
