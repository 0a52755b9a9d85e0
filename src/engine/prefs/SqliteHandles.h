#pragma once
// Owners of an SQLite connection and a prepared statement: a statement is
// finalised and a connection closed when its owner goes, on every path out.
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace cs::prefsfile {

struct DbCloser {
    void operator()(sqlite3* db) const;
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
struct StmtCloser {
    void operator()(sqlite3_stmt* s) const;
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtCloser>;

}  // namespace cs::prefsfile
