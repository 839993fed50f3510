// Hashing and encryption helpers of the network library.
#include <netsdk/crypto.h>

#include <QtTest>

#include <string>

using namespace sdk::cores::crypto;

namespace {

// Makes repeatable test data: the same n and seed give the same bytes, so a failing row can be run
// again. n must not be negative, as the cast to size_t would turn it into a huge length.
std::string bytes(int n, unsigned seed)
{
    std::string s(static_cast<size_t>(n), '\0');
    for (int i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Bits 16 to 23 are taken because the lowest bits of such a generator repeat after a very
        // short cycle.
        s[static_cast<size_t>(i)] = static_cast<char>(seed >> 16);
    }
    return s;
}

std::string finalHex(filemd5& m)
{
    unsigned char digest[16];
    m.final(digest);
    std::string hex;
    // The length is given because a digest may hold zero bytes, which would end a plain C string
    // early.
    return hex_encode(std::string(reinterpret_cast<char*>(digest), 16), hex);
}

} // namespace

// QtTest runs each test slot once per row of the slot with the same name plus _data. Column names
// and types there must match the QFETCH lines, or the test aborts.
class TstNetsdkCrypto : public QObject {
    Q_OBJECT

private slots:
    void digests_data();
    void digests();
    void resumedFileMd5_data();
    void resumedFileMd5();
    void badFileMd5StateStartsFresh_data();
    void badFileMd5StateStartsFresh();
    void aesKnownAnswer_data();
    void aesKnownAnswer();
    void aesRoundTrip_data();
    void aesRoundTrip();
    void aesRejectsBadInput_data();
    void aesRejectsBadInput();
    void base64_data();
    void base64();
    void hexDecodeRejectsBadInput_data();
    void hexDecodeRejectsBadInput();
};

void TstNetsdkCrypto::digests_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("md5");
    QTest::addColumn<QByteArray>("sha1");
    // RFC 1321 and FIPS 180 vectors.
    QTest::newRow("empty") << QByteArray("") << QByteArray("d41d8cd98f00b204e9800998ecf8427e")
                           << QByteArray("da39a3ee5e6b4b0d3255bfef95601890afd80709");
    QTest::newRow("abc") << QByteArray("abc") << QByteArray("900150983cd24fb0d6963f7d28e17f72")
                         << QByteArray("a9993e364706816aba3e25717850c26c9cd0d89d");
    QTest::newRow("message digest") << QByteArray("message digest") << QByteArray("f96b697d7cb7938d525a2f31aaf161d0")
                                    << QByteArray("c12252ceda8be8994d5fa0290a47231c1d16aae3");
    // MD5 and SHA-1 append at least 9 bytes, a marker and a 64-bit length. 56 + 9 = 65 passes the
    // 64-byte block, so the padding spills into a second one.
    QTest::newRow("56 bytes") << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
                              << QByteArray("8215ef0796a20bcaaae116d3876c664a")
                              << QByteArray("84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    QTest::newRow("80 digits")
        << QByteArray("12345678901234567890123456789012345678901234567890123456789012345678901234567890")
        << QByteArray("57edf4a22be3c955ac49da2e2107b67a") << QByteArray("50abf5706a150990a08b2c5ea40fa0e585554732");
}

void TstNetsdkCrypto::digests()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, md5);
    QFETCH(QByteArray, sha1);
    const std::string in = input.toStdString();
    std::string out;
    QCOMPARE(QByteArray::fromStdString(sdk::cores::crypto::md5(in, out)), md5);
    QCOMPARE(QByteArray::fromStdString(sdk::cores::crypto::sha1(in, out)), sha1);

    // The incremental digest gives the same answer in one go.
    filemd5 m;
    m.update(in.data(), in.size());
    QCOMPARE(QByteArray::fromStdString(finalHex(m)), md5);
}

void TstNetsdkCrypto::resumedFileMd5_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("splits");
    // A split at 0 saves the state before any byte was hashed.
    QTest::newRow("at start") << 1000 << QList<int>{0};
    QTest::newRow("inside first block") << 1000 << QList<int>{1};
    QTest::newRow("before block edge") << 1000 << QList<int>{63};
    QTest::newRow("at block edge") << 1000 << QList<int>{64};
    QTest::newRow("after block edge") << 1000 << QList<int>{65};
    // 120 = 64 + 56: one block is done and 56 bytes are pending when the state is saved.
    QTest::newRow("in padding zone") << 1000 << QList<int>{120};
    QTest::newRow("at end") << 1000 << QList<int>{1000};
    // The repeated 64 makes an update of no bytes, so a state must also survive being loaded and
    // saved with nothing added. Splits must ascend and stay within size, since their differences
    // are cast to size_t.
    QTest::newRow("several") << 5000 << QList<int>{7, 64, 64, 130, 4095, 4096, 4999};
    // 55 + 9 = 64, the longest input whose padding still fits in one block; the split leaves a
    // single byte for the last update.
    QTest::newRow("short file") << 55 << QList<int>{54};
}

