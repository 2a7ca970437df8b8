#pragma once
// The store transactions whose reward is granted and saved but whose
// fulfilment the store has not confirmed yet: the user-default key
// "iap_granted_tx", a JSON array of transaction ids. It is written before the
// save that holds the reward, so both land in the same flush; a restart finds
// the ids there and reports them again without granting twice.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kGrantedTransactionsKey = "iap_granted_tx";

// The reader of the stored text: nothing when it is not an array of short,
// printable texts.
std::optional<std::vector<std::string>> parseGrantedTransactions(std::string_view text);

// Game thread. A damaged value reads as empty (and is logged).
std::vector<std::string> grantedTransactions();
// Game thread; set in memory only, the next flush writes it.
void addGrantedTransactions(const std::vector<std::string>& ids);
// Game thread: removes one id and flushes.
void removeGrantedTransaction(const std::string& id);
