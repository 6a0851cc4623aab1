#pragma once

#include <istream>
#include <string>

class MasterVoicePlayer;

// Fills every clip list of the commentator, English and Spanish, with the voice clips the build
// speaks into the content folder (listed in sounds/voice_en.index and sounds/voice_sp.index); the
// lists are replaced, not added to. False, with errors in the log, when an index cannot be read or
// has a bad line, a clip does not load, or an event the match raises is left without a line.
bool loadCommentaryLines(MasterVoicePlayer& voice);

// Adds the clips of one index ("<List> <clip name>" a line) to the English or the Spanish lists.
// Bad lines are reported with `source` and their number and skipped; false if there was any.
bool readCommentaryIndex(MasterVoicePlayer& voice, bool english, std::istream& index,
                         const std::string& source);
