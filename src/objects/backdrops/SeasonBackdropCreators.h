#pragma once
// Hands the track sections their weather and season swapper, unless
// creators are already registered.
void registerSeasonBackdropCreators();
