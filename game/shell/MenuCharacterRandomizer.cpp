/*
 * Picks one uniform at random and hands it, with the face and hair lists, to UnitFigure::dress for
 * the rest of the figure.
 */
#include "game/shell/MenuCharacterRandomizer.h"

#include "engine/core/Random.h"

void MenuCharacterRandomizer::start() {
    // An empty list gives a null uniform; with four uniforms the bounds are 0 and 3.
    const eng::Material* uniform = availableUniforms.empty()
                                       ? nullptr
                                       : &availableUniforms[static_cast<size_t>(eng::Random::range(
                                             0, static_cast<int>(availableUniforms.size()) - 1))];
    UnitFigure::dress(modelBody, modelHair, uniform, availableFaces, availableHairModels,
                      availableHairColors);
}
