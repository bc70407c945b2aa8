// One SQLite database connection. SQL text that our code builds never holds data: values are bound
// to statement parameters, and names of tables and fields go in as quoted identifiers.
#pragma once

#include "base/text.h"
#include "samples/sql_function.h"

#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kv::samples {

// A failed SQLite call; the description is SQLite's message.
[[noreturn]] void throwSqlFailure(sqlite3* db, int code);

// A prepared statement, finalized with its owner.
class SqlStatement {
  public:
    SqlStatement(sqlite3* db, const std::string& sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    // Steps to the end; fails with SQLite's message.
    void run();

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

class SqlConnection {
  public:
    // Opens (or creates) the database file; ":memory:" gives a private database in memory.
    explicit SqlConnection(const std::string& path);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    sqlite3* handle() const { return db_; }
    // Runs SQL text of our own (no data in it), statement by statement.
    void execute(const std::string& sql);
    // The rowid that the connection's last INSERT gave.
    std::int64_t lastInsertRowid() const;
    // A text that stays the same only while no query could read anything new: it changes with
    // every row this connection writes, every commit of another connection, every schema change
    // and every database attached or detached.
    std::string changeStamp() const;
    // Makes each of the function's defined names callable from SQL with any number of arguments;
    // the connection keeps the object alive.
    void addFunction(std::shared_ptr<IFunction> function);

  private:
    sqlite3* db_ = nullptr;
    std::vector<std::shared_ptr<IFunction>> functions_;
};

// A name as an SQL identifier: in double quotes, with each double quote doubled.
std::string quoteIdentifier(TextView name);

} // namespace kv::samples
