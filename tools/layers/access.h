// Checks which subsystem reads and writes which other subsystem's state and windows through
// the Client, against the access table of docs/architecture.md.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/layers/layers.h"

namespace layers {

// A member of the Client that a subsystem owns: its state or one of its windows.
struct Member {
    std::string name;   // as the Client names it: "table", "Score"
    std::string owner;  // the owner's folder: "src/result"
    bool window = false;
};

// The members "ns::State name;" and "ui::FormSlot<ns::Form> name;" of the Client's header,
// each owned by the folder src/ns.
std::vector<Member> parseClient(std::string_view text);

// One row of the access table: a subsystem's folder and the entries it may read and write.
// An entry names a member ("table", "Score") or one field of it ("table.Detail",
// "Score.lblTotal"); an entry it may write it may also read.
struct AccessRow {
    std::string subsystem;  // a folder, or kEverySubsystem
    int line = 0;
    std::vector<std::string> reads;
    std::vector<std::string> writes;
};

// The row naming what every subsystem may use.
inline constexpr std::string_view kEverySubsystem = "every subsystem";

struct AccessTable {
    std::vector<AccessRow> rows;
};

// Reads the rows under the header "| Subsystem | May read | May write |". On a missing header
// or a malformed row, returns nothing and fills `errors`.
std::optional<AccessTable> parseAccessTable(std::string_view text, std::vector<TableError>& errors);

// Checks the table against the Client's members: every entry names a member owned by a row
// other than its own row's subsystem, and no write entry names a whole state (only its fields).
std::vector<TableError> checkEntries(const AccessTable& table, const std::vector<Member>& members);

// One access to a member of the Client, through a name bound to the Client ("c.table.Detail",
// "client.Score().lblTotal", "cp->protocol").
struct Access {
    int line = 0;
    std::string member;
    std::string field;  // the first name after the member; empty for the member as a whole
    bool write = false;
};

// Every access in the source text to one of `members`. The names bound to the Client are
// those declared in the text as "Client& NAME" or "Client* NAME"; comments and literals are
// skipped. A reference or pointer bound to a member or a field ("auto& e = c.economy;",
// "auto* f = &c.Score();", "for (auto& s : c.cards.custom)") is an alias: each use of it within
// its scope is an access of its own ("e.g_PrizePool = 0" writes economy.g_PrizePool), the
// binding none. An access is a write when what it reaches is assigned (=, +=, ...),
// incremented or decremented; everything else (a call included) is a read.
std::vector<Access> findAccesses(std::string_view source, const std::vector<Member>& members);

// Whether a table entry ("table", "table.Detail") covers an access.
bool covers(std::string_view entry, const Access& access);

// Runs the access check, printing problems (every access across subsystems with
// `options.all`) and the summary on `out`. Returns 0 when the table allows every access, 1 when
// it does not, 2 when the table or the Client's header is missing or malformed.
int runAccess(const Options& options, std::ostream& out);

}  // namespace layers
