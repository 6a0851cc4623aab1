#pragma once

namespace scenes {

// "ShopCard": the three card packs, the coin and token balances and the envelope of an opened pack.
void buildShopCardScene();

} // namespace scenes
