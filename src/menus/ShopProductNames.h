#pragma once
// How the shop names a store product: the amount on its tile and the
// question of the store's buy box. Both read what the purchase grants, so a
// tile and the box it opens always name the same thing.
#include <string>

// The tile's amount: the coins or gems the purchase grants, in groups of
// three digits ("64 000 000"); the catalogue's amount text for a product
// that grants neither.
std::string shopAmountText(const std::string& productId);

// The buy box's question, translated: "Buy 150 000 coins for $0.99?",
// "Buy 3 000 gems for $1.99?", or with a pack's row title
// "Buy GARAGE STARTER PACK for $4.99?".
std::string purchaseQuestion(const std::string& productId, const std::string& price);
