#pragma once

namespace scenes {

// "Login-c#": the name box, the connect button and status, and the no-connection dialog.
void buildLoginScene();
// "MatchMaking_tpl": both names, the spinning avatar, the title and the cancel button.
void buildMatchMakingScene();

} // namespace scenes
