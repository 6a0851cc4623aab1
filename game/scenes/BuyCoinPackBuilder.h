#pragma once

namespace scenes {

// "BuyCoinPack-c#": the balance and three coin packs bought in the store.
void buildBuyCoinPackScene();

} // namespace scenes
