// Writes the game's sound clips, by file name, into a folder: sound_generator OUTPUT_DIR NAME.wav...
#include "content/generators/clips/Clips.h"
#include "content/generators/synth/Biquad.h"
#include "content/generators/synth/WavFile.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

const clips::ClipRecipe* recipeFor(std::string_view name) {
    auto all = clips::recipes();
    auto it =
        std::find_if(all.begin(), all.end(), [name](const clips::ClipRecipe& r) { return r.name == name; });
    return it == all.end() ? nullptr : &*it;
}

// Every clip is finished the same way: no DC offset, its own peak level, and no click at either end.
// A loop instead runs its filter in from its own end, so its start continues its end seamlessly.
synth::Signal finish(synth::Signal signal, const clips::ClipRecipe& recipe) {
    synth::Biquad dc = synth::Biquad::highPass(20.0f);
    if (recipe.loops) {
        for (float s : signal) {
            dc.process(s);
        }
    }
    for (float& s : signal) {
        s = dc.process(s);
    }
    if (!recipe.loops) {
        synth::fadeEdges(signal, 0.002f, 0.02f);
    }
    synth::normalize(signal, recipe.peak);
    return signal;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR CLIP.wav...\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    for (int i = 2; i < argc; ++i) {
        const clips::ClipRecipe* recipe = recipeFor(argv[i]);
        if (!recipe) {
            std::fprintf(stderr, "sound_generator: no recipe for clip '%s'\n", argv[i]);
            return 1;
        }
        std::string path = folder + "/" + std::string(recipe->name);
        if (!synth::writeWav(path, finish(recipe->render(), *recipe))) {
            std::fprintf(stderr, "sound_generator: cannot write '%s'\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
