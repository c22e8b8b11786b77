/*
 * Registers an SQLite auto-extension that puts an authoriser on each connection opened while a
 * StatementRefusal lives. The authoriser denies whatever the current rule picks. The rule sits in
 * one function-local static that the constructor sets, the authoriser reads and the destructor
 * clears, so only one refusal can be active at a time.
 */
#include "statement_refusal.h"

#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

namespace zt {
namespace {

StatementRefusal::Rule& rule() {
    static StatementRefusal::Rule held;
    return held;
}

int authorise(void*, int action, const char* what, const char*, const char*, const char*) {
    // With no rule held, every action is allowed.
    return rule() && rule()(action, what) ? SQLITE_DENY : SQLITE_OK;
}

int installAuthoriser(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_set_authorizer(db, authorise, nullptr);
    return SQLITE_OK;
}

// SQLite takes the entry point as void(*)(void) and calls it with its real signature.
void (*entryPoint())() {
    return reinterpret_cast<void (*)()>(installAuthoriser);
}

} // namespace

StatementRefusal::StatementRefusal(Rule refuses) {
    EXPECT_FALSE(rule()) << "one statement refusal at a time";
    rule() = std::move(refuses);
    EXPECT_EQ(sqlite3_auto_extension(entryPoint()), SQLITE_OK);
}

StatementRefusal::~StatementRefusal() {
    // The extension is cancelled before the rule is cleared, so no connection opened afterwards
    // gets the authoriser.
    sqlite3_cancel_auto_extension(entryPoint());
    rule() = nullptr;
}

} // namespace zt
