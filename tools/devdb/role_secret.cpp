// The application role's salted password hash (see role_secret.h).
#include "devdb/role_secret.h"

#include "devdb/sqlite_util.h"
#include "platform/text/text.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <cctype>
#include <stdexcept>
#include <string>

namespace orven::devdb {

// PBKDF2 with HMAC-SHA256 (RFC 8018): slow on purpose, so a stolen file
// does not give the password away to a list of guesses.
constexpr int kIterations = 100000;
constexpr const char *kScheme = "pbkdf2-sha256";

static QByteArray pbkdf2(QByteArrayView password, const QByteArray &salt, int iterations)
{
    if (iterations < 1)
        throw std::invalid_argument("PBKDF2 needs at least one round");
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256,
                                   QByteArray(password.data(), password.size()));
    mac.addData(salt);
    mac.addData(QByteArray::fromHex("00000001")); // block 1: 32 bytes are enough
    QByteArray u = mac.result();
    QByteArray out = u;
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int k = 0; k < out.size(); ++k)
            out[k] = char(out[k] ^ u[k]);
    }
    return out;
}

std::string pbkdf2Sha256Hex(std::string_view password, std::string_view salt, int iterations)
{
    return pbkdf2(QByteArrayView(password.data(), qsizetype(password.size())),
                  QByteArray(salt.data(), qsizetype(salt.size())), iterations)
        .toHex()
        .toStdString();
}

// "pbkdf2-sha256$<iterations>$<hex>"; empty for a stored text it cannot read.
static std::string hashOf(const std::string &saltHex, std::string_view password, int iterations)
{
    const QByteArray key =
        pbkdf2(QByteArrayView(password.data(), qsizetype(password.size())),
               QByteArray::fromHex(QByteArray::fromStdString(saltHex)), iterations);
    return std::string(kScheme) + "$" + std::to_string(iterations) + "$" +
           key.toHex().toStdString();
}

static int iterationsOf(const std::string &stored)
{
    const std::string prefix = std::string(kScheme) + "$";
    if (stored.rfind(prefix, 0) != 0)
        return 0;
    const size_t end = stored.find('$', prefix.size());
    const std::string count = stored.substr(prefix.size(), end - prefix.size());
    if (end == std::string::npos || count.empty() || count.size() > 7 ||
        count.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(count);
}

void storeRolePassword(sqlite3 *db, std::string_view role, std::string_view password)
{
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()),
                                          salt.size() / 4);
    const std::string saltHex = salt.toHex().toStdString();
    Statement s(
        db, R"(INSERT OR REPLACE INTO "ORVEN.ROLE_SECRET" (ROLE, SALT, HASH) VALUES (?, ?, ?))");
    s.bind(1, text::upperAscii(role))
        .bind(2, saltHex)
        .bind(3, hashOf(saltHex, password, kIterations))
        .run();
}

RoleCheck checkRolePassword(sqlite3 *db, std::string_view role, std::string_view password)
{
    Statement s(db, R"(SELECT SALT, HASH FROM "ORVEN.ROLE_SECRET" WHERE ROLE = ?)");
    s.bind(1, text::upperAscii(role));
    if (!s.step())
        return RoleCheck::NoSuchRole;
    const std::string expected = s.text(1);
    const int iterations = iterationsOf(expected);
    if (iterations < 1)
        return RoleCheck::OldSecret; // a secret of another kind opens nothing
    const std::string actual = hashOf(s.text(0), password, iterations);
    // Compare without an early exit, so the time says nothing about the hash.
    unsigned diff = expected.size() ^ actual.size();
    for (size_t i = 0; i < expected.size() && i < actual.size(); ++i)
        diff |= unsigned(expected[i] ^ actual[i]);
    return diff == 0 ? RoleCheck::Granted : RoleCheck::WrongPassword;
}

} // namespace orven::devdb
