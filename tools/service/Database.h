// SPDX-License-Identifier: MIT
#pragma once
// The service's SQLite database: write-ahead log with synchronous commits, so that a change
// is on disk when Write returns. Writes that arrive together share one commit (group
// commit), which is what lets many clients be answered at the speed of few fsyncs.
// SQLite's own failures (a full disk, a damaged file) are no request's fault and are thrown
// as StorageError; callers answer them as the service's failure.

#include <sqlite3.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vaskor::service {

class StorageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A prepared statement of the connection, reset for each use.
class Statement {
  public:
    explicit Statement(sqlite3_stmt* statement);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, const std::string& text) {
        return Bind(index, std::string_view(text));
    }
    Statement& Bind(int index, int64_t value);
    Statement& BindBlob(int index, std::string_view bytes);
    Statement& BindNull(int index);
    Statement& Bind(int index, const std::optional<std::string>& text);
    Statement& Bind(int index, const std::optional<int64_t>& value);

    void Reset();
    // The next row; false once there are none (or the statement changed rows).
    bool Step();
    // Steps to the end.
    void Run();

    int64_t Int(int column) const;
    std::string Text(int column) const;
    std::optional<std::string> OptionalText(int column) const;
    std::optional<int64_t> OptionalInt(int column) const;

  private:
    sqlite3_stmt* statement_;
};

class Connection {
  public:
    explicit Connection(const std::string& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Execute(const std::string& sql);
    // Prepared once and kept: the same text gives the same statement, reset and unbound.
    Statement& Prepare(const std::string& sql);
    int64_t LastInsertId() const;
    int Changes() const;
    // Every statement back to its start, so that none holds a read open.
    void ResetAll();

  private:
    sqlite3* db_ = nullptr;
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> statements_;
};

class Database {
  public:
    // Opens or creates the file and its tables.
    explicit Database(const std::string& path);

    // work runs inside a transaction with the other writes that came meanwhile, and its
    // changes are committed to disk when this returns. An exception thrown by work undoes
    // its own changes only, and is thrown again here.
    void Write(const std::function<void(Connection&)>& work);
    // work reads what the last commits left.
    void Read(const std::function<void(Connection&)>& work);

  private:
    struct Pending {
        const std::function<void(Connection&)>* work;
        std::exception_ptr error;
        bool done = false;
    };

    void commit(const std::vector<Pending*>& batch);

    Connection connection_;
    std::mutex connectionMutex_;
    std::mutex queueMutex_;
    std::condition_variable committed_;
    std::vector<Pending*> queue_;
    bool committing_ = false;
};

} // namespace vaskor::service
