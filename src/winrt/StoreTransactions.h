#pragma once
// The store transactions whose reward is granted and saved: the user-default
// key "iap_granted_tx", a JSON array, oldest first. An id text is a
// transaction whose fulfilment the store has not confirmed yet; an object
// {"id": text, "confirmed": true} is one it has, kept so that the store
// listing it again never grants it twice. The record is written before the
// save that holds the reward, so both land in the same flush; a restart finds
// the ids there and reports them again without granting twice.
//
// The reader and the writer share one limit of entries: past it the oldest
// confirmed entries go first, and only when none is left the oldest
// unconfirmed one (logged).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kGrantedTransactionsKey = "iap_granted_tx";
inline constexpr std::size_t kMaxGrantedTransactions = 1000;

struct GrantedTransaction {
  std::string id;
  bool confirmed = false;
  friend bool operator==(const GrantedTransaction&, const GrantedTransaction&) = default;
};

// The reader of the stored text: nothing when it is not an array of at most
// kMaxGrantedTransactions entries with short, printable UTF-8 ids (an id
// given twice counts once, confirmed when either says so).
std::optional<std::vector<GrantedTransaction>> parseGrantedTransactions(std::string_view text);
// The stored text, held to the limit.
std::string writeGrantedTransactions(std::vector<GrantedTransaction> entries);

// Game thread. A damaged value reads as empty (and is logged).
// The ids still waiting for the store's confirmation.
std::vector<std::string> grantedTransactions();
// Whether the transaction was granted before, confirmed or not.
bool transactionGranted(const std::string& id);
// Game thread; set in memory only, the next flush writes it.
void addGrantedTransactions(const std::vector<std::string>& ids);
// Game thread: marks one id confirmed and flushes.
void confirmGrantedTransaction(const std::string& id);
