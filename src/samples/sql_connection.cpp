#include "samples/sql_connection.h"

#include "base/failure.h"

#include <sqlite3.h>

namespace kv::samples {

namespace {

// Database failures keep SQLite's result code as their number.
[[noreturn]] void fail(int code, const char* message) {
    throw FailureError(code, fromUtf8(message ? message : sqlite3_errstr(code)), u"SQLite");
}

// The evaluation's arguments and result, as the call object of one function call.
class ContextCall : public SqlFunctionCall {
  public:
    ContextCall(sqlite3_context* ctx, int argc, sqlite3_value** argv) : ctx_(ctx), argc_(argc), argv_(argv) {}
    int parameterType(int position) override { return sqlite3_value_type(arg(position)); }
    Text parameterText(int position) override {
        sqlite3_value* v = arg(position);
        const void* text = sqlite3_value_text16(v);
        if (!text) return {};
        const auto bytes = static_cast<std::size_t>(sqlite3_value_bytes16(v));
        return Text(static_cast<const char16_t*>(text), bytes / sizeof(char16_t));
    }
    void setErrorResult(const Text& message) override {
        sqlite3_result_error16(ctx_, message.data(), static_cast<int>(message.size() * sizeof(char16_t)));
    }
    void setNullResult() override { sqlite3_result_null(ctx_); }
    void setIntegerResult(std::int32_t value) override { sqlite3_result_int(ctx_, value); }

  private:
    sqlite3_value* arg(int position) {
        if (position < 1 || position > argc_)
            throw FailureError(failure_no::SubscriptOutOfRange, u"Subscript out of range");
        return argv_[position - 1];
    }
    sqlite3_context* ctx_;
    int argc_;
    sqlite3_value** argv_;
};

struct FunctionName {
    IFunction* function;
    int index;
};

void callFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const auto* name = static_cast<const FunctionName*>(sqlite3_user_data(ctx));
    ContextCall call(ctx, argc, argv);
    try {
        name->function->Callback(name->index, argc, call);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (...) {
        sqlite3_result_error(ctx, "function failed", -1);
    }
}

void freeName(void* p) {
    delete static_cast<FunctionName*>(p);
}

} // namespace

void throwSqlFailure(sqlite3* db, int code) {
    fail(code, db ? sqlite3_errmsg(db) : nullptr);
}

SqlStatement::SqlStatement(sqlite3* db, const std::string& sql) : db_(db) {
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) throwSqlFailure(db, rc);
}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(stmt_);
}

void SqlStatement::run() {
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        sqlite3_reset(stmt_);
        throwSqlFailure(db_, rc);
    }
    sqlite3_reset(stmt_);
}

SqlConnection::SqlConnection(const std::string& path) {
    const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        fail(rc, message.c_str());
    }
    sqlite3_extended_result_codes(db_, 0);
}

SqlConnection::~SqlConnection() {
    sqlite3_close_v2(db_);
}

void SqlConnection::execute(const std::string& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const std::string text = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        fail(rc, text.c_str());
    }
}

std::int64_t SqlConnection::lastInsertRowid() const {
    return sqlite3_last_insert_rowid(db_);
}

std::string SqlConnection::changeStamp() const {
    std::string stamp = std::to_string(sqlite3_total_changes64(db_));
    std::vector<std::string> names;
    {
        SqlStatement list(db_, "PRAGMA database_list");
        while (sqlite3_step(list.get()) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 1));
            const auto* file = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 2));
            names.emplace_back(name ? name : "");
            stamp += '|' + names.back() + '|' + (file ? file : "");
        }
    }
    for (const std::string& name : names)
        for (const char* pragma : {".data_version", ".schema_version"}) {
            SqlStatement read(db_, "PRAGMA " + quoteIdentifier(fromUtf8(name)) + pragma);
            if (sqlite3_step(read.get()) == SQLITE_ROW)
                stamp += ':' + std::to_string(sqlite3_column_int64(read.get(), 0));
        }
    return stamp;
}

void SqlConnection::addFunction(std::shared_ptr<IFunction> function) {
    const std::vector<Text> names = split(function->DefinedNames(), u",");
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string name = toUtf8(trimSpaces(names[i]));
        auto* user = new FunctionName{function.get(), static_cast<int>(i)};
        const int rc = sqlite3_create_function_v2(db_, name.c_str(), -1, SQLITE_UTF16 | SQLITE_DETERMINISTIC,
                                                  user, callFunction, nullptr, nullptr, freeName);
        if (rc != SQLITE_OK) throwSqlFailure(db_, rc);
    }
    functions_.push_back(std::move(function));
}

std::string quoteIdentifier(TextView name) {
    std::string out = "\"";
    for (char c : toUtf8(name)) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

} // namespace kv::samples