// The state written by dirty() and read back by the constructor continues the
// digest exactly where it stopped, even with a partial block pending.
void TstNetsdkCrypto::resumedFileMd5()
{
    QFETCH(int, size);
    QFETCH(QList<int>, splits);
    const std::string data = bytes(size, 42);
    std::string expected;
    sdk::cores::crypto::md5(data, expected);

    std::string state;
    int at = 0;
    for (int split : splits) {
        // A new object each round means only the state string carries the digest over. On the
        // first round it is empty, which has to mean a new digest.
        filemd5 m(state);
        m.update(data.data() + at, static_cast<size_t>(split - at));
        m.dirty(state);
        // Stored the way the client keeps it: as hex text.
        std::string hex, back;
        hex_encode(state, hex);
        hex_decode(hex, back);
        QCOMPARE(back, state);
        at = split;
    }
    filemd5 last(state);
    last.update(data.data() + at, static_cast<size_t>(size - at));
    QCOMPARE(finalHex(last), expected);
}

void TstNetsdkCrypto::badFileMd5StateStartsFresh_data()
{
    QTest::addColumn<QByteArray>("state");
    QTest::newRow("garbage") << QByteArray("not a state at all, just text");
    QTest::newRow("one byte") << QByteArray("Z");
    // A valid state with one pending byte cut off.
    filemd5 m;
    // Ten bytes are fewer than a 64-byte block, so all of them are still pending when the state is
    // written.
    m.update("abcdefghij", 10);
    std::string s;
    m.dirty(s);
    s.pop_back();
    QTest::newRow("truncated") << QByteArray::fromStdString(s);
}

void TstNetsdkCrypto::badFileMd5StateStartsFresh()
{
    QFETCH(QByteArray, state);
    filemd5 m(state.toStdString());
    m.update("abc", 3);
    // This is the plain MD5 of "abc", so nothing of the rejected state may have leaked into the
    // digest.
    QCOMPARE(finalHex(m), std::string("900150983cd24fb0d6963f7d28e17f72"));
}

void TstNetsdkCrypto::aesKnownAnswer_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");
    // Key and IV are the key text itself when it has 16 bytes, else its MD5.
    QTest::newRow("16-byte key") << QByteArray("0123456789abcdef") << QByteArray("hello")
                                 << QByteArray("MOfLtxzZ0YgS4+5cPylFYw==");
    // Six bytes are not 16, so this key takes the MD5 path. The 43 bytes of text are padded to 48,
    // giving 64 characters with no "=" at the end.
    QTest::newRow("hashed key") << QByteArray("secret") << QByteArray("The quick brown fox jumps over the lazy dog")
                                << QByteArray("ILVbDh8bItjrrlnbX3lvCJwyua0y7w10iRoblIp1XEu71bgDIbR4d8f/1BG+nz2T");
}

void TstNetsdkCrypto::aesKnownAnswer()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    std::string out;
    QVERIFY(aes_cbc_encrypt(key.toStdString(), plain.toStdString(), out));
    QCOMPARE(QByteArray::fromStdString(out), cipher);
    // out still holds the cipher text here, so decryption has to replace it, not append to it.
    QVERIFY(aes_cbc_decrypt(key.toStdString(), cipher.toStdString(), out));
    QCOMPARE(QByteArray::fromStdString(out), plain);
}

void TstNetsdkCrypto::aesRoundTrip_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::newRow("empty text") << QByteArray("k") << QByteArray();
    // A text that already fills its block gains a whole block of padding, which decryption must
    // take off again.
    QTest::newRow("one block exactly") << QByteArray("0123456789abcdef") << QByteArray("fedcba9876543210");
    QTest::newRow("utf-8 and binary") << QByteArray("a much longer key than sixteen bytes")
                                      << QByteArray::fromStdString(bytes(1000, 7)) + QString::fromUtf8("\xe4\xb8\xad").toUtf8();
    QTest::newRow("empty key") << QByteArray() << QByteArray("text");
}

