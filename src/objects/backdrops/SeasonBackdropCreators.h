#pragma once
// Hands the track sections their weather and season swapper.
void registerSeasonBackdropCreators();
