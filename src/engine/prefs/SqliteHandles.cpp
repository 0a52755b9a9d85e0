#include "engine/prefs/SqliteHandles.h"

#include <sqlite3.h>

namespace cs::prefsfile {

// close_v2: a statement still open keeps the connection alive until it is
// finalised, so the order two owners go in cannot free one under the other.
void DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void StmtCloser::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

}  // namespace cs::prefsfile