void TstNetsdkCrypto::aesRoundTrip()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    std::string cipher, back;
    QVERIFY(aes_cbc_encrypt(key.toStdString(), plain.toStdString(), cipher));
    // Even an empty text gives cipher text, because padding fills one block. That is why an empty
    // cipher can be refused as bad input.
    QVERIFY(!cipher.empty());
    QVERIFY(aes_cbc_decrypt(key.toStdString(), cipher, back));
    QCOMPARE(QByteArray::fromStdString(back), plain);
}

void TstNetsdkCrypto::aesRejectsBadInput_data()
{
    // The cipher comes before the key here, unlike in the other AES tables; the rows must keep to
    // this order.
    QTest::addColumn<QByteArray>("cipher");
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("not base64") << QByteArray("%%%%") << QByteArray("0123456789abcdef");
    // This is valid base64 for "abc", but 3 bytes are no multiple of the 16-byte block.
    QTest::newRow("not a block multiple") << QByteArray("YWJj") << QByteArray("0123456789abcdef");
    QTest::newRow("empty") << QByteArray() << QByteArray("0123456789abcdef");
    // Decrypting with another key breaks the padding.
    QTest::newRow("wrong key") << QByteArray("MOfLtxzZ0YgS4+5cPylFYw==") << QByteArray("fedcba9876543210");
}

void TstNetsdkCrypto::aesRejectsBadInput()
{
    QFETCH(QByteArray, cipher);
    QFETCH(QByteArray, key);
    // The marker text shows that a failed decryption leaves the caller's string as it was.
    std::string out = "unchanged";
    QVERIFY(!aes_cbc_decrypt(key.toStdString(), cipher.toStdString(), out));
    QCOMPARE(out, std::string("unchanged"));
}

void TstNetsdkCrypto::base64_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("encoded");
    // RFC 4648 vectors.
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
    // One, two and three bytes cover the three endings of base64: two "=", one "=" and none.
    QTest::newRow("f") << QByteArray("f") << QByteArray("Zg==");
    QTest::newRow("fo") << QByteArray("fo") << QByteArray("Zm8=");
    QTest::newRow("foo") << QByteArray("foo") << QByteArray("Zm9v");
    QTest::newRow("foob") << QByteArray("foob") << QByteArray("Zm9vYg==");
    QTest::newRow("fooba") << QByteArray("fooba") << QByteArray("Zm9vYmE=");
    QTest::newRow("foobar") << QByteArray("foobar") << QByteArray("Zm9vYmFy");
    // The explicit length keeps the zero byte; without it the array would stop after two bytes.
    // The result also pins the standard alphabet, with "/" for the value 63.
    QTest::newRow("high bytes") << QByteArray("\xff\xfe\x00\x80", 4) << QByteArray("//4AgA==");
}

void TstNetsdkCrypto::base64()
{
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, encoded);
    std::string out;
    QCOMPARE(QByteArray::fromStdString(base64_encode(plain.toStdString(), out)), encoded);
    QCOMPARE(QByteArray::fromStdString(base64_decode(encoded.toStdString(), out)), plain);
    std::string hex, back;
    hex_encode(plain.toStdString(), hex);
    // toHex() writes lower case, so hex_encode() must do so too.
    QCOMPARE(QByteArray::fromStdString(hex), plain.toHex());
    QCOMPARE(QByteArray::fromStdString(hex_decode(hex, back)), plain);
}

void TstNetsdkCrypto::hexDecodeRejectsBadInput_data()
{
    QTest::addColumn<QByteArray>("hex");
    // All three are hex digits, so only the unpaired last one can cause the refusal. The next row
    // has an even length and fails on its characters alone.
    QTest::newRow("odd length") << QByteArray("abc");
    QTest::newRow("not hex") << QByteArray("zz");
}

void TstNetsdkCrypto::hexDecodeRejectsBadInput()
{
    QFETCH(QByteArray, hex);
    // Starting from a non-empty string catches a decoder that hands back its output untouched. An
    // empty result alone does not prove an error, since empty input decodes to it as well.
    std::string out = "x";
    QVERIFY(hex_decode(hex.toStdString(), out).empty());
}

// No application object is created, so tests added here cannot rely on one, for example for an
// event loop.
QTEST_APPLESS_MAIN(TstNetsdkCrypto)
#include "tst_netsdk_crypto.moc"
