#pragma once

// A request for an advert. The game asks for plain adverts without targeting, so it carries nothing.
struct AdRequest {};
