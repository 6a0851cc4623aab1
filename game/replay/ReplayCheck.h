#pragma once

#include "engine/replay/Recording.h"

// Whether the state the replay left equals the state stored at the end of the recording; when not,
// logs the first difference as an error.
bool reproducesRecordedEnd(const eng::Recording& recording);
