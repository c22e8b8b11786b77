#pragma once

#include <functional>

namespace zt {

// While it lives, every store connection the process opens refuses the statements `refuses`
// picks, as the engine refuses a statement it is not authorised to run ("not authorized").
// `refuses` sees the engine's authoriser action code (SQLITE_INSERT, SQLITE_TRANSACTION, …) and
// its first argument (the table, or "COMMIT"), which may be null. One at a time.
class StatementRefusal {
public:
    using Rule = std::function<bool(int action, const char* what)>;
    explicit StatementRefusal(Rule refuses);
    ~StatementRefusal();
    StatementRefusal(const StatementRefusal&) = delete;
    StatementRefusal& operator=(const StatementRefusal&) = delete;
};

} // namespace zt
