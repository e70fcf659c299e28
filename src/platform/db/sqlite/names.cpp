// Names of the dialect adapter; see names.h.
#include "platform/db/sqlite/names.h"

#include "platform/db/errors.h"
#include "platform/text/text.h"

namespace orven::db::sqlite {

// Turns parsed names into a comparison key, a dotted text and the ORA-00904 error. nameKey folds
// only unquoted names, so codigo and CODIGO meet while "codigo" stays apart, and invalidIdentifier
// shows each part through that same key.
std::string nameKey(const Name &name)
{
    return name.quoted ? name.text : text::upperAscii(name.text);
}

std::string joinChain(const NameChain &chain)
{
    std::string out;
    for (size_t i = 0; i < chain.size(); ++i) {
        if (i)
            out += '.';
        out += chain[i].text;
    }
    return out;
}

void invalidIdentifier(const NameChain &chain)
{
    std::string shown;
    for (const Name &part : chain)
        shown += (shown.empty() ? "\"" : ".\"") + nameKey(part) + "\"";
    throw DatabaseError("ORA-00904: " + shown + ": invalid identifier");
}

} // namespace orven::db::sqlite
