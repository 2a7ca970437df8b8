#pragma once
// The player's booster count: the stored integer "vtx1-nitro" (default 0).
// The run fires boosters from it; the purchase dialog and the shop raise it.

constexpr const char* kBoosterCountKey = "vtx1-nitro";
constexpr int kMaxBoostersHeld = 10;

int boosterCount();
// One booster fewer, stored and flushed. No lower bound: callers fire a
// booster only while the count is above 0.
void consumeBooster();
// Gems for buying `amount` boosters while holding `held`: the k-th booster
// owned costs k x the unit price, so holding 0 and buying 3 at 30 costs 180.
int totalBoosterPrice(int held, int amount, int unitPrice);
