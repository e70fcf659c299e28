// The application role's salted password hash (see role_secret.h).
#include "devdb/role_secret.h"

#include "devdb/sqlite_util.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

#include <cctype>
#include <string>

namespace orven::devdb {

static std::string upper(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

static std::string hashOf(const std::string &saltHex, std::string_view password)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::fromHex(QByteArray::fromStdString(saltHex)));
    hash.addData(QByteArrayView(password.data(), qsizetype(password.size())));
    return hash.result().toHex().toStdString();
}

void storeRolePassword(sqlite3 *db, std::string_view role, std::string_view password)
{
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()),
                                          salt.size() / 4);
    const std::string saltHex = salt.toHex().toStdString();
    Statement s(db, R"(INSERT OR REPLACE INTO "ORVEN.ROLE_SECRET" (ROLE, SALT, HASH) VALUES (?, ?, ?))");
    s.bind(1, upper(role)).bind(2, saltHex).bind(3, hashOf(saltHex, password)).run();
}

RoleCheck checkRolePassword(sqlite3 *db, std::string_view role, std::string_view password)
{
    Statement s(db, R"(SELECT SALT, HASH FROM "ORVEN.ROLE_SECRET" WHERE ROLE = ?)");
    s.bind(1, upper(role));
    if (!s.step())
        return RoleCheck::NoSuchRole;
    const std::string expected = s.text(1);
    const std::string actual = hashOf(s.text(0), password);
    // Compare without an early exit, so the time says nothing about the hash.
    unsigned diff = expected.size() ^ actual.size();
    for (size_t i = 0; i < expected.size() && i < actual.size(); ++i)
        diff |= unsigned(expected[i] ^ actual[i]);
    return diff == 0 ? RoleCheck::Granted : RoleCheck::WrongPassword;
}

} // namespace orven::devdb
